/*
 * Drives hired farm workers through a built region and checks the barn stock, the saved records
 * and what the avatar gets from a sale. LoadWorkerWorld builds the scene, initialises grids and
 * game in that order, then fills the fixture's pointers, so it has to run before a test touches
 * them. Hiring is decided by preferences set ahead of that load. After it, time moves in fixed
 * steps, and RunUntil polls a condition between them so that a test waits for an event and not for
 * a guessed duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/world/EnergyFarmObjects.h"
#include "content/world/FarmObjects.h"
#include "content/world/RegionObjects.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/farms/WorkerEnergyFarmerBehaviour.h"
#include "game/activities/farms/WorkerFarmerBehaviour.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/FarmingState.h"
#include "game/world/workers/IdleState.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::WorkerCollectTypes;

// The avatar world with region 1: its barn on the start plot (490, 0, 470) at (487, 0, 474), whose
// workers start at (487, 471.5), a hired burger worker that works the crop farm of three points on
// plot 4750 (x 498.5, 500 and 501.5 at z 470) and a drink worker for the energy-drink station on plot 4751,
// hired only where a test says so. The barn holds 20 of each product, more than one harvest brings.
class WorkerSceneTest : public testsupport::game::AvatarWorldTest {
  protected:
    // May be called twice in one test: the second call builds the scene anew and overwrites the
    // pointers, while the preferences written in between remain, which is how a restart is played.
    void LoadWorkerWorld() {
        ReceiveServerSettings(engine::Json{{"barnInitialCapacity", "20"}});
        game::PlayerData::Instance().SetOpenedGrids("4749,4750,4751,4849,4850");
        // The number after the colon matches the product's place in Products below, not the
        // worker's place in Workers: the burger worker has 0, and the drink worker, second in
        // Workers, has 3.
        engine::Prefs::SetInt("Region_1:0", 1);
        // The builder fills world, farm, station and regions through the captured fixture, so none
        // of them may be used until the scene has been loaded below.
        engine::SceneManager::RegisterScene("WorkerWorld", [this](engine::Scene&) {
            const std::vector<content::PlotRow> plots = DefaultPlots();
            world = content::BuildWorld(plots, 4749);
            // Plots 4750 and 4751 must be among DefaultPlots, since what Find returns is
            // dereferenced at once.
            auto* plot = world.Grids->Grids.Find(4750);
            farm =
                &content::BuildCropFarm(plot->GridGround->GetTransform(), {}, game::FarmType::Burger, 1, 3);
            station =
                &content::BuildEnergyFarm(world.Grids->Grids.Find(4751)->GridGround->GetTransform(), {});
            // BarnOffset counts from the centre of the barn's plot: 490 - 3 gives x 487 and 470 +
            // 4 gives z 474. The order of Workers fixes the indices in regions.Workers, burger 0
            // and drinks 1.
            const content::RegionRow rows[] = {
                {.RegionId = 1,
                 .BridgeGridId = 4749,
                 .BarnGridId = 4749,
                 .BarnOffset = {-3.0f, 0.0f, 4.0f},
                 .Products = {WorkerCollectTypes::Burger, WorkerCollectTypes::Pizza,
                              WorkerCollectTypes::Donut, WorkerCollectTypes::GatoradeCauldron},
                 .Workers = {{WorkerCollectTypes::Burger, {4750}},
                             {WorkerCollectTypes::GatoradeCauldron, {4751}}}}};
            regions = content::BuildRegions(rows, plots, *world.Grids);
        });
        engine::SceneManager::LoadSceneNow("WorkerWorld");
        Steps(1);
        world.Grids->Initialize();
        Steps(3);
        // In place of the loading panel the game controller opened as it woke.
        world.Screens.Panels->ChangePanel(game::GameContentTypes::InGamePanel);
        world.Game->SetIsInitialized(true);
        Steps(1);
        // As the game controller does one fixed step after the game is initialised.
        world.Game->InitializeRegionalWorkerControllers();
        barn = regions.Barns[0];
        worker = regions.Workers[0];
        farmer = worker->Object().GetComponent<game::WorkerFarmerBehaviour>();
    }

    // Runs until the condition holds, at most the given seconds; true when it held.
    bool RunUntil(double seconds, const std::function<bool()>& condition) {
        // The division is cut to whole steps. The condition is looked at before each step and once
        // more after the last, so one that already holds costs no step, and a condition that keeps
        // count sees each step's state once.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (condition()) return true;
            Steps(1);
        }
        return condition();
    }

    // Reads the barn object itself; the saved figure is checked separately through the
    // preferences.
    int BurgerStock() const { return barn->GetBarnCollectAmount(WorkerCollectTypes::Burger); }

    content::Regions regions;
    // These point into the loaded scene and own nothing; a further load replaces them.
    game::FarmBehaviour* farm = nullptr;
    game::EnergyFarmBehaviour* station = nullptr;
    game::BarnBuildingBehaviour* barn = nullptr;
    game::FarmerAIBehaviour* worker = nullptr;
    game::WorkerFarmerBehaviour* farmer = nullptr;
};

TEST_F(WorkerSceneTest, AWorkerFarmsFillsTheBarnWaitsAndTheAvatarSellsTheStock) {
    LoadWorkerWorld();
    ASSERT_TRUE(worker->Object().ActiveSelf()) << "a hired worker with an open plot goes to work";
    EXPECT_FLOAT_EQ(worker->GetTransform().Position().x, 487.0f);
    EXPECT_FLOAT_EQ(worker->WorkerSpeed(), 2.5f);

    // Cycles of sowing, watering and harvesting, each harvest carried to the barn.
    int handIns = 0;
    // Counting happens inside the polled condition, so each change of stock between two steps
    // counts as one hand-in.
    int lastStock = 0;
    std::vector<game::FarmWorkingType> steps;
    ASSERT_TRUE(RunUntil(240.0, [&] {
        // Records a stage only when it differs from the last one, so the list holds transitions
        // and not one entry per step.
        if (steps.empty() || steps.back() != farm->CurrentWorkingType())
            steps.push_back(farm->CurrentWorkingType());
        if (BurgerStock() != lastStock) {
            ++handIns;
            lastStock = BurgerStock();
        }
        return dynamic_cast<game::IdleState*>(worker->CurrentState()) != nullptr;
    })) << "the barn fills and the worker waits";
    EXPECT_GE(handIns, 2) << "several trips before the barn is full";
    // A cycle adds three entries, sowing, watering and harvesting; two cycles make six, and the
    // seventh shows that a third has begun.
    EXPECT_GE(steps.size(), 7u) << "at least two whole cycles";
    EXPECT_EQ(BurgerStock(), 20);
    EXPECT_EQ(engine::Prefs::GetInt("Barn_Region:1:Burger:"), 20);
    // The farm stays at its harvest stage, with the crop still to be cut, which is what lets the
    // worker resume later without sowing again.
    EXPECT_EQ(farm->CurrentWorkingType(), game::FarmWorkingType::Harvest);
    EXPECT_EQ(worker->State, game::AIStates::Idle);
    // Three more seconds show that the wait lasts and is not a passing state between two trips.
    RunFor(3.0, kStep);
    EXPECT_TRUE(farmer->IsStorageFullWaiting());
    EXPECT_FALSE(worker->_harvestTool->Object().ActiveSelf()) << "no harvest while the barn is full";

    // The avatar walks into the barn and sells the stock.
    game::PlayerData& data = game::PlayerData::Instance();
    // Starting from zero coins makes the balance afterwards equal to the sale alone: 20 burgers
    // for 200 coins, 10 each.
    data.SetCoinAmount(std::make_shared<Tamvira::FloatingPoint::ScientificFloat>(0.0f, 0));
    const float energy = world.Calories->Energy();
    // The same x offset as the barn's and one less in z, which puts the avatar inside the barn's
    // trigger.
    PlaceAvatarOn(4749, {-3.0f, 0.0f, 3.0f});
    Steps(2);
    EXPECT_TRUE(barn->IsPlayerInsideTrigger());
    EXPECT_NEAR(static_cast<double>(*data.CoinAmount()), 200.0, 1e-3);
    EXPECT_FLOAT_EQ(world.Calories->Energy(), energy + 80.0f);
    // The default of -1 tells a stored zero from a missing key: the sale must write 0, not delete
    // the record.
    EXPECT_EQ(engine::Prefs::GetInt("Barn_Region:1:Burger:", -1), 0);

    // With room again the worker harvests on at its next look, without leaving the farm.
    ASSERT_TRUE(RunUntil(0.6, [&] { return !farmer->IsStorageFullWaiting(); }));
    EXPECT_NE(dynamic_cast<game::FarmingState*>(worker->CurrentState()), nullptr);
    EXPECT_TRUE(worker->_harvestTool->Object().ActiveSelf());
    EXPECT_EQ(farm->CurrentWorkingType(), game::FarmWorkingType::Harvest);

    // The card opens once the bars have counted down.
    RunFor(1.2, kStep);
    EXPECT_EQ(world.Screens.InGame->OpenStorageWorkerRegion(), 1);
    EXPECT_TRUE(RunUntil(60.0, [&] { return BurgerStock() > 0; })) << "the next harvest reaches the barn";
}

TEST_F(WorkerSceneTest, AHiredDrinkWorkerPoursAndWatersAtTheStationAndCarriesTheDrinksToTheBarn) {
    // Has to come before the load, because the worker is expected to be active as soon as the
    // world is up.
    engine::Prefs::SetInt("Region_1:3", 1);
    LoadWorkerWorld();
    game::FarmerAIBehaviour* drinks = regions.Workers[1];
    ASSERT_TRUE(drinks->Object().ActiveSelf());
    EXPECT_EQ(drinks->TargetGridId, 4751);
    // The drink worker carries a different farmer component from the crop worker, so the fixture's
    // farmer is of no use here and the local one below hides it.
    EXPECT_EQ(drinks->Object().GetComponent<game::WorkerFarmerBehaviour>(), nullptr);
    auto* farmer = drinks->Object().GetComponent<game::WorkerEnergyFarmerBehaviour>();
    ASSERT_NE(farmer, nullptr);

    using E = game::EnergyWorkingType;
    // Reads the station's status afresh on each call, so it can be asked again after time has
    // moved on.
    const auto stage = [&] {
        return game::EnergyFarmBehaviour::GetEnergyWorkingType(station->CurrentStatus());
    };
    // An active powder tool is the sign that the worker has arrived and begun; the walk needs no
    // check of its own.
    ASSERT_TRUE(RunUntil(30.0, [&] { return drinks->_powderTool->Object().ActiveSelf(); }))
        << "it walks from the barn to the station and pours";
    EXPECT_TRUE(station->CurrentStatus()->IsRunning());
    ASSERT_TRUE(RunUntil(10.0, [&] { return drinks->_waterTool->Object().ActiveSelf(); }));
    EXPECT_EQ(stage(), E::Water);
    const int drinksPerCycle = station->CollectItemCount();
    // Stops at the first step with drinks in the barn, before a second cycle can add to them, so
    // the stock can be compared with one cycle's yield, capped at the capacity of 20.
    ASSERT_TRUE(RunUntil(60.0, [&] {
        return barn->GetBarnCollectAmount(WorkerCollectTypes::GatoradeCauldron) > 0;
    })) << "the cycle it watered goes to the barn";
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::GatoradeCauldron), std::min(drinksPerCycle, 20));
}

TEST_F(WorkerSceneTest, ARestartRestoresTheBarnFromItsRecord) {
    LoadWorkerWorld();
    // The upgrade comes first because 50 pizzas would not fit the initial capacity of 20; at level
    // 2 the barn holds 95.
    barn->UpgradeBarnWithAd();
    barn->CollectReward(WorkerCollectTypes::Pizza, 50);
    const int stock = barn->GetBarnCollectAmount(WorkerCollectTypes::Pizza);
    EXPECT_EQ(stock, 50);
    EXPECT_EQ(barn->GetCapacity(), 95);

    // From here barn is the newly built one, so its level, stock and bar can have come only from
    // the saved record.
    LoadWorkerWorld();
    EXPECT_EQ(barn->GetBarnLevel(), 2);
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Pizza), 50);
    engine::Ref<game::BarnUIElement> bar;
    ASSERT_TRUE(barn->_collectTypeElements.TryGetValue(WorkerCollectTypes::Pizza, bar));
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_EQ(bar->_text->GetText(), "50/95");
    // The 285 is three times the capacity of 95. Ten sacks times 50 / 285 is about 1.75, and one
    // sack shows, so the part-filled second one is not counted.
    EXPECT_EQ(barn->ShownSackCount(), 1) << "50 of 285 in ten sacks";
}

}  // namespace
