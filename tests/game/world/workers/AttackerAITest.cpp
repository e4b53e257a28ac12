#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/world/PenObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshAgent.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/activities/pens/WorkerAnimalFarmerBehaviour.h"
#include "game/core/finish/FinishController.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/AttackerAIBehaviour.h"
#include "tests/support/game/activities/PenFixture.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using engine::Vector3;
using game::AIStates;
using game::AnimalFarmWorkingType;
using game::AttackerAIBehaviour;
using game::WorkerCollectTypes;

// A pen of four troughs on plot 305 at (50, 0, 30), its troughs along x at z 33; region 2's barn 12 units
// south of the pen (or north, for a worker coming from beyond it) and the shipped attacker worker of
// region 2, sent out from the barn.
class AttackerAITest : public testsupport::game::PenTest {
  protected:
    void SetUp() override {
        PenTest::SetUp();
        engine::SceneObject& gridObject = engine::SceneObject::Create("GridController");
        gridObject.SetActive(false);
        grids = &gridObject.AddComponent<game::GridController>();
        region = &engine::SceneObject::Create("Region2").AddComponent<game::RegionalWorkerController>();
        region->SetRegionId(2);
        region->SetWorkerTypes({WorkerCollectTypes::Pig, WorkerCollectTypes::Cow});
    }

    AttackerAIBehaviour& SendWorker(float barnZ = 18.0f) {
        BuildPen(4);
        grids->Grids.Add(305, plot);
        barn = &testsupport::game::AddBarn(2, {50.0f, 0.0f, barnZ});
        worker = &content::BuildAttackerWorker(*region, 2, WorkerCollectTypes::Pig, {305});
        worker->TargetGridId = 305;
        worker->GetTransform().SetPosition({50.0f, 1.46f, barnZ});
        worker->Object().SetActive(true);
        worker->UpgradeWorker(1);
        worker->Move();
        return *worker;
    }
    engine::NavMeshAgent& Agent() const { return *worker->navMeshAgent; }
    game::WorkerAnimalFarmerBehaviour& Farmer() const { return *worker->_animalFarmerBehaviour; }
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (double t = 0.0; t < seconds; t += kStep) {
            if (condition()) return true;
            Steps(1);
        }
        return condition();
    }
    bool Sack() const { return worker->_sackObject->ActiveSelf(); }
    bool Badge() const { return worker->_storageFullCanvas->ActiveSelf(); }
    int Stock() const { return barn->GetBarnCollectAmount(WorkerCollectTypes::Pig); }
    void FillBarn() { barn->CollectReward(WorkerCollectTypes::Pig, barn->GetCapacity()); }
    // Food bursts in the scene besides the fixture's own stand-in particle.
    static int Bursts() {
        return static_cast<int>(engine::SceneObject::FindGameObjectsWithTag("FoodParticle").size()) - 1;
    }

    game::GridController* grids = nullptr;
    game::RegionalWorkerController* region = nullptr;
    game::BarnBuildingBehaviour* barn = nullptr;
    AttackerAIBehaviour* worker = nullptr;
};

