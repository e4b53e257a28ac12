/*
 * Puts up the storage buildings and hands their walking workers to the shuttle controller, in two
 * separate steps. BuildStorageBuilding leaves the worker's places as child transforms under fixed
 * names; BindStorageWorkers later searches the scene for the finished buildings and reads those
 * children back by the same names. The names are the only link between the steps, so the buildings
 * must stand before the binding runs.
 */
#include "content/world/StorageBuildings.h"

#include <string>

#include "content/animation/WorkerAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/core/workers/WorkerController.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "game/world/workers/WorkerBehaviour.h"

namespace content {

namespace {

using engine::Vector3;
using game::BuildingTypes;

constexpr const char* kWorkerStart = "WorkerStart";
constexpr const char* kWorkerTarget = "WorkerTarget";
constexpr const char* kFirstRoute = "FirstRoute";
constexpr const char* kSecondRoute = "SecondRoute";
// The worker starts and ends each trip just outside the entry zone, so that it never stands in it.
constexpr Vector3 kWorkerStartPoint{0.0f, 0.0f, -2.5f};

engine::SceneObject& Child(const std::string& name, engine::Transform& parent, Vector3 local = {}) {
    engine::SceneObject& child = engine::SceneObject::Create(name, &parent);
    child.GetTransform().SetLocalPosition(local);
    return child;
}

const char* BuildingName(BuildingTypes type) {
    switch (type) {
        case BuildingTypes::SweetStorage:
            return "SweetStorage";
        case BuildingTypes::EnergyCenter:
            return "EnergyCenter";
        case BuildingTypes::MeatStorage:
            return "MeatStorage";
    }
    return "Storage";
}

// RouteOf reads the points back by child index and not by name, so they are created in walking
// order; the names "0", "1" and so on only label them.
void AddRoute(engine::Transform& building, const char* name, const std::vector<Vector3>& points) {
    engine::Transform& route = Child(name, building).GetTransform();
    for (std::size_t i = 0; i < points.size(); ++i) Child(std::to_string(i), route, points[i]);
}

// The storage worker of the given id: a walking model with its sack and the storage-full text over it.
engine::Template WorkerTemplate(int id) {
    // The builder captures the id by value, so it does not depend on this call's locals when it
    // runs.
    return engine::Template(
        id == 1 ? "StorageWorker_Candy" : "StorageWorker_Meat", [id](engine::SceneObject& root) {
            root.AddComponent<engine::NavMeshAgent>();
            engine::SceneObject& model = Child("Model", root.GetTransform());
            model.AddComponent<engine::MeshRenderer>();
            auto& animator = model.AddComponent<engine::Animator>();
            animator.SetController(StorageWorkerAnimatorController());
            engine::SceneObject& sack = Child("Sack", root.GetTransform(), {0.0f, 1.2f, -0.4f});
            sack.AddComponent<engine::MeshRenderer>();
            sack.SetActive(false);
            engine::SceneObject& full = Child("StorageFullText", root.GetTransform(), {0.0f, 2.5f, 0.0f});
            full.AddComponent<engine::Text>().SetText("FULL");
            full.SetActive(false);
            // The animator, sack and text sit on child objects, so the behaviour on the root is
            // handed pointers to them instead of searching for them.
            auto& worker = root.AddComponent<game::WorkerBehaviour>();
            worker.animator = &animator;
            worker._sackModel = &sack;
            worker._storageFullText = &full;
            worker._id = id;
            // Must agree with BindStorageWorkers: worker 1 is given a single target there, worker
            // 2 two routes.
            worker._isOnePointTarget = id == 1;
        });
}

// Collects the live child transforms of the named route. A building without that child gives an
// empty path, not an error.
game::WorkerBehaviour::Path RouteOf(engine::Transform& building, const char* name) {
    game::WorkerBehaviour::Path route;
    if (engine::Transform* parent = building.Find(name))
        for (int i = 0; i < parent->ChildCount(); ++i) route.emplace_back(parent->GetChild(i));
    return route;
}

}  // namespace

engine::SceneObject& BuildStorageBuilding(engine::Transform& parent, Vector3 localPosition,
                                          BuildingTypes type, const StorageWorkerWays& ways) {
    engine::SceneObject& building = Child(BuildingName(type), parent, localPosition);
    auto& zone = building.AddComponent<engine::CapsuleCollider>();
    zone.IsTrigger = true;
    zone.Radius = 1.5f;
    zone.Height = 3.0f;
    // Half the height, so that the capsule stands on the building's origin and spans 0 to 3
    // instead of sinking halfway into the ground.
    zone.Center = {0.0f, 1.5f, 0.0f};
    engine::SceneObject& model = Child("Model", building.GetTransform());
    model.AddComponent<engine::MeshRenderer>();
    engine::SceneObject& particle = Child("UpgradeParticle", building.GetTransform(), {0.0f, 2.0f, 0.0f});

    auto& trigger = building.AddComponent<game::BuildingsTriggerBehaviour>();
    trigger._type = type;
    trigger._model = &model;
    trigger._capsuleCollider = &zone;
    trigger._upgradeParticle = &particle.AddComponent<engine::ParticleSystem>();
    // Equal to the radius the zone was built with above; change both together. kWorkerStartPoint
    // lies 2.5 from the centre, which clears this radius by 1.0 and falls right on the edge of the
    // bigger one.
    trigger._defaultTriggerRadius = 1.5f;
    trigger._biggerTriggerRadius = 2.5f;
    // The energy centre has no shuttle worker. It returns before the start point is made, and
    // BindStorageWorkers skips it for lack of that child.
    if (type == BuildingTypes::EnergyCenter) {
        engine::SceneObject& camera = Child("CloseUpCamera", building.GetTransform(), {0.0f, 5.0f, -7.0f});
        auto& vCam = camera.AddComponent<engine::VirtualCamera>();
        vCam.SetPriority(20);
        vCam.SetLookAt(&building.GetTransform());
        camera.SetActive(false);
        trigger._vCam = &camera;
        return building;
    }
    Child(kWorkerStart, building.GetTransform(), kWorkerStartPoint);
    if (type == BuildingTypes::SweetStorage) {
        Child(kWorkerTarget, building.GetTransform(), ways.Target);
    } else {
        AddRoute(building.GetTransform(), kFirstRoute, ways.FirstRoute);
        AddRoute(building.GetTransform(), kSecondRoute, ways.SecondRoute);
    }
    return building;
}

// Fills the controller from whatever storages it finds, in whatever order they come.
void BindStorageWorkers(game::WorkerController& controller) {
    for (auto* storage : engine::SceneObject::FindObjectsOfType<game::BuildingsTriggerBehaviour>(true)) {
        engine::Transform& building = storage->GetTransform();
        engine::Transform* start = building.Find(kWorkerStart);
        // Without a start point the building has no worker to bind, whatever its type.
        if (!start) continue;
        // A template that is already set marks its worker as bound, so the first storage of a kind
        // wins and later ones, or a second call, change nothing.
        if (storage->_type == BuildingTypes::SweetStorage && !controller.Worker1Template) {
            controller.Worker1Template = WorkerTemplate(1);
            // The controller gets the building's own child transforms, not copies of their
            // coordinates, so the building has to outlive their use.
            controller.Worker1InitPos = start;
            controller.Worker1TargetPos = building.Find(kWorkerTarget);
        } else if (storage->_type == BuildingTypes::MeatStorage && !controller.Worker2Template) {
            controller.Worker2Template = WorkerTemplate(2);
            controller.Worker2InitPos = start;
            controller.Worker2TargetsOne = RouteOf(building, kFirstRoute);
            controller.Worker2TargetsTwo = RouteOf(building, kSecondRoute);
        }
    }
}

}  // namespace content
