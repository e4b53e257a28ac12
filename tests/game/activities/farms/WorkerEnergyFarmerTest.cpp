/*
 * Runs an automatic worker at an energy-drink station and checks when it starts a stage, when it
 * carries drinks to the barn, and how it waits or disappears without leaving work behind. Entering
 * the farm area begins a delayed start, and the tool's visibility and the station's running status
 * show whether that start took place. After a full cycle, or when the barn has no room, the
 * worker's state changes instead of a new stage beginning. The fixture builds region, barn and
 * station first, then initializes the game and adds the worker.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/farms/WorkerEnergyFarmerBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/FarmingState.h"
#include "game/world/workers/GoToStorageState.h"
#include "game/world/workers/IdleState.h"
#include "tests/support/game/farms/EnergyFarmScene.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using namespace game;
using E = EnergyWorkingType;

// Region 2 with its barn east of the station and a drink worker of that region.
class WorkerEnergyFarmerTest : public testsupport::game::EnergyFarmSceneTest {
  protected:
    void SetUp() override {
        EnergyFarmSceneTest::SetUp();
        engine::SceneObject& gridObject = engine::SceneObject::Create("GridController");
        gridObject.SetActive(false);
        gridObject.AddComponent<GridController>();
        auto& region = engine::SceneObject::Create("Region2").AddComponent<RegionalWorkerController>();
        // The region number 2 and the drink type must agree with those given to the worker below,
        // and the barn carries the same region number.
        region.SetRegionId(2);
        region.SetWorkerTypes({WorkerCollectTypes::GatoradeCauldron});
        barn = &testsupport::game::AddBarn(2, {510.0f, 0.0f, 470.0f});
        farm = &AddEnergyFarm(4750);
        InitializeGame();
        engine::SceneObject& object = engine::SceneObject::Create("Worker");
        // The worker stays inactive until its agent, tools and farmer component are connected, so
        // nothing on it starts with a missing reference.
        object.SetActive(false);
        object.AddComponent<engine::NavMeshAgent>();
        ai = &object.AddComponent<FarmerAIBehaviour>();
        ai->navMeshAgent = object.GetComponent<engine::NavMeshAgent>();
        ai->RegionId = 2;
        ai->CollectType = WorkerCollectTypes::GatoradeCauldron;
        ai->_powderTool = &Hidden<SeedTool>(object, "PowderTool");
        ai->_waterTool = &Hidden<WaterTool>(object, "WaterTool");
        ai->_storageFullCanvas = &engine::SceneObject::Create("Full", &object.GetTransform());
        farmer = &object.AddComponent<WorkerEnergyFarmerBehaviour>();
        farmer->_farmerComponent = ai;
        object.SetActive(true);
    }
    template <class Tool>
    static Tool& Hidden(engine::SceneObject& worker, const char* name) {
        engine::SceneObject& object = engine::SceneObject::Create(name, &worker.GetTransform());
        // Deactivated before the tool is added, so the tool starts out hidden and a later active
        // state means the worker took it out.
        object.SetActive(false);
        return object.AddComponent<Tool>();
    }
    E Stage() const { return EnergyFarmBehaviour::GetEnergyWorkingType(farm->CurrentStatus()); }
    bool PowderShown() const { return ai->_powderTool->Object().ActiveSelf(); }

    BarnBuildingBehaviour* barn = nullptr;
    EnergyFarmBehaviour* farm = nullptr;
    FarmerAIBehaviour* ai = nullptr;
    WorkerEnergyFarmerBehaviour* farmer = nullptr;
};

TEST_F(WorkerEnergyFarmerTest, TheWorkerStartsEachStage0Point3sAfterItIsDueUnlessItLeftMeanwhile) {
    struct Row {
        double leaveAfter;  // < 0: stays
        bool started;
    };
    // The row that leaves comes first, because the row that stays sets the station running for the
    // rest of the test. In that row 0.25 s is still too early, and 0.25 + 0.1 = 0.35 s is past the
    // 0.3 s delay.
    for (const Row& row : std::vector<Row>{{0.1, false}, {-1.0, true}}) {
        SCOPED_TRACE(row.leaveAfter);
        farm->EnterFarmArea(farmer);
        RunFor(row.leaveAfter < 0 ? 0.25 : row.leaveAfter);
        EXPECT_FALSE(PowderShown());
        if (row.leaveAfter >= 0) farm->ExitFarmArea(farmer);
        RunFor(0.1);
        EXPECT_EQ(PowderShown(), row.started);
        EXPECT_EQ(farm->CurrentStatus()->IsRunning(), row.started);
        // False for two reasons: leaving cancelled the start, whose delay would still be counting
        // at 0.2 s, and staying let it fire.
        EXPECT_FALSE(farmer->IsPrepareToolPending());
    }
    // Water follows by itself too, and the cycle's drinks go to the barn at the next Powder.
    ASSERT_TRUE(RunUntil(*farm, E::Water));
    // Just past the 0.3 s delay, counted from the moment the station reaches Water.
    RunFor(0.34);
    EXPECT_TRUE(ai->_waterTool->Object().ActiveSelf());
    ASSERT_TRUE(RunUntil(*farm, E::Powder));
    // The cast gives null for any other state, so the assertion below also checks which state the
    // worker is in.
    auto* trip = dynamic_cast<GoToStorageState*>(ai->CurrentState());
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->CollectSize(), 16);
    // Also longer than the start delay, so a worker that had stayed at the station would be
    // pouring by now.
    RunFor(0.4);
    EXPECT_FALSE(PowderShown()) << "the worker carries the drinks instead of pouring";
}

TEST_F(WorkerEnergyFarmerTest, AFullBarnParksTheWorkerAtTheWaitingPointUntilThereIsRoom) {
    barn->CollectReward(WorkerCollectTypes::GatoradeCauldron, 100000);
    // Guards the setup: if the barn still had room, the worker would farm as usual and the rest
    // would prove nothing.
    ASSERT_TRUE(ai->CheckStorageFull());
    farm->EnterFarmArea(farmer);
    auto* idle = dynamic_cast<IdleState*>(ai->CurrentState());
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(farmer->IsStorageFullWaiting());
    // Far longer than the 0.3 s delay, so the station stands still because the worker is waiting,
    // not because its start is yet to come.
    RunFor(2.0);
    EXPECT_FALSE(farm->CurrentStatus()->IsRunning());
    barn->SellAllProducts();
    // Nobody calls the worker back; within this time after the sale it must find the room and
    // return to farming by itself.
    RunFor(0.52);
    EXPECT_FALSE(farmer->IsStorageFullWaiting());
    EXPECT_NE(dynamic_cast<FarmingState*>(ai->CurrentState()), nullptr);
}

TEST_F(WorkerEnergyFarmerTest, AGoneWorkerLeavesNoDelayedStartAndFreesTheStation) {
    farm->EnterFarmArea(farmer);
    // Read while the farmer exists, since the check for its routine comes after its destruction.
    const std::string key = farmer->RoutineID();
    ASSERT_TRUE(ZantraCoroutine::CoroutineController::IsCoroutineRunning(key));
    engine::SceneObject::Destroy(farmer->Object());
    // One frame carries out the destruction. At 0.02 s it is much shorter than the start delay, so
    // the routine is gone because it was stopped, not because it finished.
    RunFrames(1, 0.02);
    EXPECT_FALSE(ZantraCoroutine::CoroutineController::IsCoroutineRunning(key));
    EXPECT_EQ(farm->CurrentFarmer(), nullptr);
    // No handler may remain, or the station's next status change would call into a destroyed
    // worker.
    EXPECT_EQ(farm->EnergyStatusChanged().Count(), 0u);
    // Runs past the moment the delayed start was due; a leftover would act on the destroyed worker
    // here.
    RunFor(1.0);
}

}  // namespace
