/*
 * Checks the two workers that shuttle between a start point and their targets and fill the candy
 * and meat storages. The controller creates a worker from its template if a level is saved or an
 * upgrade event asks for it, then gives it its start point and destination. Each return adds a
 * load until the storage is full; the worker then stops, and selling sets it moving again.
 * PlayerData holds the levels and stored amounts, and the storage levels have to be set before the
 * storage is initialised.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/world/workers/WorkerBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::PlayerData;
using game::UpgradeTypes;
using game::WorkerBehaviour;
using game::WorkerController;
using game::WorkerStorageController;

// Short frames keep the walking worker's arrivals close to their computed times.
constexpr double kStep = 0.02;

// The candy worker walks from (0, 0, 0) to (10, 0, 0) and back; the meat worker from (0, 0, 20) along the
// way point (10, 0, 20). Storages start at level 1, holding 3.
class ShuttleWorkerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController();
        storage = &engine::SceneObject::Create("Storage").AddComponent<WorkerStorageController>();
        PlayerData::Instance().SetSweetStorageLevel(1);
        PlayerData::Instance().SetMeatStorageLevel(1);
        // Comes after the two levels are set, because the storage takes its levels from PlayerData
        // when it is initialised.
        storage->Initialize();
        engine::SceneObject& parent = engine::SceneObject::Create("Workers");
        // The controller gets a parent of its own, since the workers it creates become its
        // siblings and not its children.
        controller = &engine::SceneObject::Create("WorkerController", &parent.GetTransform())
                          .AddComponent<WorkerController>();
        controller->Worker1Template = Template("Worker1", 1, true);
        controller->Worker2Template = Template("Worker2", 2, false);
        controller->Worker1InitPos = &Point("Init1", {0.0f, 0.0f, 0.0f});
        controller->Worker1TargetPos = &Point("Target1", {10.0f, 0.0f, 0.0f});
        controller->Worker2InitPos = &Point("Init2", {0.0f, 0.0f, 20.0f});
        controller->Worker2TargetsOne = {engine::Ref<engine::Transform>(&Point("Way", {10.0f, 0.0f, 20.0f}))};
        controller->Worker2TargetsTwo = controller->Worker2TargetsOne;
    }
    static engine::Transform& Point(const char* name, engine::Vector3 at) {
        engine::Transform& t = engine::SceneObject::Create(name).GetTransform();
        t.SetPosition(at);
        return t;
    }
    static engine::Template Template(const char* name, int id, bool onePoint) {
        return engine::Template(name, [id, onePoint](engine::SceneObject& root) {
            // The agent is added first, so it is already on the object when the worker behaviour
            // is added.
            root.AddComponent<engine::NavMeshAgent>();
            auto& worker = root.AddComponent<WorkerBehaviour>();
            worker._id = id;
            worker._isOnePointTarget = onePoint;
            // A start point that neither worker uses. A test that finds the right point later
            // knows that the controller has replaced the template's value.
            worker.InitialPoint = {3.0f, 0.0f, 4.0f};
            engine::SceneObject& text = engine::SceneObject::Create("Full", &root.GetTransform());
            text.SetActive(false);
            worker._storageFullText = &text;
        });
    }

    WorkerStorageController* storage = nullptr;
    WorkerController* controller = nullptr;
};

TEST_F(ShuttleWorkerTest, OnlySavedWorkersArePlacedAndSentOut) {
    // Worker 2 has no saved level, so Initialize must leave it out.
    PlayerData::Instance().SetWorker1Level(5);
    controller->Initialize();
    WorkerBehaviour* worker1 = controller->Worker1();
    ASSERT_NE(worker1, nullptr);
    EXPECT_EQ(controller->Worker2(), nullptr);
    EXPECT_EQ(worker1->GetTransform().Parent(), controller->GetTransform().Parent());
    EXPECT_EQ(worker1->InitialPoint, engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(worker1->Object().GetComponent<engine::NavMeshAgent>()->Destination().x, 10.0f);
    EXPECT_FLOAT_EQ(worker1->WorkerSpeed, 4.0f);
}

TEST_F(ShuttleWorkerTest, SpeedFollowsTheWorkersOwnLevelWithinItsBounds) {
    // The speed is 3.5 plus 0.1 per level, held between 3.5 and 6. Level 5 gives 4.0 and level 25
    // reaches 6.0; level 40 would give 7.5 and level -3 would give 3.2, so both are clamped.
    const std::pair<int, float> rows[] = {{0, 3.5f}, {5, 4.0f}, {25, 6.0f}, {40, 6.0f}, {-3, 3.5f}};
    for (const auto& [level, speed] : rows) {
        SCOPED_TRACE(level);
        EXPECT_FLOAT_EQ(WorkerBehaviour::SpeedAtLevel(level), speed);
    }
}

TEST_F(ShuttleWorkerTest, EachReturnButTheFirstAddsOneLoadAndAFullStorageStopsTheWorker) {
    PlayerData& data = PlayerData::Instance();
    data.SetWorker1Level(1);
    controller->Initialize();
    WorkerBehaviour* worker = controller->Worker1();
    auto* agent = worker->Object().GetComponent<engine::NavMeshAgent>();
    // The start itself is a first arrival at the start point: nothing is added.
    RunFrames(2, kStep);
    EXPECT_FLOAT_EQ(data.StoredCandyAmount(), 0.0f);
    // At level 1 the speed is 3.6, so the round trip of 20 units takes about 5.6 s. These 7 s hold
    // one return; the second comes at about 11 s, within the next 6 s.
    RunFor(7.0, kStep);
    EXPECT_FLOAT_EQ(data.StoredCandyAmount(), 2.0f) << "one load of the worker capacity at level 1";
    EXPECT_FALSE(worker->IsStorageFull());
    RunFor(6.0, kStep);
    // The second load of 2 would make 4, but the storage holds 3, so the excess is lost and the
    // worker is marked as full.
    EXPECT_FLOAT_EQ(data.StoredCandyAmount(), 3.0f) << "clamped to the storage's capacity";
    EXPECT_TRUE(worker->IsStorageFull());
    EXPECT_TRUE(worker->_storageFullText->ActiveSelf());
    // The worker is halted by setting the agent's speed to 0, so its destination need not be set
    // anew when the sale restores the speed.
    EXPECT_FLOAT_EQ(agent->Speed(), 0.0f);

    storage->SellAllCandies();
    EXPECT_FALSE(worker->IsStorageFull());
    EXPECT_FLOAT_EQ(agent->Speed(), worker->WorkerSpeed);
}

TEST_F(ShuttleWorkerTest, AnUpgradeOpensAMissingWorkerOrRefreshesAPlacedOne) {
    controller->Initialize();
    // Worker 2 has no saved level and was not created by Initialize, so the event has to create
    // it. Doing so also raises the meat storage from level 1 to 2.
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::Worker2);
    WorkerBehaviour* worker2 = controller->Worker2();
    ASSERT_NE(worker2, nullptr);
    EXPECT_EQ(worker2->InitialPoint, engine::Vector3(0.0f, 0.0f, 20.0f));
    EXPECT_FLOAT_EQ(worker2->Object().GetComponent<engine::NavMeshAgent>()->Destination().x, 10.0f);
    EXPECT_EQ(PlayerData::Instance().MeatStorageLevel(), 2);
    EXPECT_EQ(storage->MeatStorageLevel, 2);

    PlayerData::Instance().SetWorker2Level(10);
    // The worker exists now, so the same event just refreshes it: level 10 gives 3.5 + 1.0 = 4.5,
    // and the storage level is not raised a second time.
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::Worker2);
    EXPECT_FLOAT_EQ(worker2->WorkerSpeed, 4.5f);
    EXPECT_EQ(PlayerData::Instance().MeatStorageLevel(), 2);

    // Capacity upgrades are not the shuttle workers' business.
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::CalorieStorage);
    EXPECT_EQ(controller->Worker1(), nullptr);

    // A disabled controller no longer listens to the static event, so the upgrade below creates
    // nothing.
    controller->Object().SetActive(false);
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::Worker1);
    EXPECT_EQ(controller->Worker1(), nullptr);
}

}  // namespace
