/*
 * Takes the avatar through the energy-drink station, whose stages run Powder, Water, Shake,
 * Collect and round again. Powder and Water wait for a start from the panel; Shake and Collect run
 * by themselves with the panel hidden. Load builds the world, adds the station and subscribes the
 * recorders, so panelCalls holds the panel events in order and paid the sum of calories. The tests
 * clear panelCalls just before the part they judge. Rewarded starts also pass through rage mode,
 * which begins in full only once its pose has ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world/EnergyFarmObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/activities/farms/PlayerEnergyFarmerBehaviour.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/MiniGames.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "tests/support/game/farms/FarmScene.h"
#include "tests/support/game/farms/FarmWorld.h"

namespace {

using namespace game;
using E = EnergyWorkingType;

// The farm world with an energy-drink station on plot 4750, north of the crop farm, and the avatar's
// energy farmer that the world builder gives every avatar.
class PlayerEnergyFarmerTest : public testsupport::game::FarmWorldTest {
  protected:
    void SetUp() override {
        FarmWorldTest::SetUp();
        Load();
    }
    // Kept apart from SetUp so that a test can restart the game halfway. A load makes new objects,
    // so the farmer, the plot and the station have to be fetched or built again, in this order:
    // the plot must exist before the station is placed on its ground.
    void Load() {
        LoadFarmWorld();
        energyFarmer = Avatar().Object().GetComponent<PlayerEnergyFarmerBehaviour>();
        auto* plot = engine::SceneObject::Find("Grid_4750")->GetComponent<GridBehaviour>();
        station = &content::BuildEnergyFarm(plot->GridGround->GetTransform(), {0.0f, 0.0f, 3.5f});
        Steps(3);
        PlayerEnergyFarmerBehaviour::ShowFarmerUI().Subscribe(
            engine::Delegate<IMiniGame*>::Wrap([this](IMiniGame*) { panelCalls.push_back("show"); }));
        PlayerEnergyFarmerBehaviour::HideFarmerUI().Subscribe(
            engine::Delegate<>::Wrap([this] { panelCalls.push_back("hide"); }));
        PlayerEnergyFarmerBehaviour::ResetFarmerUI().Subscribe(
            engine::Delegate<>::Wrap([this] { panelCalls.push_back("reset"); }));
        // Adds up the separate payments, because one round of drinks is not paid in one piece.
        world.Calories->FattnessChanged().Subscribe(engine::Delegate<float, ICalorieSource*>::Wrap(
            [this](float amount, ICalorieSource*) { paid += amount; }));
    }
    // Uses the same offset as the station's placement on the plot, so the avatar lands right in
    // its area.
    void WalkIntoStation() {
        PlaceAvatarOn(4750, {0.0f, 0.0f, 3.5f});
        Steps(2);
    }
    // Moves the avatar to another plot, which takes it out of the station's area.
    void WalkAway() {
        PlaceAvatarOn(4749);
        Steps(2);
    }
    bool PanelShown() const { return panelContainer->ActiveSelf(); }
    // Derived from the station's current status, so it cannot lag behind the station.
    E Stage() const { return EnergyFarmBehaviour::GetEnergyWorkingType(station->CurrentStatus()); }
    // Tests the stage before stepping, so a stage already reached costs no time. The limit is in
    // game seconds and turns a stage that never comes into a failed assertion, not an endless
    // loop.
    bool RunUntilStage(E kind, double limit = 12.0) {
        for (double t = 0.0; t < limit; t += kStep) {
            if (Stage() == kind) return true;
            Steps(1);
        }
        return false;
    }
    RageModeBehaviour& Rage() { return *Avatar().RageModeBehaviour; }
    // Raises the event that marks the end of the rage pose; rage counts as running only after it.
    // The extra step lets the listeners' effects settle.
    void PoseEnds() {
        AnimationEvents::RageModeAnimationEnded().Raise();
        Steps(1);
    }
    bool PowderInHand() const { return Avatar().PowderTool->Object().ActiveSelf(); }
    bool CanInHand() const { return Avatar().WaterTool->Object().ActiveSelf(); }

    PlayerEnergyFarmerBehaviour* energyFarmer = nullptr;
    EnergyFarmBehaviour* station = nullptr;
    std::vector<std::string> panelCalls;
    float paid = 0.0f;
};

TEST_F(PlayerEnergyFarmerTest, TheAvatarPoursPowderAndWaterThroughTheStartPanelAndIsPaidForTheDrinks) {
    WalkIntoStation();
    ASSERT_EQ(station->CurrentFarmer(), static_cast<IEnergyFarmer*>(energyFarmer));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::GatoradeFarm) << "while the panel is attached";
    EXPECT_EQ(energyFarmer->RewardedReason(), "GatoradeFarm-Powder");

    // One click starts the minigame, hands over the powder, hides the panel and sets the stage
    // running.
    ClickStart();
    EXPECT_TRUE(energyFarmer->IsMiniGameActive());
    EXPECT_TRUE(PowderInHand());
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(station->CurrentStatus()->IsRunning());
    // When Powder ends, the tool is put away and the panel returns by itself with the offer for
    // Water.
    ASSERT_TRUE(RunUntilStage(E::Water));
    EXPECT_FALSE(PowderInHand());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(energyFarmer->RewardedReason(), "GatoradeFarm-Water");

    ClickStart();
    EXPECT_TRUE(CanInHand());
    ASSERT_TRUE(RunUntilStage(E::Shake));
    EXPECT_FALSE(CanInHand());
    EXPECT_FALSE(PanelShown()) << "Shake and Collect run with the panel hidden";
    EXPECT_FALSE(energyFarmer->IsMiniGameActive());
    // The avatar leaves during Shake; the drinks still fly and pay it.
    WalkAway();
    // The station no longer has a current farmer, yet the payment below still reaches the avatar
    // that did the work.
    EXPECT_EQ(station->CurrentFarmer(), nullptr);
    ASSERT_TRUE(RunUntilStage(E::Powder));
    // Gives the last drinks time to arrive; the station is back at Powder before they are all
    // paid.
    Steps(100);
    const float yield = static_cast<float>(
        world.Calories->GetGatoradeFarmCalorie(PlayerData::Instance().CalorieStorageLevel()));
    EXPECT_NEAR(paid, yield, 0.01f);
    EXPECT_FALSE(PanelShown());
}

TEST_F(PlayerEnergyFarmerTest, EnteringDuringShakeShowsNothingUntilTheNextPowder) {
    WalkIntoStation();
    // Ends Powder without a start, so the click that follows starts Water.
    station->CurrentStatus()->ManuallyCompleteNow();
    ClickStart();
    ASSERT_TRUE(RunUntilStage(E::Shake));
    WalkAway();
    // Drops the events of the first visit, leaving only those of the entry during Shake.
    panelCalls.clear();
    WalkIntoStation();
    EXPECT_EQ(panelCalls, std::vector<std::string>{});
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Farm) << "entering sets Farm; no panel is attached";
    ASSERT_TRUE(RunUntilStage(E::Powder));
    // The avatar has not moved: the station's return to Powder is what resets the panel to its
    // normal look and then shows it.
    EXPECT_EQ(panelCalls, (std::vector<std::string>{"reset", "show"}));
    EXPECT_TRUE(PanelShown());
}

// The remote switch is off throughout and the first row is still free. Here only the station's
// permission and an unused free start count, unlike at the crop farm.
TEST_F(PlayerEnergyFarmerTest, TheFreeStartIsOfferedWithoutTheRemoteSwitch) {
    struct Row {
        bool farmAllows;
        bool used;
        bool free;
    };
    testsupport::game::FarmSceneTest::SetRemote({{"farmFreeRewarded", "False"}});
    for (const Row& row : std::vector<Row>{{true, false, true}, {true, true, false}, {false, false, false}}) {
        SCOPED_TRACE(testing::Message() << row.farmAllows << row.used);
        station->CanFreeRewarded = row.farmAllows;
        PlayerData::Instance().SetFreeRewardedWatched(row.used);
        WalkIntoStation();
        EXPECT_EQ(energyFarmer->IsFreeRewarded(), row.free);
        // Leaving lets the next row begin with a fresh entry under its own values.
        WalkAway();
    }
}

TEST_F(PlayerEnergyFarmerTest, ARewardedStartOutsideRageNeedsASecondTapAndHalvesTheStageOnce) {
    WalkIntoStation();
    panelCalls.clear();
    // Outside rage the first rewarded start only sets rage going; no stage runs and no tool is
    // handed out. The panel comes back in its rage look after the pose, and the second start does
    // the work.
    energyFarmer->StartMiniGameWithReward(true);
    EXPECT_FALSE(PowderInHand()) << "a free start outside rage waits for the rage-look panel too";
    EXPECT_FALSE(station->CurrentStatus()->IsRunning());
    PoseEnds();
    ASSERT_TRUE(Rage().IsRageContinues());
    EXPECT_EQ(panelCalls, std::vector<std::string>{"show"});
    EXPECT_TRUE(panel->IsOpenedByRageMiniGames());

    energyFarmer->StartMiniGameWithReward(false);
    EXPECT_TRUE(PowderInHand());
    EXPECT_TRUE(Avatar().PowderTool->Particle == Avatar().PowderTool->_particleRewarded);
    // Half of the stage's normal duration. The repeated start further down must keep 1.5 and not
    // halve it again to 0.75.
    EXPECT_FLOAT_EQ(station->CurrentStatus()->Duration(), 1.5f);
    // Leaving and starting rewarded again keeps the halved duration.
    Steps(10);
    WalkAway();
    WalkIntoStation();
    energyFarmer->StartMiniGameWithReward(false);
    EXPECT_FLOAT_EQ(station->CurrentStatus()->Duration(), 1.5f);
    // The limit is just over the halved duration, so a stage running at full length would fail
    // here.
    ASSERT_TRUE(RunUntilStage(E::Water, 1.6));
    // Rage ending while Water waits brings the panel back in its normal look, once.
    panelCalls.clear();
    Rage().EndRage();
    EXPECT_EQ(panelCalls, (std::vector<std::string>{"reset", "show"}));
    EXPECT_FALSE(panel->IsOpenedByRageMiniGames());
    // The handler for the end of rage has removed itself, so a later rage cannot trigger it again.
    EXPECT_EQ(RageModeBehaviour::OnRageEnded().Count(), 0u);
}

TEST_F(PlayerEnergyFarmerTest, ARestartAtWaterResumesWithThePowderInAndTheCycleGoesOn) {
    WalkIntoStation();
    ClickStart();
    ASSERT_TRUE(RunUntilStage(E::Water));
    ClickStart();
    // Puts the save in the middle of Water. The record holds only the number of the stage and not
    // its progress, so after the restart Water waits for a new start.
    Steps(20);
    GameStatePersistencyController::SavingRequired().Raise();
    EXPECT_EQ(engine::Prefs::GetString("EnergyFarmBehaviour_4750"),
              R"({"Id":"EnergyFarmBehaviour_4750","StatusOrder":1})");

    panelCalls.clear();
    Load();
    EXPECT_EQ(Stage(), E::Water);
    EXPECT_FALSE(station->CurrentStatus()->IsRunning());
    // The powder of the finished stage has to be visible again after the load, although Powder was
    // not played in this world.
    EXPECT_TRUE(station->_powderRenderers[0]->Enabled());
    EXPECT_FLOAT_EQ(station->_powderRenderers[0]->GetBlendShapeWeight(0), 0.0f);
    WalkIntoStation();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(energyFarmer->RewardedReason(), "GatoradeFarm-Water");
    ClickStart();
    ASSERT_TRUE(RunUntilStage(E::Powder));
    // The farmer remembered for watering is the one of the reloaded avatar, as energyFarmer was
    // fetched again by Load.
    EXPECT_EQ(station->WateredFarmer(), static_cast<IEnergyFarmer*>(energyFarmer));
}

}  // namespace
