#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/world/buildings/BuildingTypes.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {
class WorkerController;
}

namespace content {

// Where a storage building's worker walks, from the building: the candy worker to one point and back, the
// meat worker along one of two routes and back.
struct StorageWorkerWays {
    engine::Vector3 Target{0.0f, 0.0f, -4.0f};
    std::vector<engine::Vector3> FirstRoute{{4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, -4.0f}};
    std::vector<engine::Vector3> SecondRoute{{-4.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, -4.0f}};
};

// A storage building: its capsule entry zone, the model the drop and wobble move, the upgrade particle and,
// for the energy centre, its close-up camera (switched off). The candy and meat storages also carry their
// worker's start point in front of the door and its target or routes.
engine::SceneObject& BuildStorageBuilding(engine::Transform& parent, engine::Vector3 localPosition,
                                          game::BuildingTypes type, const StorageWorkerWays& ways = {});

// Gives the shuttle workers' controller its two worker templates and the points and routes of the candy
// and meat storages that stand in the scene; a worker whose storage is not there gets no template and is
// never placed.
void BindStorageWorkers(game::WorkerController& controller);

}  // namespace content
