/*
 * Tests the avatar's own crop farmer: when a free start is offered, which tool and animation go
 * with a step, what a unit pays, and how rewarded starts work with rage mode. Most tests run in
 * the built farm world and call the farm and farmer directly, without walking or clicking. The
 * payment test uses the small farm scene, where the number of points and ready farms can be set
 * exactly. In the rage tests a start, the end of the pose and the end of rage have to come in that
 * order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/PlayerFarmerBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "tests/support/game/farms/FarmScene.h"
#include "tests/support/game/farms/FarmWorld.h"

namespace {

using namespace game;
using testsupport::game::FarmSceneTest;
using testsupport::game::TestCharacter;
using W = FarmWorkingType;

class PlayerFarmerTest : public testsupport::game::FarmWorldTest {};

// The first row meets all three conditions, and each of the others breaks just one, so no
// condition can be dropped unnoticed.
TEST_F(PlayerFarmerTest, FreeStartNeedsAWillingFarmAnUnusedFreeStartAndTheRemoteSwitch) {
    struct Row {
        bool farmAllows;
        bool used;
        bool remote;
        bool free;
    };
    const std::vector<Row> rows = {{true, false, true, true},
                                   {true, true, true, false},
                                   {false, false, true, false},
                                   {true, false, false, false}};
    LoadFarmWorld();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.farmAllows << row.used << row.remote);
        testsupport::game::FarmSceneTest::SetRemote({{"farmFreeRewarded", row.remote ? "True" : "False"}});
        PlayerData::Instance().SetFreeRewardedWatched(row.used);
        farm->CanFreeRewarded = row.farmAllows;
        // The row's values are in place before the farmer enters. After it leaves, no free start
        // is offered whatever they say, since there is no farm to allow it.
        farm->EnterFarmArea(farmer);
        EXPECT_EQ(farmer->IsFreeRewarded(), row.free);
        farm->ExitFarmArea(farmer);
        EXPECT_FALSE(farmer->IsFreeRewarded());
    }
}

TEST_F(PlayerFarmerTest, EachStepHandsItsToolWithItsAnimationAndWateringResetsFirst) {
    LoadFarmWorld();
    for (W step : {W::Sow, W::Water, W::Harvest}) {
        SCOPED_TRACE(static_cast<int>(step));
        farm->EnterFarmArea(farmer);
        Steps(1);
        // Triggers stay set until they are used or reset, so those of the previous round must go
        // before the new ones are read.
        Animations().ResetTriggers();
        farmer->StartMiniGame();
        EXPECT_EQ(AvatarAnimator().GetBool("Feeding"), step == W::Sow);
        // Watering sets neither of the two work triggers; it only resets the animation.
        EXPECT_EQ(AvatarAnimator().GetBool("Reset"), step == W::Water);
        EXPECT_EQ(AvatarAnimator().GetBool("Harvesting"), step == W::Harvest);
        EXPECT_EQ(Avatar().SeedTool->Object().ActiveSelf(), step == W::Sow);
        EXPECT_EQ(Avatar().WaterTool->Object().ActiveSelf(), step == W::Water);
        EXPECT_EQ(Avatar().HarvestTool->Object().ActiveSelf(), step == W::Harvest);
        EXPECT_EQ(PlayerFarmerBehaviour::TutorialKey(step),
                  "UITutorialAnimalFarm_" + std::string(FarmWorkingTypeName(step)));
        farm->ExitFarmArea(farmer);
        EXPECT_FALSE(Avatar().SeedTool->Object().ActiveSelf() || Avatar().WaterTool->Object().ActiveSelf() ||
                     Avatar().HarvestTool->Object().ActiveSelf());
        // Moves the farm on by hand after the farmer has left, so the next entry meets the step
        // that the loop expects.
        farm->ChangeFarmWorkingType();
    }
}

class PlayerFarmerCaloriesTest : public FarmSceneTest {};

// A unit's pay is the summed yield of the ready farms, divided by their points and then by the
// units of the harvest. The farm that is never ready adds neither yield nor points.
TEST_F(PlayerFarmerCaloriesTest, EachUnitPaysItsShareOfTheGroupsYield) {
    AddCalorieController();
    FarmBehaviour& burger = AddFarm(304, 9);
    FarmBehaviour& partner = AddFarm(305, 3);
    FarmBehaviour& idle = AddFarm(306, 6);
    burger.SynchronizedFarms = {&partner, &idle};
    InitializeGame();
    engine::SceneObject& object = engine::SceneObject::Create("Avatar");
    // The body has to be in place before the farmer wakes up, so the object is activated last.
    object.SetActive(false);
    auto& body = object.AddComponent<TestCharacter>();
    auto& farmer = object.AddComponent<PlayerFarmerBehaviour>();
    farmer._farmerComponent = &body;
    object.SetActive(true);
    burger.EnterFarmArea(&farmer);

    struct Row {
        bool partnerReady;
        bool multiplier;
        int units;
        float expected;
    };
    // With a farm yield of 50, the burger farm alone gives 50 / 9, about 5.56 a point, or 2.78 for
    // each of two units. With the partner it is 100 / 12, about 8.33, and the active multiplier of
    // 2 makes that 16.67.
    const std::vector<Row> rows = {{false, false, 2, 50.0f / 9.0f / 2.0f},
                                   {true, false, 1, 50.0f * 2.0f / 12.0f},
                                   {true, true, 1, 50.0f * 2.0f / 12.0f * 2.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.partnerReady << row.multiplier << row.units);
        partner.FarmReady = row.partnerReady;
        idle.FarmReady = false;
        burger.CalorieMultiplierActivated = row.multiplier;
        // Set in each row, but without effect until the multiplier is activated, as the first two
        // rows show.
        burger.SetCalorieMultiplier(2.0f);
        EXPECT_FLOAT_EQ(farmer.GetCalorieAmount(row.units), row.expected);
    }
    EXPECT_EQ(farmer.SourceKind(), CalorieSourceKind::PlayerCropFarmer);
}

}  // namespace

namespace {

// Goes straight to the avatar, without a farmer in between. Each preparation must return the
// avatar's own tool, and a single break must put it away again.
TEST_F(PlayerFarmerTest, AvatarShowsOneToolPerOperationAndPutsThemAllAway) {
    LoadFarmWorld();
    Player& avatar = Avatar();
    struct Row {
        const char* name;
        std::function<BaseTool*()> prepare;
        BaseTool* tool;
        const char* trigger;
    };
    // The calls are wrapped so that a tool is only taken out when its row is reached; calling them
    // here would show all four at once. Seed and powder share one animation, and water has no
    // trigger of its own, hence the null.
    const std::vector<Row> rows = {
        {"seed", [&] { return avatar.PrepareSeedTool(); }, avatar.SeedTool.Get(), "Feeding"},
        {"water", [&] { return avatar.PrepareWaterTool(); }, avatar.WaterTool.Get(), nullptr},
        {"harvest", [&] { return avatar.PrepareHarvestTool(); }, avatar.HarvestTool.Get(), "Harvesting"},
        {"powder", [&] { return avatar.PrepareEnergyPowderTool(); }, avatar.PowderTool.Get(), "Feeding"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Animations().ResetTriggers();
        BaseTool* tool = row.prepare();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool, row.tool);
        EXPECT_TRUE(tool->Object().ActiveSelf());
        for (const char* trigger : {"Feeding", "Harvesting"})
            EXPECT_EQ(AvatarAnimator().GetBool(trigger), row.trigger && std::string(row.trigger) == trigger);
        avatar.FarmAreaEntered(farm);
        avatar.FarmAreaExit(farm);
        avatar.BreakTool();
        EXPECT_TRUE(AvatarAnimator().GetBool("Reset"));
        EXPECT_FALSE(AvatarAnimator().GetBool("Feeding") || AvatarAnimator().GetBool("Harvesting"));
        // Looks at the tools of all rows, so one left over from an earlier row is caught too.
        for (const Row& other : rows) EXPECT_FALSE(other.tool->Object().ActiveSelf());
    }
}

}  // namespace

namespace {

class PlayerFarmerRageTest : public testsupport::game::FarmWorldTest {
  protected:
    // The recorders are attached after the world is loaded, so the show and reset events of
    // loading do not get into the list.
    void SetUp() override {
        FarmWorldTest::SetUp();
        LoadFarmWorld();
        PlayerFarmerBehaviour::ShowFarmerUI().Subscribe(
            engine::Delegate<IMiniGame*>::Wrap([this](IMiniGame*) { panelCalls.push_back("show"); }));
        PlayerFarmerBehaviour::ResetFarmerUI().Subscribe(
            engine::Delegate<>::Wrap([this] { panelCalls.push_back("reset"); }));
    }
    RageModeBehaviour& Rage() { return *Avatar().RageModeBehaviour; }
    // The rage pose has played to its end: the countdown begins.
    void PoseEnds() {
        AnimationEvents::RageModeAnimationEnded().Raise();
        Steps(1);
    }
    SeedTool& Seeds() { return *Avatar().SeedTool; }

    std::vector<std::string> panelCalls;
};

TEST_F(PlayerFarmerRageTest, PaidRewardedStartOutsideRageOffersTheRageLookThenStartsAtOnce) {
    farm->EnterFarmArea(farmer);
    panelCalls.clear();
    // A paid start outside rage does not begin the work. It sets rage going and then waits, so
    // nothing is shown until the pose has ended.
    farmer->StartMiniGameWithReward(false);
    EXPECT_FALSE(farmer->IsMiniGameActive());
    EXPECT_TRUE(panelCalls.empty());
    PoseEnds();
    ASSERT_TRUE(Rage().IsRageContinues());
    EXPECT_EQ(panelCalls, std::vector<std::string>{"show"});
    EXPECT_TRUE(panel->IsOpenedByRageMiniGames());
    EXPECT_FALSE(Seeds().Object().ActiveSelf());

    // Rage is now running, so the same call starts the step at once, with the rewarded particles
    // on the tool.
    farmer->StartMiniGameWithReward(false);
    EXPECT_TRUE(farmer->IsMiniGameActive());
    EXPECT_TRUE(Seeds().Object().ActiveSelf());
    EXPECT_TRUE(Seeds().Particle == Seeds()._particleRewarded);
    // Rage ending while the step runs leaves the rewarded tool in hand.
    panelCalls.clear();
    Rage().EndRage();
    EXPECT_TRUE(panelCalls.empty());
    EXPECT_TRUE(Seeds().Object().ActiveSelf());
}

// A free start needs no second tap: the work begins by itself once the pose has ended. At the
// energy station the same start waits for the panel.
TEST_F(PlayerFarmerRageTest, FreeStartBeginsTheWorkByItselfWhenRageBegins) {
    farm->EnterFarmArea(farmer);
    farmer->StartMiniGameWithReward(true);
    EXPECT_FALSE(Seeds().Object().ActiveSelf());
    PoseEnds();
    EXPECT_TRUE(farmer->IsMiniGameActive());
    EXPECT_TRUE(Seeds().Object().ActiveSelf());
    EXPECT_TRUE(Seeds().Particle == Seeds()._particleRewarded);
    // While the free start runs, a show request leaves the panel's look alone.
    panel->OnResetMiniGameStartUI();
    farmer->OnShowMiniGameStartUI(panel, nullptr);
    EXPECT_FALSE(panel->IsOpenedByRageMiniGames());
    // The group completing the step takes the rage-end handler back with the tool.
    farm->OnWorkCompleted();
    // Completing the step ends the free start, puts the tool away and stops listening for the end
    // of rage, so EndRage further down changes nothing on the panel.
    EXPECT_FALSE(Seeds().Object().ActiveSelf());
    EXPECT_FALSE(farmer->IsMiniGameActive());
    panelCalls.clear();
    Rage().EndRage();
    EXPECT_TRUE(panelCalls.empty());
}

TEST_F(PlayerFarmerRageTest, RageEndingWhileIdleShowsThePanelInItsNormalLookAgain) {
    // Rage is already running before the farmer enters, so the rewarded start goes straight to
    // work.
    Rage().StartRage();
    PoseEnds();
    farm->EnterFarmArea(farmer);
    farmer->StartMiniGameWithReward(false);
    // Leaves the farmer in the area with no step running, which is the case where the end of rage
    // must bring the panel back.
    farm->OnWorkCompleted();
    panelCalls.clear();
    Rage().EndRage();
    EXPECT_EQ(panelCalls, (std::vector<std::string>{"reset", "show"}));
    EXPECT_EQ(RageModeBehaviour::OnRageEnded().Count(), 0u);
    panelCalls.clear();
    // A second rage without a rewarded start shows that the handler worked once and is gone: its
    // end leaves the panel alone.
    Rage().StartRage();
    PoseEnds();
    Rage().EndRage();
    EXPECT_TRUE(panelCalls.empty());
}

TEST_F(PlayerFarmerRageTest, RageListenersGoWithTheFarmer) {
    farm->EnterFarmArea(farmer);
    farmer->StartMiniGameWithReward(false);
    Rage().StartRage();
    // Makes sure there is a listener to remove; otherwise the zero counts below would prove
    // nothing.
    EXPECT_GT(RageModeBehaviour::OnRageStarted().Count(), 0u);
    engine::SceneObject::Destroy(*farmer);
    // The destruction takes effect with the next step, so the counts are read after it.
    Steps(1);
    EXPECT_EQ(RageModeBehaviour::OnRageStarted().Count(), 0u);
    EXPECT_EQ(RageModeBehaviour::OnRageEnded().Count(), 0u);
    EXPECT_EQ(SeedPoint::HarvestDone().Count(), 0u);
    // Plays the rage through to its end without the farmer. A listener left behind would now be
    // called on a destroyed object.
    PoseEnds();
    Rage().EndRage();
}

}  // namespace
