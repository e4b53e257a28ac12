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
