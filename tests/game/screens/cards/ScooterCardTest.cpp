/*
 * Exercises the scooter card in two ways: a table of plain states goes straight to the static
 * Decide, and the fixture runs the card in a built world with a scooter. The world tests call the
 * card's click handlers directly, then compare three things that have to agree: the raised take
 * event, the scooter's flags and the stored ride time. Button visibility is read after Steps,
 * because the card catches up with the scooter on a step and not inside the click. Adverts do not
 * finish by themselves here; a test ends one by raising the result through Watch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGames;
using game::PlayerData;
using game::ScooterContainerElement;
using State = ScooterContainerElement::State;
using Visibility = ScooterContainerElement::Visibility;

// A row names just the fields that differ from the defaults of State. The first row is empty and
// expects the take button, so the defaults stand for a usable scooter nobody has taken.
TEST(ScooterCardVisibility, TheButtonsFollowTheScooterTheActivityAndTheBlocks) {
    const Visibility none{};
    const Visibility take{.Take = true};
    const Visibility ride{.Ride = true, .RemainingTime = true};
    const Visibility rideOff{.RideOff = true, .RemainingTime = true};
    // The blocks outrank the scooter's own state: a taken scooter at the finish shows nothing. The
    // walking pad and the boxing bag block by being current, while the barbell blocks only when it
    // is also running. A missing dispatcher removes the take button if there is no scooter, yet a
    // taken one can still be ridden.
    const struct Row {
        const char* name;
        State state;
        Visibility expected;
    } rows[] = {
        {"not taken", {}, take},
        {"taken, parked", {.ScooterTaken = true}, ride},
        {"taken, riding", {.ScooterTaken = true, .Riding = true}, rideOff},
        {"no scooter yet", {.HasScooter = false}, take},
        {"no scooter, no dispatcher", {.HasController = false, .HasScooter = false}, none},
        {"no dispatcher, taken", {.HasController = false, .ScooterTaken = true}, ride},
        {"at the finish", {.PlayerOnFinish = true, .ScooterTaken = true}, none},
        {"scooter plot closed", {.ScooterLandOpened = false}, none},
        {"switched off remotely", {.RemoteScooterEnabled = false, .ScooterTaken = true}, none},
        {"rage pose", {.RageAnimationActive = true, .ScooterTaken = true, .Riding = true}, none},
        {"walking pad, time left", {.ScooterTaken = true, .CurrentMinigame = MiniGames::WalkingPad}, none},
        {"boxing bag", {.CurrentMinigame = MiniGames::Boxing}, none},
        {"barbell running",
         {.ScooterTaken = true, .CurrentMinigame = MiniGames::Barbell, .ActivityRunning = true},
         none},
        {"barbell shown, not running", {.ScooterTaken = true, .CurrentMinigame = MiniGames::Barbell}, ride},
        {"running activity but none current", {.ActivityRunning = true}, take},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ScooterContainerElement::Decide(row.state), row.expected);
    }
}

// The card as the world builds it, shown, with the scooter's plot standing in for an open one.
class ScooterCardTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        LoadWorld();
        ads = &testsupport::ads::HeldAdController::Add();
        scooter = &GiveScooter();
        // The plot-opening test raises its event for this same id, so the two have to stay equal.
        world.Grids->SetScooterLandId(4750);
        card = engine::SceneObject::FindObjectOfType<ScooterContainerElement>(true);
        world.Screens.InGame->Object().SetActive(true);
        card->Object().SetActive(true);
        // Subscribed before the first step, so a take raised by that step would show up as a wrong
        // count.
        ScooterContainerElement::ScooterTaken().Subscribe(engine::Delegate<>::Wrap([this] { ++taken; }));
        Steps(1);
    }
    bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o->ActiveSelf(); }
    bool TakeShown() const { return card->_scooterRewardedButton->Object().ActiveSelf(); }
    bool FreeLook() const { return card->_rewardedButtonImage->GetSprite() == card->_freeScooterSprite; }
    // Raises the result on the button itself, whether or not an advert was started.
    void Watch(bool watched) { card->_scooterRewardedButton->AdResulted.Raise(watched); }

    game::ScooterBehaviour* scooter = nullptr;
    ScooterContainerElement* card = nullptr;
    int taken = 0;
    testsupport::ads::HeldAdController* ads = nullptr;
};

TEST_F(ScooterCardTest, TheFirstTakeIsFreeAndLaterTakesNeedAWatchedAdvert) {
    EXPECT_TRUE(TakeShown());
    EXPECT_TRUE(FreeLook());
    card->OnRewardedButtonClick();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(PlayerData::Instance().ScooterUsedFirstTime());
    EXPECT_TRUE(scooter->IsScooterTaken);
    EXPECT_TRUE(scooter->IsRiding);
    // Read before any step, so no riding time has been used up and the full 45 can be expected.
    EXPECT_FLOAT_EQ(PlayerData::Instance().ScooterRemainingTime(), 45.0f);
    EXPECT_FALSE(FreeLook());
    Steps(1);
    EXPECT_FALSE(TakeShown());
    EXPECT_TRUE(Shown(card->_rideOffButton));
    EXPECT_TRUE(Shown(card->_remainingContainer));

    // Gives the scooter back but leaves the first-use flag set, so the next take has to be paid
    // for with an advert.
    Avatar().PlayerScooterBehaviour->ResetScooter();
    Steps(1);
    EXPECT_TRUE(TakeShown());
    card->OnRewardedButtonClick();
    EXPECT_EQ(taken, 1) << "the second take waits for the advert";
    Watch(false);
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(scooter->IsScooterTaken);
    // Two clicks and two positive results must still add a single take.
    card->OnRewardedButtonClick();
    card->OnRewardedButtonClick();
    Watch(true);
    Watch(true);  // a watched advert is reported twice
    EXPECT_EQ(taken, 2);
    EXPECT_TRUE(scooter->IsScooterTaken);
    // One click before the refused advert and two before the watched one make three requests; the
    // free take asked for none.
    EXPECT_EQ(ads->Reasons, (std::vector<std::string>{"Scooter", "Scooter", "Scooter"}));
}

TEST_F(ScooterCardTest, OfflineASecondTakeTakesNothing) {
    PlayerData::Instance().SetScooterUsedFirstTime(true);
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    card->OnRewardedButtonClick();
    Watch(true);
    EXPECT_EQ(taken, 0);
}

TEST_F(ScooterCardTest, RidingOffAndOnAgainWithinTheRideTimeNeedsNoNewTake) {
    card->OnRewardedButtonClick();
    Steps(10);
    // Kept before riding off, to show that ten parked steps cost no ride time.
    const float left = PlayerData::Instance().ScooterRemainingTime();
    card->OnRideOffButtonClicked();
    EXPECT_FALSE(scooter->IsRiding);
    Steps(10);
    EXPECT_TRUE(Shown(card->_rideButton));
    EXPECT_FALSE(Shown(card->_rideOffButton));
    EXPECT_FLOAT_EQ(PlayerData::Instance().ScooterRemainingTime(), left);
    card->OnRideButtonClicked();
    EXPECT_TRUE(scooter->IsRiding);
    EXPECT_EQ(taken, 1);
    Steps(1);
    EXPECT_TRUE(Shown(card->_rideOffButton));
    EXPECT_LT(card->_fillImage->FillAmount(), 1.0f);
}

TEST_F(ScooterCardTest, TheScooterPlotOpeningTakesTheScooterForFreeAFixedStepLater) {
    // Only the event is raised; the count is still 0 straight after it because the take waits for
    // a step.
    game::GridController::GridOpened().Raise(world.Grids->Grids.Find(4750));
    EXPECT_EQ(taken, 0);
    Steps(2);
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(scooter->IsRiding);
}

TEST_F(ScooterCardTest, TheTimeOutHidesTheRideTime) {
    card->OnRewardedButtonClick();
    // Less than one step of 0.02 s, so the ride time runs out at once.
    PlayerData::Instance().SetScooterRemainingTime(0.01f);
    Steps(2);
    EXPECT_FALSE(scooter->IsScooterTaken);
    EXPECT_FALSE(Shown(card->_remainingContainer));
    EXPECT_TRUE(TakeShown());
}

}  // namespace