TEST_F(AttackerAITest, FeedsThePenChasesTheFedAnimalsAndCarriesTheirMeatToTheBarn) {
    AttackerAIBehaviour& ai = SendWorker();
    EXPECT_EQ(ai.State, AIStates::RunningToTarget);
    EXPECT_EQ(ai.TargetPosition(), (Vector3{50.0f, 1.46f, 30.0f}));
    Steps(5);  // 0.1 s: the destination is given only after 0.15 s
    EXPECT_EQ(Agent().Destination(), (Vector3{50.0f, 1.46f, 18.0f}));
    Steps(3);
    EXPECT_EQ(Agent().Destination(), ai.TargetPosition());

    // At the pen: the job is feeding, the bucket comes out, the first trough is the destination.
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::FeedingAnimals; }, 10.0));
    EXPECT_EQ(Farmer().CurrentWorkingType(), AnimalFarmWorkingType::Feeding);
    EXPECT_FLOAT_EQ(Agent().Speed(), ai._feedingSpeed);
    EXPECT_FLOAT_EQ(Agent().Destination().x, Trough(0).GetTransform().Position().x);
    EXPECT_FALSE(ai.IsFeedParticleLoopRunning());

    // Its arms throw food at each swing as it walks along the row; once the four troughs are full the
    // pass ends.
    ASSERT_TRUE(StepUntil([&] { return ai.IsFeedParticleLoopRunning(); }, 1.1));
    ASSERT_TRUE(StepUntil([&] { return pen->FilledFeedingTroughCount() == 4; }, 10.0));
    EXPECT_EQ(ai.State, AIStates::FeedingAnimals);
    ASSERT_TRUE(StepUntil([&] { return Farmer().CurrentWorkingType() == AnimalFarmWorkingType::None; }, 0.2));
    EXPECT_FALSE(ai.IsFeedParticleLoopRunning());
    EXPECT_FLOAT_EQ(Agent().Speed(), ai.WorkerSpeed());
    EXPECT_EQ(Agent().Destination(), ai.TargetPosition());
    EXPECT_EQ(pen->SuggestedWorkingType, AnimalFarmWorkingType::Harvest);

    // Five seconds later it selects again: the animals have eaten, so it chases them with the stick.
    RunFor(4.8, kStep);
    EXPECT_EQ(ai.State, AIStates::FeedingAnimals);
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::ChasingAnimal; }, 0.4));
    EXPECT_EQ(pen->HarvestableAnimalCount(), 4);
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::RunningToStorage; }, 60.0));
    EXPECT_EQ(pen->HarvestableAnimalCount(), 0);
    EXPECT_EQ(ai.GatheredAmount(), 4);
    EXPECT_TRUE(ai.RewardCollectable());
    EXPECT_TRUE(Sack());
    EXPECT_FALSE(ai._collider->Enabled());
    EXPECT_EQ(Farmer().CurrentWorkingType(), AnimalFarmWorkingType::None);

    // At the barn: four pig items, and back to the pen.
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::RunningToTarget; }, 20.0));
    EXPECT_EQ(Stock(), 4);
    EXPECT_FALSE(Sack());
    EXPECT_EQ(ai.GatheredAmount(), 0);
}

TEST_F(AttackerAITest, VisitingOrderFollowsTheSideTheWorkerCameFrom) {
    struct Row {
        float barnZ;
        std::vector<int> order;
    } rows[] = {{18.0f, {0, 1, 2, 3}}, {42.0f, {3, 2, 1, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.barnZ);
        AttackerAIBehaviour& ai = SendWorker(row.barnZ);
        ASSERT_TRUE(StepUntil([&] { return ai.Farm() != nullptr; }, 10.0));
        ASSERT_EQ(ai.FeedingTroughs().size(), 4u);
        ASSERT_EQ(ai.Animals().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ai.FeedingTroughs()[i].Get(), &Trough(row.order[i])) << i;
            EXPECT_EQ(ai.Animals()[i].Get(), &Animal(row.order[i])) << i;
        }
        engine::SceneObject::Destroy(plot->Object());
        engine::SceneObject::Destroy(barn->Object());
        engine::SceneObject::Destroy(ai.Object());
        grids->Grids.Clear();
        region->Workers().Clear();
        Steps(2);
    }
}

// A chase with nothing ready gathers nothing: the worker still walks to the barn, but empty-handed.
TEST_F(AttackerAITest, ChaseWithoutAFedAnimalHandsInNothing) {
    AttackerAIBehaviour& ai = SendWorker();
    pen->SuggestedWorkingType = AnimalFarmWorkingType::Harvest;
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::RunningToStorage; }, 10.0));
    EXPECT_FALSE(ai.RewardCollectable());
    EXPECT_FALSE(Sack());
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::RunningToTarget; }, 20.0));
    EXPECT_EQ(Stock(), 0);
}

