#pragma once

#include "engine/core/SceneObject.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/WorkerAIBehaviour.h"

namespace testsupport::game {

// A regional worker without work of its own: it counts the region's orders to start and to reset.
class RecordingWorkerAI : public ::game::WorkerAIBehaviour {
  public:
    int MoveCalls = 0;
    int ResetCalls = 0;

    void Move() override { ++MoveCalls; }
    void ResetWorker() override { ++ResetCalls; }
};

// The barn of a region that is already in the scene: set up before it wakes, so that it finds its
// region's controller and becomes the region's barn; its own object is its workers' start point.
inline ::game::BarnBuildingBehaviour& AddBarn(int regionId, engine::Vector3 position = {}) {
    engine::SceneObject& object = engine::SceneObject::Create("Barn");
    object.SetActive(false);
    object.GetTransform().SetPosition(position);
    auto& barn = object.AddComponent<::game::BarnBuildingBehaviour>();
    barn._regionId = regionId;
    barn.AIStartTransform = &object.GetTransform();
    object.SetActive(true);
    return barn;
}

}  // namespace testsupport::game

#include <string>

#include "engine/core/Object.h"
#include "game/core/workers/IShuttleWorker.h"

namespace testsupport::game {

// An older shuttle worker that records its orders.
class RecordingShuttleWorker : public ::game::IShuttleWorker {
  public:
    engine::Ref<engine::Transform> Initial;
    std::vector<std::string> Calls;
    std::vector<int> Settings;

    engine::Transform* InitialPoint() override { return Initial.Get(); }
    void Move(engine::Transform& start, engine::Transform& target) override {
        Calls.push_back("Move " + start.Object().Name() + " " + target.Object().Name());
    }
    void MoveMultipleTarget(engine::Transform& start, const Path& one, const Path& two) override {
        Calls.push_back("MoveMultipleTarget " + start.Object().Name() + " " + std::to_string(one.size()) +
                        " " + std::to_string(two.size()));
    }
    void SetWorkerSettings(int workerName) override { Settings.push_back(workerName); }
};

}  // namespace testsupport::game
