/*
 * Runs the scooter inside a loaded avatar world and checks its ride time, walking speed,
 * first-ride event and event subscriptions. The cases drive it from two ends: directly, through
 * mounting and returning, and indirectly, by raising the static events for adverts, start clicks,
 * plot openings and game start that the rest of the game would raise. Ride time and the first-ride
 * flag live in PlayerData, while mounted and taken are flags on the scooter itself. Time moves
 * only when a test runs physics steps of 0.02 s, so an effect that needs a step is checked after
 * one. The switched-off case has its own fixture because its setting has to arrive before the
 * world loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "foundation/device/AdFormat.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "game/world/avatar/ScooterSignBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGames;
using game::PlayerData;
using game::ScooterBehaviour;
using Format = ZantraUtils::Models::AdFormat;

// An activity of a given kind, only for its kind.
class KindOnly : public engine::Behaviour, public game::IMiniGame {
  public:
    // Changed between raises, so one object in the scene can pose as each activity kind in turn.
    MiniGames Kind = MiniGames::None;
    engine::Event<>& MiniGameActiveStateChanged() override { return changed_; }
    bool IsMiniGameActive() const override { return false; }
    std::string RewardedReason() const override { return {}; }
    MiniGames MiniGameType() const override { return Kind; }
    bool HaveRageMode() const override { return false; }
    bool IsFreeRewarded() const override { return false; }
    void StartMiniGame() override {}
    void StartMiniGameWithReward(bool) override {}
    void OnShowMiniGameStartUI(game::MiniGameStartUIElement*, game::MiniGameBar*) override {}
    void OnMiniGameStartUIActiveStateChanged(bool) override {}

  private:
    engine::Event<> changed_;
};

// Starts each case with a loaded world and a scooter already given to the avatar, but not yet
// mounted.
class ScooterTest : public testsupport::game::AvatarWorldTest {
  protected:
    // The order matters: the world has to be loaded before a scooter can be given or the avatar
    // asked for its side of the pair.
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        scooter = &GiveScooter();
        side = Avatar().PlayerScooterBehaviour.Get();
    }
    // Mounted and taken with a full ride, as the card leaves it.
    void Take(float rideTime) {
        // Mounting comes first and the time is written after it, so the next step counts down from
        // exactly the value the case asked for.
        side->PlaceScooter();
        PlayerData::Instance().SetScooterRemainingTime(rideTime);
        scooter->IsScooterTaken = true;
    }
    // Reads the time from the player data rather than from the scooter, so the checks see the
    // value that is kept with the player.
    static float Remaining() { return PlayerData::Instance().ScooterRemainingTime(); }
    // The duration is passed as text because the server settings carry it as a string.
    void SetMaxDuration(const char* seconds) {
        ReceiveServerSettings(engine::Json{{"scooterMaxDuration", seconds}});
        Steps(1);
    }

    // Plain pointers into the loaded world. The scooter pointer must not be used after a case
    // destroys its object.
    ScooterBehaviour* scooter = nullptr;
    game::PlayerScooterBehaviour* side = nullptr;
};

// Time is compared row by row as a difference, because the rows share one ride: of the 45 s, three
// rows use up 0.5 s each and 43.5 s are left at the end.
TEST_F(ScooterTest, OnlyRiddenTimeOutsideRewardedAdvertsCounts) {
    struct Row {
        const char* name;
        std::function<void()> during;
        std::function<void()> after;
        float counted;  // of the 0.5 s that pass
    } rows[] = {
        {"ridden", [] {}, [] {}, 0.5f},
        {"dismounted", [this] { scooter->IsRiding = false; }, [this] { scooter->IsRiding = true; }, 0.0f},
        {"rewarded advert",
         [] { ZantraAds::RewardedButtonBehaviour::AdStarted().Raise(Format::RewardedVideo); },
         [] {
             // The pause begins with the button's start event but ends with the advert
             // controller's finish event, so both have to be raised to get the clock going again.
             ZantraAds::ZanAdController::AdFinished().Raise(Format::RewardedVideo,
                                                            ZantraAds::AdUserResult::Watched);
         },
         0.0f},
        {"banner start does not pause",
         [] { ZantraAds::RewardedButtonBehaviour::AdStarted().Raise(Format::Banner); }, [] {}, 0.5f},
        {"interstitial does not pause",
         [] { ZantraAds::ZanAdController::AdStarted().Raise(Format::Interstitial); },
         [] {
             ZantraAds::ZanAdController::AdFinished().Raise(Format::Interstitial,
                                                            ZantraAds::AdUserResult::Watched);
         },
         0.5f},
    };
    Take(45.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Read afresh for each row, since the time used by earlier rows is never given back.
        const float before = Remaining();
        row.during();
        // 25 steps of 0.02 s make the 0.5 s that the expected values refer to.
        Steps(25);
        row.after();
        EXPECT_NEAR(before - Remaining(), row.counted, 1e-3f);
    }
    // Being dismounted or paused by an advert must not end the ride, and 1.5 s of use is far from
    // the full 45 s.
    EXPECT_TRUE(scooter->IsScooterTaken);
}

// A ride of 0.1 s lasts about five steps. The ten steps run here leave room for the finish and for
// the speed change that follows it.
TEST_F(ScooterTest, TheRideEndsWhenItsTimeRunsOutAndTheSpeedComesBack) {
    const float walking = Movement().MovementSpeed;
    std::vector<float> ratios;
    ScooterBehaviour::UpdateScooterTime().Subscribe(
        engine::Delegate<float>::Wrap([&ratios](float r) { ratios.push_back(r); }));
    int finished = 0;
    ScooterBehaviour::ScooterTimeFinished().Subscribe(engine::Delegate<>::Wrap([&finished] { ++finished; }));
    Take(0.1f);
    Steps(1);
    // The mount's factor of 1.5 reaches the movement speed with a physics step, so it is checked
    // after one step and not straight after mounting.
    EXPECT_NEAR(Movement().MovementSpeed, walking * 1.5f, 1e-4f);
    Steps(9);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(scooter->IsRiding);
    EXPECT_FALSE(scooter->IsScooterTaken);
    EXPECT_EQ(Remaining(), 0.0f);
    // The first ratio reported is the untouched 0.1 s over the full 45 s, so listeners see the
    // starting value before any step is taken off.
    EXPECT_FLOAT_EQ(ratios.front(), 0.1f / 45.0f);
    // The last ratio may fall below zero when a step overshoots the end, though the stored time is
    // held at exactly 0.
    EXPECT_LE(ratios.back(), 0.0f);
    EXPECT_NEAR(Movement().MovementSpeed, walking, 1e-4f);
    // At the end of the ride the scooter hangs under its stand again instead of under the avatar.
    EXPECT_EQ(&scooter->GetTransform().Parent()->Object(), &scooter->_stand->Object());
}

// The ratio divides by the full ride time, so 0 would give infinity or NaN and -5 would turn 3 s
// into -0.6. Such settings, and NaN itself, have to give 0 instead.
TEST_F(ScooterTest, AFullRideTimeOfZeroOrBelowEndsTheRideAtOnceWithARatioOfZero) {
    for (const char* setting : {"0", "-5"}) {
        SCOPED_TRACE(setting);
        SetMaxDuration(setting);
        std::vector<float> ratios;
        auto probe = engine::Delegate<float>::Wrap([&ratios](float r) { ratios.push_back(r); });
        ScooterBehaviour::UpdateScooterTime().Subscribe(probe);
        for (float saved : {0.0f, 3.0f}) {
            Take(saved);
            Steps(2);
            EXPECT_FALSE(scooter->IsScooterTaken) << "saved " << saved;
        }
        // The probe writes to a vector that lives for one pass of the loop, so it has to be
        // removed before that vector is gone.
        ScooterBehaviour::UpdateScooterTime().Unsubscribe(probe);
        for (float r : ratios) EXPECT_EQ(r, 0.0f);
        EXPECT_EQ(ScooterBehaviour::RideRatio(1.0f, std::nanf("")), 0.0f);
    }
}

// Speed changes wait for the next physics step, so several can be pending at once and must combine
// rather than overwrite each other.
TEST_F(ScooterTest, AMountAndAReturnInOnePhysicsStepLeaveTheWalkingSpeedAsItWas) {
    const float walking = Movement().MovementSpeed;
    side->PlaceScooter();
    scooter->ResetScooter(true);
    Steps(1);
    // The factor and its undoing may leave a rounding error, hence a tolerance relative to the
    // speed.
    EXPECT_NEAR(Movement().MovementSpeed, walking, walking * 1e-6f);
    // The other way round: a return while a mount's multiplier is pending after a ride.
    side->PlaceScooter();
    // This step makes the first mount's 1.5 take hold, so the return and second mount below are
    // both pending in the following step.
    Steps(1);
    scooter->ResetScooter(false);
    side->PlaceScooter();
    Steps(1);
    // One factor in force, one undone and one added leave 1.5. Losing the return would give 2.25,
    // and losing the second mount would give 1.
    EXPECT_NEAR(Movement().MovementSpeed, walking * 1.5f, walking * 1e-5f);
    // A second mount or a return from the stand changes nothing.
    side->PlaceScooter();
    scooter->ResetScooter(false);
    scooter->ResetScooter(false);
    Steps(1);
    // Had the repeated mount counted, 1.5 would remain here; had the second return counted, the
    // speed would drop to two thirds of walking.
    EXPECT_NEAR(Movement().MovementSpeed, walking, walking * 1e-5f);
}

// A start click ends the riding but not the ride: the scooter stays taken, unlike when the time
// runs out and both flags fall.
TEST_F(ScooterTest, AStartClickPutsTheScooterBackStillTakenAndResetsTheAvatarForTheGymKinds) {
    const struct {
        MiniGames kind;
        bool resetsAvatar;
    } rows[] = {
        {MiniGames::Barbell, true},  {MiniGames::GymCenter, true},     {MiniGames::CandyTree, true},
        {MiniGames::RopeJump, true}, {MiniGames::WallClimb, true},     {MiniGames::Farm, false},
        {MiniGames::Animal, false},  {MiniGames::GatoradeFarm, false},
    };
    auto& game = engine::SceneObject::Create("Activity").AddComponent<KindOnly>();
    engine::Animator& animator = AvatarAnimator();
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        Take(45.0f);
        Steps(1);
        // A trigger stays set until something consumes it, so it is cleared here to keep one row's
        // reset from showing up in the next.
        animator.ResetTrigger("Reset");
        // Set before the click is raised, because the handler learns the kind from the activity
        // passed along with the event.
        game.Kind = row.kind;
        game::MiniGameStartUIElement::MiniGameStartClicked().Raise(&game, false);
        EXPECT_FALSE(scooter->IsRiding);
        EXPECT_TRUE(scooter->IsScooterTaken);
        EXPECT_EQ(animator.GetBool("Reset"), row.resetsAvatar);
        EXPECT_FALSE(animator.GetBool("ScooterHold"));
    }
    // Parked: a click changes nothing.
    animator.ResetTrigger("Reset");
    game::MiniGameStartUIElement::MiniGameStartClicked().Raise(&game, false);
    EXPECT_FALSE(animator.GetBool("Reset"));
}

// Only the plot whose id is set as the scooter's land counts: 4750 raises nothing, and opening
// 4751 twice raises the event once.
TEST_F(ScooterTest, TheScooterPlotOpeningGivesTheFirstRideOnce) {
    int raised = 0;
    ScooterBehaviour::ScooterTakenFirstTime().Subscribe(engine::Delegate<>::Wrap([&raised] { ++raised; }));
    world.Grids->SetScooterLandId(4751);
    game::GridBehaviour* other = world.Grids->Grids.Find(4750);
    game::GridBehaviour* scooterPlot = world.Grids->Grids.Find(4751);
    game::GridController::GridOpened().Raise(other);
    EXPECT_EQ(raised, 0);
    game::GridController::GridOpened().Raise(scooterPlot);
    game::GridController::GridOpened().Raise(scooterPlot);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(PlayerData::Instance().ScooterUsedFirstTime());
}

// The saved flag alone decides whether the first ride is still due, so setting it beforehand
// silences the right plot too.
TEST_F(ScooterTest, AFirstRideGivenBeforeThePlotOpensRaisesNothingLater) {
    int raised = 0;
    ScooterBehaviour::ScooterTakenFirstTime().Subscribe(engine::Delegate<>::Wrap([&raised] { ++raised; }));
    PlayerData::Instance().SetScooterUsedFirstTime(true);
    world.Grids->SetScooterLandId(4751);
    game::GridController::GridOpened().Raise(world.Grids->Grids.Find(4751));
    EXPECT_EQ(raised, 0);
}

TEST_F(ScooterTest, SetUpTwiceSubscribesOnceAndTheScooterLeavesNoHandlerBehind) {
    // The baselines are taken with the scooter already subscribed, so its own handler is part of
    // each count.
    const std::size_t opened = game::GridController::GridOpened().Count();
    const std::size_t clicks = game::MiniGameStartUIElement::MiniGameStartClicked().Count();
    const std::size_t adverts = ZantraAds::RewardedButtonBehaviour::AdStarted().Count();
    // Game start is raised on both sides of switching the object off and on, so set-up runs again
    // in each state and any doubled handler would raise the counts.
    game::GameController::GameStarted().Raise();
    scooter->Object().SetActive(false);
    scooter->Object().SetActive(true);
    game::GameController::GameStarted().Raise();
    EXPECT_EQ(game::GridController::GridOpened().Count(), opened);
    EXPECT_EQ(game::MiniGameStartUIElement::MiniGameStartClicked().Count(), clicks);
    EXPECT_EQ(ZantraAds::RewardedButtonBehaviour::AdStarted().Count(), adverts);

    ZantraAds::RewardedButtonBehaviour::AdStarted().Raise(Format::RewardedVideo);
    ZantraAds::RewardedButtonBehaviour::AdStarted().Raise(Format::RewardedVideo);
    // Counted after two advert starts in a row. The drop of one further down shows that the
    // scooter holds a single finish handler, not one per start.
    const std::size_t finished = ZantraAds::ZanAdController::AdFinished().Count();
    engine::SceneObject::Destroy(scooter->Object());
    Steps(1);
    EXPECT_EQ(game::GridController::GridOpened().Count(), opened - 1);
    EXPECT_EQ(game::MiniGameStartUIElement::MiniGameStartClicked().Count(), clicks - 1);
    EXPECT_EQ(ZantraAds::RewardedButtonBehaviour::AdStarted().Count(), adverts - 1);
    EXPECT_EQ(ZantraAds::ZanAdController::AdFinished().Count(), finished - 1);
    // An absolute zero rather than a difference: once the scooter is gone, nothing in this world
    // listens for the game start.
    EXPECT_EQ(game::GameController::GameStarted().Count(), 0u);
}

// Kept apart from ScooterTest, whose SetUp loads the world before a test body could send the
// setting.
class ScooterSwitchedOffTest : public testsupport::game::AvatarWorldTest {};

TEST_F(ScooterSwitchedOffTest, WithScootersOffTheModelAndSignAreHiddenAndNoEventIsRaised) {
    ReceiveServerSettings(engine::Json{{"scooterEnabled", "False"}});
    LoadWorld();
    // The argument true includes inactive objects, which matters most for the sign below, as its
    // whole object is switched off.
    auto* scooter = engine::SceneObject::FindObjectOfType<ScooterBehaviour>(true);
    ASSERT_NE(scooter, nullptr);
    EXPECT_FALSE(scooter->_scooterModel->ActiveSelf());
    EXPECT_EQ(Avatar().PlayerScooterBehaviour->Scooter(), nullptr);
    auto* sign = engine::SceneObject::FindObjectOfType<game::ScooterSignBehaviour>(true);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->Object().ActiveSelf());
    int raised = 0;
    ScooterBehaviour::ScooterTakenFirstTime().Subscribe(engine::Delegate<>::Wrap([&raised] { ++raised; }));
    game::GridController::GridOpened().Raise(world.Grids->Grids.Find(4750));
    // The plot opened next now matches the scooter's land, which would give the first ride with
    // scooters on, so only the setting keeps the event silent.
    world.Grids->SetScooterLandId(4750);
    game::GridController::GridOpened().Raise(world.Grids->Grids.Find(4750));
    EXPECT_EQ(raised, 0);
}

}  // namespace
