/*
 * Checks a farm worker's full round: patrolling its plot, working the bed with the right tool,
 * taking produce to the barn and coming back. The worker acts through its current state:
 * FarmingState patrols, GoToStorageState makes the barn trip, and IdleState waits while the barn
 * is full. The fixture supplies the region, the barn and a hand-built worker, which gets a farmer
 * component only in the tests about working the bed. Tests that use a farm add it before
 * InitializeGame, then read the agent's destination, the current state, the tools and the barn's
 * stock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/farms/WorkerFarmerBehaviour.h"
#include "game/core/finish/FinishController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/FarmingState.h"
#include "game/world/workers/GoToStorageState.h"
#include "game/world/workers/IdleState.h"
#include "tests/support/game/farms/FarmScene.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using game::AIStates;
using game::FarmerAIBehaviour;
using game::FarmingState;
using game::FarmWorkingType;
using game::SeedStatus;
using game::WorkerAIBehaviour;
using game::WorkerCollectTypes;

constexpr int kFarmPlot = 4750;  // at (500, 0, 470); its points stand one unit apart along x from there

// Region 2 (pig, cow, burger) with its barn ten units east of the farm plot, and a burger worker beside
// the farm, tools in hand (hidden), working plot 4750.
class WorkerAITest : public testsupport::game::FarmSceneTest {
  protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        engine::SceneObject& gridObject = engine::SceneObject::Create("GridController");
        // This controller stays inactive, and Farm enters the plots into its Grids by hand.
        gridObject.SetActive(false);
        grids = &gridObject.AddComponent<game::GridController>();
        region = &engine::SceneObject::Create("Region2").AddComponent<game::RegionalWorkerController>();
        // The same number is given to the barn and to each worker's RegionId, which ties the three
        // together.
        region->SetRegionId(2);
        region->SetWorkerTypes(
            {WorkerCollectTypes::Pig, WorkerCollectTypes::Cow, WorkerCollectTypes::Burger});
        barn = &testsupport::game::AddBarn(2, {510.0f, 0.0f, 470.0f});
    }

    // The farm's parent is its plot. The plot's GridBehaviour is registered under the plot number,
    // the same number a worker holds in TargetGridId.
    game::FarmBehaviour& Farm(int points, int plot = kFarmPlot) {
        game::FarmBehaviour& farm = AddFarm(plot, points);
        grids->Grids.Add(plot, farm.GetTransform().Parent()->Object().GetComponent<game::GridBehaviour>());
        return farm;
    }

    template <class Tool>
    Tool& HiddenTool(engine::SceneObject& worker, const char* name) {
        // The tool is a child of the worker and starts inactive; tests read its active flag to
        // tell whether the worker has the tool out.
        engine::SceneObject& object = engine::SceneObject::Create(name, &worker.GetTransform());
        object.SetActive(false);
        return object.AddComponent<Tool>();
    }

    // Builds an inactive worker, fills in its parts and activates it last, so nothing that runs on
    // activation finds a missing tool or agent. It starts at the plot's x and two units south of
    // the row of points at z 470. The worker does not move until a test calls Move.
    FarmerAIBehaviour& Worker(bool withFarmer = false, int plot = kFarmPlot) {
        engine::SceneObject& object = engine::SceneObject::Create("Worker");
        object.SetActive(false);
        // Kept for Record, which turns destinations into point indexes relative to the plot of the
        // latest worker.
        plotX = game::GridController::CalculateWorldPosition(plot).x;
        object.GetTransform().SetPosition({plotX, 0.0f, 468.0f});
        agent = &object.AddComponent<engine::NavMeshAgent>();
        auto& ai = object.AddComponent<FarmerAIBehaviour>();
        ai.navMeshAgent = agent;
        ai.RegionId = 2;
        ai.CollectType = WorkerCollectTypes::Burger;
        ai.TargetGridIds = {plot};
        ai.TargetGridId = plot;
        ai._seedTool = &HiddenTool<game::SeedTool>(object, "SeedTool");
        ai._waterTool = &HiddenTool<game::WaterTool>(object, "WaterTool");
        ai._harvestTool = &HiddenTool<game::HarvestTool>(object, "HarvestTool");
        sack = &engine::SceneObject::Create("Sack", &object.GetTransform());
        sack->SetActive(false);
        ai._sackObject = sack;
        badge = &engine::SceneObject::Create("Full", &object.GetTransform());
        badge->SetActive(false);
        ai._storageFullCanvas = badge;
        if (withFarmer) {
            // The farmer component and the worker's AI sit on the same object; this link lets
            // finished farm work change the AI's state.
            farmer = &object.AddComponent<game::WorkerFarmerBehaviour>();
            farmer->_farmerComponent = &ai;
        }
        object.SetActive(true);
        return ai;
    }

    // The patrol's destinations as they change, each as the index of the point along x.
    void Record(int frames, std::vector<int>& indexes, const std::function<bool()>& stop = {}) {
        // The stop condition is tested before each frame, and a destination is added only when it
        // differs from the last entry. With plotX 500, a destination at x 502 becomes 2. The list
        // is not cleared, so a later call continues the same sequence.
        for (int i = 0; i < frames && !(stop && stop()); ++i) {
            RunFrames(1, 0.02);
            const int index = static_cast<int>(std::lround(agent->Destination().x - plotX));
            if (indexes.empty() || indexes.back() != index) indexes.push_back(index);
        }
    }

    bool ToolShown(const engine::Ref<game::HarvestTool>& tool) const { return tool->Object().ActiveSelf(); }

    game::GridController* grids = nullptr;
    game::RegionalWorkerController* region = nullptr;
    game::BarnBuildingBehaviour* barn = nullptr;
    // Worker sets these pointers, so they refer to the latest worker built; farmer stays null
    // unless a test asks for it.
    engine::NavMeshAgent* agent = nullptr;
    engine::SceneObject* sack = nullptr;
    engine::SceneObject* badge = nullptr;
    game::WorkerFarmerBehaviour* farmer = nullptr;
    float plotX = 0.0f;
};

TEST_F(WorkerAITest, SpeedFollowsTheLevelBetweenTheInitialSpeedAndNine) {
    struct Row {
        const char* increase;
        int level;
        // The speed is 2 plus level times increase, held between 2 and 9: level 13 gives 2 + 6.5 =
        // 8.5, level 40 would give 22 and is held at 9, and -0.5 at level 3 would give 0.5 and is
        // raised to 2. An increase that is not a number leaves the initial speed.
        float speed;
    } rows[] = {{"0.5", 0, 2.0f},  {"0.5", 1, 2.5f},  {"0.5", 13, 8.5f}, {"0.5", 14, 9.0f},
                {"0.5", 40, 9.0f}, {"-0.5", 3, 2.0f}, {"NaN", 2, 2.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.increase) + " at " + std::to_string(row.level));
        SetRemote(engine::Json{{"workerUpgradeIncreaseAmount", row.increase}});
        EXPECT_FLOAT_EQ(WorkerAIBehaviour::SpeedAtLevel(row.level), row.speed);
    }
}

TEST_F(WorkerAITest, UpgradeGivesTheAgentTheLevelsSpeed) {
    FarmerAIBehaviour& ai = Worker();
    // Level 3 is expected to give 2 + 3 x 0.5 = 3.5 without a remote value set in this test. The
    // agent must receive the speed too, since it does the walking.
    ai.UpgradeWorker(3);
    EXPECT_FLOAT_EQ(ai.WorkerSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(agent->Speed(), 3.5f);
}

TEST_F(WorkerAITest, ThePatrolWalksToAndFroAlongTheFarmPath) {
    struct Row {
        int points;
        int plot;
        // Point indexes in visiting order. The patrol turns at the end points without repeating
        // them, so three points give 0, 1, 2, 1, 0, and a single point is visited once.
        std::vector<int> destinations;
    } rows[] = {{1, 4750, {0}}, {2, 4752, {0, 1, 0, 1, 0, 1}}, {3, 4754, {0, 1, 2, 1, 0, 1, 2}}};
    for (const Row& row : rows) Farm(row.points, row.plot);
    InitializeGame();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.points);
        FarmerAIBehaviour& ai = Worker(false, row.plot);
        ai.Move();
        auto* farming = dynamic_cast<FarmingState*>(ai.CurrentState());
        ASSERT_NE(farming, nullptr);
        EXPECT_EQ(ai.State, AIStates::RunningToTarget);
        std::vector<int> seen;
        // Records until one change past the expected list, or for 600 frames (12 s) if fewer come.
        // The surplus is cut off below, so the comparison covers just the expected start of the
        // patrol.
        Record(600, seen, [&] { return seen.size() >= row.destinations.size() + 1; });
        seen.resize(std::min(seen.size(), row.destinations.size()));
        EXPECT_EQ(seen, row.destinations);
        if (row.points == 1) {
            EXPECT_TRUE(farming->Forward()) << "the walk to the single point ends the patrol";
        }
    }
}

TEST_F(WorkerAITest, ARestartWhileWalkingBackTargetsTheFirstPointThenTurnsForward) {
    Farm(3);
    InitializeGame();
    FarmerAIBehaviour& ai = Worker();
    ai.Move();
    auto* farming = dynamic_cast<FarmingState*>(ai.CurrentState());
    std::vector<int> seen;
    Record(600, seen, [&] { return seen.size() == 4; });  // 0, 1, 2 and back towards 1
    ASSERT_EQ(seen, (std::vector<int>{0, 1, 2, 1}));
    // A few more frames put the worker on its way from point 2 to point 1, with neither reached,
    // when the patrol is restarted.
    RunFrames(5, 0.02);
    EXPECT_FALSE(farming->Forward());
    // An empty optional brings no replacement path and restarts the patrol on the farm's own
    // points. The worker is expected to head for point 0 next, although it was still walking to
    // point 1.
    farming->UpdateMovementPath(std::nullopt);
    EXPECT_GT(ai.GetTransform().Position().x, 501.2f) << "still short of point 1";
    // The entries added from here are 0 and then 1. The direction is checked at the sixth entry,
    // when the worker has reached point 0 and set off again.
    Record(600, seen, [&] { return seen.size() == 6; });
    EXPECT_TRUE(farming->Forward()) << "turned forward at the first point";
    Record(600, seen, [&] { return seen.size() == 7; });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
}

TEST_F(WorkerAITest, AStoredReplacementPathWaitsForAFarmPath) {
    FarmerAIBehaviour& ai = Worker();
    // With plot 0 the worker has no farm to take a path from.
    ai.TargetGridId = 0;
    ai.Move();
    auto* farming = dynamic_cast<FarmingState*>(ai.CurrentState());
    // The stored point lies at x 505 while the worker stands at x 500, so a patrol that used it
    // would show in the agent's destination.
    farming->UpdateMovementPath(std::vector<engine::Vector3>{{505.0f, 0.0f, 470.0f}});
    RunFrames(20, 0.02);
    EXPECT_FLOAT_EQ(agent->Destination().x, 500.0f) << "no patrol without a farm path";
}

TEST_F(WorkerAITest, TheBarnTripHandsTheHarvestInAndReturnsToFarming) {
    Farm(2);
    InitializeGame();
    FarmerAIBehaviour& ai = Worker();
    struct Row {
        int stockBefore;
        int carried;
        // An empty barn goes from 0 to 7; one holding 98 would reach 103 with 5 more and stops at
        // 100.
        int stockAfter;
    } rows[] = {{0, 7, 7}, {98, 5, 100}};  // a full barn takes the items and stays at its capacity
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stockBefore);
        barn->SaveBarnCollectAmounts(WorkerCollectTypes::Burger, row.stockBefore);
        // Move puts the worker into farming first, so the trip replaces a running patrol, as it
        // does after a harvest.
        ai.Move();
        ai.ChangeState(std::make_unique<game::GoToStorageState>(row.carried, ai));
        EXPECT_EQ(ai.State, AIStates::RunningToStorage);
        // The sack and the destination are checked two frames after the state change, while the
        // worker is still on its way to the barn at x 510.
        RunFrames(2, 0.02);
        EXPECT_TRUE(sack->ActiveSelf());
        EXPECT_FLOAT_EQ(agent->Destination().x, 510.0f);
        // Enough time for the walk of about ten units, the hand-in and the switch back to farming.
        RunFor(8.0, 0.02);
        EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Burger), row.stockAfter);
        EXPECT_FALSE(sack->ActiveSelf());
        EXPECT_NE(dynamic_cast<FarmingState*>(ai.CurrentState()), nullptr);
        EXPECT_EQ(ai.State, AIStates::RunningToTarget);
    }
}

TEST_F(WorkerAITest, ResetAndDestructionLeaveNoListenerBehind) {
    Farm(2);
    InitializeGame();
    // Counted after the farm and the game are set up, so any later difference comes from the
    // worker alone.
    const std::size_t resets = game::FinishController::Reset().Count();
    const std::size_t grids = game::GridController::GridOpened().Count();
    FarmerAIBehaviour& ai = Worker();
    ai.Move();
    EXPECT_EQ(game::FinishController::Reset().Count(), resets + 1);
    EXPECT_EQ(game::GridController::GridOpened().Count(), grids + 1);
    ai.Object().SetActive(false);
    ai.Object().SetActive(true);
    EXPECT_EQ(game::FinishController::Reset().Count(), resets + 1)
        << "one subscription however often enabled";

    sack->SetActive(true);
    // A reset hides the sack, clears the target plot and leaves the worker idle. It also ends the
    // worker's own subscription, so the count drops back while the object still exists.
    game::FinishController::Reset().Raise();
    EXPECT_FALSE(sack->ActiveSelf());
    EXPECT_EQ(ai.TargetGridId, 0);
    EXPECT_EQ(ai.State, AIStates::Idle);
    EXPECT_EQ(game::FinishController::Reset().Count(), resets);

    // Switching the worker off and on after a reset could subscribe it again; destroying it must
    // leave both counts where they began in either case.
    ai.Object().SetActive(false);
    ai.Object().SetActive(true);
    engine::SceneObject::Destroy(ai.Object());
    // One frame passes before the counts are read, so that a destruction put off to the end of the
    // frame is complete.
    RunFrames(1, 0.02);
    EXPECT_EQ(game::FinishController::Reset().Count(), resets);
    EXPECT_EQ(game::GridController::GridOpened().Count(), grids);
    // With the worker gone, a listener left behind would be called here on a destroyed object.
    game::FinishController::Reset().Raise();
}

// ---- the worker farmer

TEST_F(WorkerAITest, AHarvestWithAFullBarnParksTheWorkerUntilThereIsRoom) {
    game::FarmBehaviour& farm = Farm(3);
    InitializeGame();
    // Three grown plants and a farm made ready for harvest: the full barn is then the only thing
    // that holds the worker back.
    SetBed(farm, {SeedStatus::Plant, SeedStatus::Plant, SeedStatus::Plant});
    farm.ForceReady(FarmWorkingType::Harvest);
    FarmerAIBehaviour& ai = Worker(true);
    ai.Move();
    // Fills the barn to its capacity of 100 before the worker enters the farm, because entering is
    // when it chooses between working and waiting.
    barn->CollectReward(WorkerCollectTypes::Burger, 100);

    // The entry is reported directly, not by walking in. The worker must be idle with its badge
    // showing as soon as the call returns.
    farmer->FarmAreaEntered(&farm);
    EXPECT_NE(dynamic_cast<game::IdleState*>(ai.CurrentState()), nullptr);
    EXPECT_EQ(ai.State, AIStates::Idle);
    EXPECT_TRUE(badge->ActiveSelf());
    RunFor(2.0, 0.02);
    EXPECT_FALSE(ToolShown(ai._harvestTool)) << "no harvest while the barn is full";
    EXPECT_TRUE(farmer->IsStorageFullWaiting());

    barn->SellAllProducts();
    // The worker gets just over half a second to notice the room and go back to work.
    RunFor(0.52, 0.02);
    EXPECT_FALSE(farmer->IsStorageFullWaiting());
    EXPECT_NE(dynamic_cast<FarmingState*>(ai.CurrentState()), nullptr);
    EXPECT_TRUE(ToolShown(ai._harvestTool)) << "it takes the tool without leaving the farm";
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(WorkerAITest, ACompletedHarvestSendsTheWorkerToTheBarnOnlyWithProduce) {
    game::FarmBehaviour& farm = Farm(3);
    InitializeGame();
    FarmerAIBehaviour& ai = Worker(true);
    ai.Move();
    farmer->FarmAreaEntered(&farm);
    // The new bed is still to be sown, so entering brings out the seed tool.
    EXPECT_TRUE(ai._seedTool->Object().ActiveSelf());

    // Nothing of this harvest was the worker's: it takes the seed tool again a tenth of a second later.
    farm.ForceReady(FarmWorkingType::Sow);
    // The worker has gathered nothing, so completed work must not start a barn trip; it puts the
    // tool away and stays with the farm.
    farmer->OnFarmWorkCompleted(&farm);
    EXPECT_FALSE(ai._seedTool->Object().ActiveSelf());
    RunFor(0.12, 0.02);
    EXPECT_TRUE(ai._seedTool->Object().ActiveSelf());
    EXPECT_NE(dynamic_cast<FarmingState*>(ai.CurrentState()), nullptr);

    // Its own harvest counts its produce, which it carries to the barn once the group's harvest is done.
    SetBed(farm, {SeedStatus::Plant, SeedStatus::Plant, SeedStatus::Plant});
    // Harvests one point in this worker's name, so its produce counts for this worker. The second
    // that follows gives the produce time to be counted.
    farm.SeedPoints()[0]->Harvest(farmer, true, true);
    RunFor(1.0, 0.02);
    // The amount is not fixed, so the test asks for at least one and then compares the trip's load
    // and the barn's stock with this number.
    const int carried = farmer->CollectAmount();
    EXPECT_GE(carried, 1);
    farmer->OnFarmWorkCompleted(&farm);
    // The worker owns its state, so this pointer holds only until the next state change; the load
    // is read before time moves on.
    auto* trip = dynamic_cast<game::GoToStorageState*>(ai.CurrentState());
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->CollectSize(), carried);
    RunFor(8.0, 0.02);
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Burger), carried);
}

TEST_F(WorkerAITest, ThePatrolNarrowsToThePointsThatStillNeedTheStep) {
    game::FarmBehaviour& farm = Farm(3);
    InitializeGame();
    FarmerAIBehaviour& ai = Worker(true);
    ai.Move();
    // Point 0 is sown and points 1 and 2 are empty, so the path still to sow holds just x 501 and
    // x 502.
    SetBed(farm, {SeedStatus::Seed, SeedStatus::Empty, SeedStatus::Empty});
    farmer->FarmAreaEntered(&farm);
    std::optional<std::vector<engine::Vector3>> path = farmer->PointsToWork();
    ASSERT_TRUE(path);
    ASSERT_EQ(path->size(), 2u);
    EXPECT_FLOAT_EQ((*path)[0].x, 501.0f);
    // Gives the patrol time to take up the shorter path; on the full path the worker would start
    // from x 500.
    RunFor(1.1, 0.02);
    EXPECT_FLOAT_EQ(agent->Destination().x, 501.0f) << "heading for the first point still to sow";

    // With no point left to sow, the optional is empty, which stands for the whole bed and not for
    // a path without points.
    SetBed(farm, {SeedStatus::Seed, SeedStatus::Seed, SeedStatus::Seed});
    EXPECT_FALSE(farmer->PointsToWork()) << "every point sown: the whole bed again";
}

}  // namespace
