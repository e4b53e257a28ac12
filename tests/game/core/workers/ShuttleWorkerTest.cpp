#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "tests/support/game/GameCoreFixture.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using game::PlayerData;
using game::UpgradeTypes;
using game::WorkerController;
using game::WorkerStorageController;
using testsupport::game::RecordingShuttleWorker;

class ShuttleWorkerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController();
        storage = &engine::SceneObject::Create("Storage").AddComponent<WorkerStorageController>();
        engine::SceneObject& parent = engine::SceneObject::Create("Workers");
        controller = &engine::SceneObject::Create("WorkerController", &parent.GetTransform())
                          .AddComponent<WorkerController>();
        initial = &engine::SceneObject::Create("Initial").GetTransform();
        initial->SetPosition({3.0f, 0.0f, 4.0f});
        engine::Transform* init = initial;
        auto builder = [init](engine::SceneObject& root) {
            root.AddComponent<RecordingShuttleWorker>().Initial = engine::Ref<engine::Transform>(init);
        };
        controller->Worker1Template = engine::Template("Worker1", builder);
        controller->Worker2Template = engine::Template("Worker2", builder);
        controller->Worker1InitPos =
            engine::Ref<engine::Transform>(&engine::SceneObject::Create("Init1").GetTransform());
        controller->Worker1TargetPos =
            engine::Ref<engine::Transform>(&engine::SceneObject::Create("Target1").GetTransform());
        controller->Worker2InitPos =
            engine::Ref<engine::Transform>(&engine::SceneObject::Create("Init2").GetTransform());
        controller->Worker2TargetsOne = {engine::Ref<engine::Transform>(initial)};
    }
    static RecordingShuttleWorker* AsRecording(game::IShuttleWorker* w) {
        return dynamic_cast<RecordingShuttleWorker*>(w);
    }

    WorkerStorageController* storage = nullptr;
    WorkerController* controller = nullptr;
    engine::Transform* initial = nullptr;
};

TEST_F(ShuttleWorkerTest, OnlySavedWorkersArePlacedAtTheirInitialPointAndSentOut) {
    PlayerData::Instance().SetWorker1Level(1);
    controller->Initialize();
    RecordingShuttleWorker* worker1 = AsRecording(controller->Worker1());
    ASSERT_NE(worker1, nullptr);
    EXPECT_EQ(controller->Worker2(), nullptr);
    EXPECT_EQ(worker1->Calls, (std::vector<std::string>{"Move Init1 Target1"}));
    EXPECT_FLOAT_EQ(worker1->GetTransform().Position().x, 3.0f);
    EXPECT_EQ(worker1->GetTransform().Parent(), controller->GetTransform().Parent());
}

TEST_F(ShuttleWorkerTest, AnUpgradeOpensAMissingWorkerOrRefreshesAPlacedOne) {
    PlayerData::Instance().SetMeatStorageLevel(1);
    storage->Initialize();
    controller->Initialize();
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::Worker2);
    RecordingShuttleWorker* worker2 = AsRecording(controller->Worker2());
    ASSERT_NE(worker2, nullptr);
    EXPECT_EQ(worker2->Calls, (std::vector<std::string>{"MoveMultipleTarget Init2 1 0"}));
    EXPECT_EQ(PlayerData::Instance().MeatStorageLevel(), 2);
    EXPECT_EQ(storage->MeatStorageLevel, 2);

    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::Worker2);
    EXPECT_EQ(worker2->Settings, (std::vector<int>{2}));
    EXPECT_EQ(PlayerData::Instance().MeatStorageLevel(), 2);

    // Capacity upgrades are not the shuttle workers' business.
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::CalorieStorage);
    EXPECT_EQ(controller->Worker1(), nullptr);

    controller->Object().SetActive(false);
    WorkerStorageController::WorkerStorageUpgradeDone().Raise(UpgradeTypes::Worker1);
    EXPECT_EQ(controller->Worker1(), nullptr);
}

}  // namespace
