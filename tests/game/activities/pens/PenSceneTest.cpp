/*
 * Plays the pig pen's cycle of feeding and harvesting in the avatar world, then tests the avatar's
 * farmer component on its own. In the full cycle the avatar walks into the pen, the start panel
 * offers the job the pen suggests, and the pen, the animals, the calorie meter and the saved
 * record must agree after each stage. The farmer tests skip the walking: they call the farmer's
 * enter and exit methods and raise the pen's events by hand, counting the show and hide events
 * that follow. Both groups share one setup, which loads the world, adds the start panel and looks
 * up pen and farmer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/world/PenObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/activities/pens/PlayerAnimalFarmerBehaviour.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using game::AnimalFarmWorkingType;
using game::MiniGames;

// The list of plots given to LoadWorld and the saved record's key and text spell this id out as
// 4750, so a change here must be made there too.
constexpr int kPenPlot = 4750;

// The avatar world with a pig pen of two troughs on the plot east of the start plot, the start panel in the
// in-game panel and the avatar's pen farmer.
class PenSceneTest : public testsupport::game::AvatarWorldTest {
  protected:
    // The order matters: the base class creates the world, LoadWorld fills in the plots, and only
    // then can the pen be looked up on its plot. The closing steps give the new objects a few
    // frames before a test begins.
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld({{.Id = 4749, .Price = 1}, {.Id = kPenPlot, .Price = 1, .Objects = {{"AnimalPen"}}}},
                  "4749,4750");
        game::InGamePanel& inGame = *world.Screens.InGame;
        world.Screens.Panels->Open(std::string(game::GameContentTypes::InGamePanel));
        engine::SceneObject& barObject =
            engine::SceneObject::CreateWith<engine::RectTransform>("MiniGameBar", &inGame.GetTransform());
        inGame._gameBar = &barObject.AddComponent<game::MiniGameBar>();
        panel =
            &engine::SceneObject::CreateWith<engine::RectTransform>("MiniGameStartUI", &inGame.GetTransform())
                 .AddComponent<game::MiniGameStartUIElement>();
        // The large capacity leaves ample room for payments, and the zero start lets a test
        // compare the meter directly with the sum of the meat harvested.
        world.Calories->SetCalorieCapacity(100000);
        world.Calories->SetCalorie(0.0f);
        pen = world.Grids->Grids.Find(kPenPlot)->Object().GetComponentInChildren<game::AnimalFarmBehaviour>(
            true);
        farmer = Avatar().Object().GetComponent<game::PlayerAnimalFarmerBehaviour>();
        Steps(5);
    }

    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last step, so a change made by that step still counts. Returns false when the
    // time runs out.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (double t = 0.0; t < seconds; t += kStep) {
            if (condition()) return true;
            Steps(1);
        }
        return condition();
    }
    // Both halves are needed: the dispatcher must have the farmer as its active minigame, and the
    // farmer must be offering this very job.
    bool PanelOffers(AnimalFarmWorkingType job) const {
        return Dispatcher().ActiveMinigame() == farmer && farmer->OfferedWorkingType() == job;
    }
    // Puts the avatar just behind an animal, facing it, so that the stick held in front reaches it.
    void StepBehind(const game::AnimalBehaviour& animal) {
        const Vector3 at = animal.GetTransform().Position();
        // An animal at x = 2, z = 5 puts the avatar at x = 1.7, z = 3.8. The height comes from the
        // player's offset and not from the animal, and the identity rotation set next makes the
        // avatar look along +z.
        Avatar().GetTransform().SetPosition({at.x - 0.3f, game::GameConfig::PlayerOffset.y, at.z - 1.2f});
        Avatar().GetTransform().SetRotation(engine::Quaternion::Identity());
    }
    // Returns the text last stored, not the pen's live state, so the tests raise SavingRequired
    // before they look for a change.
    static std::string Record() { return engine::Prefs::GetString("AnimalFarmBehaviour4750"); }

    // These point to components inside the world's scene objects; SetUp fills them in anew for
    // each test.
    game::MiniGameStartUIElement* panel = nullptr;
    game::AnimalFarmBehaviour* pen = nullptr;
    game::PlayerAnimalFarmerBehaviour* farmer = nullptr;
};

TEST_F(PenSceneTest, AvatarFeedsThePenUntilTheAnimalsEatThenHarvestsTheMeat) {
    ASSERT_NE(pen, nullptr);
    ASSERT_EQ(pen->Animals().size(), 2u);
    // The record exists before any save is asked for, with one zero for each of the two troughs
    // and each of the two animals.
    EXPECT_EQ(
        Record(),
        R"({"Id":"AnimalFarmBehaviour4750","FeedingTroughFillRatios":[0.0,0.0],"AnimalHungerValues":[0.0,0.0]})");

    // Into the pen: the start panel offers feeding.
    PlaceAvatarOn(kPenPlot, {0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(StepUntil([&] { return PanelOffers(AnimalFarmWorkingType::Feeding); }, 1.0));
    EXPECT_EQ(farmer->RewardedReason(), "Animal-Feeding");
    panel->StartMiniGame();
    EXPECT_EQ(farmer->CurrentWorkingType(), AnimalFarmWorkingType::Feeding);
    EXPECT_TRUE(farmer->_foodBucket->ActiveSelf());

    // The feeding clip throws the food; both troughs fill, the bucket goes and the animals go to eat.
    ASSERT_TRUE(StepUntil(
        [&] { return pen->FilledFeedingTroughCount() == 2 || pen->Animals()[0]->IsEating(); }, 3.0));
    // The pen suggests harvesting as soon as the food is out, but the panel offers it only later,
    // when an animal can be harvested.
    EXPECT_EQ(pen->SuggestedWorkingType, AnimalFarmWorkingType::Harvest);
    EXPECT_EQ(farmer->CurrentWorkingType(), AnimalFarmWorkingType::None);
    EXPECT_FALSE(farmer->_foodBucket->ActiveSelf());
    EXPECT_FALSE(farmer->IsMiniGameActive());
    ASSERT_TRUE(
        StepUntil([&] { return pen->Animals()[0]->IsEating() && pen->Animals()[1]->IsEating(); }, 4.0));
    Steps(10);
    // Hunger counts upwards here: 1.0 is an animal that has eaten and can be harvested, 0.0 one
    // that needs food. The troughs are back at zero because the food has been eaten.
    game::GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(
        Record(),
        R"({"Id":"AnimalFarmBehaviour4750","FeedingTroughFillRatios":[0.0,0.0],"AnimalHungerValues":[1.0,1.0]})");

    // A fed animal turns the offer to harvesting.
    ASSERT_TRUE(StepUntil(
        [&] { return pen->HarvestableAnimalCount() == 2 && PanelOffers(AnimalFarmWorkingType::Harvest); },
        3.0));
    panel->StartMiniGame();
    EXPECT_EQ(farmer->CurrentWorkingType(), AnimalFarmWorkingType::Harvest);
    EXPECT_TRUE(farmer->_stick->ActiveSelf());

    // The stick meets each animal: one meat each, paid into the calorie meter at once.
    const float meat = world.Calories->GetPigMeatCalorie();
    // With a meat value of zero the payment checks below would pass without any payment.
    ASSERT_GT(meat, 0.0f);
    for (int i = 0; i < 2; ++i) {
        game::AnimalBehaviour& animal = *pen->Animals()[i];
        Steps(40);  // the first animal's flash and push are over
        StepBehind(animal);
        // Hunger falling below 1 is the sign that the stick has reached this animal and its meat
        // is taken.
        ASSERT_TRUE(StepUntil([&] { return animal.Hunger() < 1.0f; }, 1.0)) << "animal " << i;
        // The meter started at zero, so it must read one portion after the first animal and two
        // after the second.
        EXPECT_NEAR(world.Calories->Calorie(), meat * static_cast<float>(i + 1), 1e-3f);
    }
    ASSERT_TRUE(StepUntil([&] { return pen->SuggestedWorkingType == AnimalFarmWorkingType::Feeding; }, 1.0));
    EXPECT_EQ(pen->HarvestableAnimalCount(), 0);
    EXPECT_TRUE(PanelOffers(AnimalFarmWorkingType::Feeding));
    EXPECT_EQ(farmer->CurrentWorkingType(), AnimalFarmWorkingType::None);

    // The saved text must equal the one at the start of the test, which closes the cycle.
    game::GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(
        Record(),
        R"({"Id":"AnimalFarmBehaviour4750","FeedingTroughFillRatios":[0.0,0.0],"AnimalHungerValues":[0.0,0.0]})");

    // Out of the pen: the offer and the tools go.
    PlaceAvatarOn(4749);
    ASSERT_TRUE(StepUntil([&] { return Dispatcher().ActiveMinigame() == nullptr; }, 1.0));
    EXPECT_FALSE(farmer->_stick->ActiveSelf());
}

}  // namespace

namespace {

// Counts how often the farmer asks for its panel to be shown or hidden. The avatar stays out of
// the pen, so entering and leaving happen only through the calls a test makes.
class PenFarmerTest : public PenSceneTest {
  protected:
    void SetUp() override {
        // The base setup runs first, so that events raised while the world is being built are not
        // counted.
        PenSceneTest::SetUp();
        game::PlayerAnimalFarmerBehaviour::ShowAnimalFarmerUI().Subscribe(
            engine::Delegate<game::IMiniGame*>::Wrap([this](game::IMiniGame*) { ++shown; }));
        game::PlayerAnimalFarmerBehaviour::HideAnimalFarmerUI().Subscribe(
            engine::Delegate<>::Wrap([this] { ++hidden; }));
    }
    int shown = 0;
    int hidden = 0;
};

// Two enters are followed by a single exit. Had the second enter subscribed again, one handler
// would survive the exit and the events raised below would still reach the farmer.
TEST_F(PenFarmerTest, AFreshEnterOfAnAreaAlreadyEnteredDoesNotSubscribeTwice) {
    farmer->FarmAreaEntered(pen);
    farmer->FarmAreaEntered(pen);  // the area switched back on around a farmer still inside
    EXPECT_EQ(farmer->AnimalFarms().size(), 1u);
    farmer->FarmAreaExit(pen);
    // Clears the offers made while the farmer was inside; from here any increase comes from a pen
    // it has left.
    shown = 0;
    pen->SuggestedWorkChanged().Raise(AnimalFarmWorkingType::Harvest, game::AnimalType::Pig);
    pen->AllFeedingTroughFilled().Raise();
    EXPECT_EQ(shown, 0) << "the pen's events reach a farmer that has left";
}

TEST_F(PenFarmerTest, HarvestIsOfferedOnlyOnceAnAnimalIsReady) {
    pen->SuggestedWorkingType = AnimalFarmWorkingType::Harvest;
    farmer->FarmAreaEntered(pen);
    EXPECT_EQ(shown, 0);
    // No animal has been fed in this test; the farmer takes the pen's event itself as the sign
    // that harvesting can be offered.
    pen->SuggestedWorkChanged().Raise(AnimalFarmWorkingType::Harvest, game::AnimalType::Pig);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(farmer->OfferedWorkingType(), AnimalFarmWorkingType::Harvest);
    EXPECT_EQ(farmer->RewardedReason(), "Animal-Harvest");
    EXPECT_EQ(game::PlayerAnimalFarmerBehaviour::TutorialKey(AnimalFarmWorkingType::Harvest),
              "UITutorialAnimalFarm_Harvest");
    // The same job again changes nothing.
    pen->SuggestedWorkChanged().Raise(AnimalFarmWorkingType::Harvest, game::AnimalType::Pig);
    EXPECT_EQ(shown, 1);
}

TEST_F(PenFarmerTest, LeavingOneOfTwoPensKeepsTheToolLeavingTheLastPutsItAway) {
    // The second pen stands 20 units away from the first and gets a few frames to start up before
    // the farmer enters it.
    game::AnimalFarmBehaviour& second =
        content::BuildAnimalPen(pen->GetTransform(), {20.0f, 0.0f, 0.0f}, game::AnimalType::Cow, 1);
    Steps(5);
    farmer->FarmAreaEntered(pen);
    farmer->FarmAreaEntered(&second);
    farmer->StartMiniGame();
    EXPECT_TRUE(farmer->_foodBucket->ActiveSelf());
    farmer->FarmAreaExit(&second);
    EXPECT_TRUE(farmer->_foodBucket->ActiveSelf());
    EXPECT_EQ(farmer->CurrentWorkingType(), AnimalFarmWorkingType::Feeding);
    // Leaving one pen ends the running minigame, although the bucket and the feeding job stay for
    // the pen the farmer is still in.
    EXPECT_FALSE(farmer->IsMiniGameActive());
    farmer->FarmAreaExit(pen);
    EXPECT_FALSE(farmer->_foodBucket->ActiveSelf());
    EXPECT_EQ(farmer->CurrentTool(), nullptr);
    EXPECT_EQ(farmer->CurrentWorkingType(), AnimalFarmWorkingType::None);
    // The hide event has come twice by now, while the tool was put away only at the last exit.
    EXPECT_EQ(hidden, 2);
}

TEST_F(PenFarmerTest, ARewardedStartBringsTheRewardedToolsUnderRage) {
    // The wait below watches rage through the farmer's reference, so it must be the avatar's own
    // component.
    ASSERT_EQ(farmer->_rageModeBehaviour.Get(), Avatar().RageModeBehaviour.Get());
    farmer->FarmAreaEntered(pen);
    // Outside rage: the rewarded start sets rage off and offers the job again once rage has begun, in the
    // rage look; no tool yet.
    shown = 0;
    farmer->StartMiniGameWithReward(false);
    EXPECT_EQ(farmer->CurrentTool(), nullptr);
    // Rage does not begin at once, so the test steps until it has; the single offer counted next
    // must have come by then.
    ASSERT_TRUE(StepUntil([&] { return farmer->_rageModeBehaviour->IsRageContinues(); }, 5.0));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(farmer->CurrentTool(), nullptr);
    // A rewarded start during rage: the rewarded tool at once.
    pen->SuggestedWorkChanged().Raise(AnimalFarmWorkingType::Harvest, game::AnimalType::Pig);
    farmer->StartMiniGameWithReward(false);
    EXPECT_EQ(farmer->CurrentTool(), farmer->_longSticRewarded.Get());
    EXPECT_TRUE(farmer->_longSticRewarded->ActiveSelf());
    EXPECT_TRUE(farmer->IsMiniGameActive());
}

}  // namespace