// Only the worker's own harvest counts: the avatar's hits in the same pen are the avatar's meat.
TEST_F(AttackerAITest, HarvestsOfAnotherFarmerAreNotCarried) {
    AttackerAIBehaviour& ai = SendWorker();
    FillTroughs();
    RunFor(3.0, kStep);
    ASSERT_EQ(pen->HarvestableAnimalCount(), 4);
    testsupport::game::TestAnimalFarmer& avatar = AddFarmer(AnimalFarmWorkingType::Harvest, true);
    Animal(2).OnHit(avatar.Stick());
    EXPECT_EQ(ai.GatheredAmount(), 0);
    Animal(1).OnHit(*ai._collider);  // the worker's stick is not out: no harvest
    EXPECT_EQ(ai.GatheredAmount(), 0);
    Farmer().ActivateTool(AnimalFarmWorkingType::Harvest, false);
    Animal(1).OnHit(*ai._collider);
    EXPECT_EQ(ai.GatheredAmount(), 1);
}

TEST_F(AttackerAITest, FullBarnKeepsTheWorkerIdleAtThePenUntilThereIsRoom) {
    AttackerAIBehaviour& ai = SendWorker();
    FillTroughs();
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::ChasingAnimal; }, 15.0));
    FillBarn();
    ASSERT_TRUE(StepUntil([&] { return ai.State != AIStates::ChasingAnimal; }, 60.0));
    ASSERT_EQ(ai.State, AIStates::Idle);
    EXPECT_EQ(ai.TargetAnimalAmount(), AttackerAIBehaviour::TargetCount);
    EXPECT_FALSE(Sack());
    Steps(1);
    EXPECT_TRUE(Badge());
    // Once the pen asks for food again, the worker feeds rather than stand.
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::FeedingAnimals; }, 2.0));
    EXPECT_EQ(pen->SuggestedWorkingType, AnimalFarmWorkingType::Feeding);
    Steps(1);
    EXPECT_FALSE(Badge());

    // Room in the barn once the pass is over: the worker walks there without handing in, and back.
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::Idle; }, 10.0));
    barn->SaveBarnCollectAmounts(WorkerCollectTypes::Pig, 0);
    Steps(1);
    EXPECT_EQ(ai.State, AIStates::RunningToStorage);
    EXPECT_FALSE(ai.RewardCollectable());
    ASSERT_TRUE(StepUntil([&] { return ai.State == AIStates::RunningToTarget; }, 20.0));
    EXPECT_EQ(Stock(), 0);
}

TEST_F(AttackerAITest, ResetStopsTheParticleLoopAndTheDelayedActions) {
    AttackerAIBehaviour& ai = SendWorker();
    ASSERT_TRUE(StepUntil([&] { return ai.IsFeedParticleLoopRunning(); }, 12.0));
    const std::string key = ai.FeedParticleRoutineKey();
    game::FinishController::Reset().Raise();
    EXPECT_FALSE(ZantraCoroutine::CoroutineController::IsCoroutineRunning(key));
    EXPECT_EQ(ai.State, AIStates::Idle);
    EXPECT_EQ(ai.TargetGridId, 0);
    EXPECT_EQ(ai.TargetPosition(), Vector3::Zero());
    EXPECT_EQ(Farmer().CurrentWorkingType(), AnimalFarmWorkingType::None);
    const Vector3 destination = Agent().Destination();
    RunFor(2.0, 0.1);  // the last burst dies out
    int bursts = 0;
    for (int i = 0; i < 650; ++i) {
        RunFrames(1, 0.1);
        bursts += Bursts();
    }
    EXPECT_EQ(bursts, 0);
    EXPECT_EQ(ai.State, AIStates::Idle);
    EXPECT_EQ(Agent().Destination(), destination);
}

}  // namespace
