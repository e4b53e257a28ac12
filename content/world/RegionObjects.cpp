/*
 * Builds each region's workers, worker controller and barn, and then the map's regions from plots
 * that already stand in the scene. BuildRegions goes row by row: the controller gets its workers
 * while switched off and is switched on afterwards, then the barn goes up on its plot's ground.
 * BuildMap runs last and collects the farms, pens, energy farms and candy trees found under each
 * region's plots. The plots must therefore be in `grids` before the call, since a missing one is
 * skipped or replaced by a fallback parent.
 */
#include "content/world/RegionObjects.h"

#include <string>

#include "content/animation/WorkerAnimator.h"
#include "content/world/FarmObjects.h"
#include "content/world/PenObjects.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/PolyIk.h"
#include "engine/ui/Graphic.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/farms/WorkerEnergyFarmerBehaviour.h"
#include "game/activities/farms/WorkerFarmerBehaviour.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/world/buildings/BarnBillboard.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/buildings/BarnUIElement.h"
#include "game/world/buildings/BarnUITrigger.h"
#include "game/world/workers/FarmerAIBehaviour.h"

namespace content {

namespace {

using game::WorkerCollectTypes;

// The workers' pivot stands at the avatar's height, so that their tools reach the seed points.
constexpr float kWorkerHeight = 1.46f;
constexpr int kSacks = 10;

engine::SceneObject& Child(const std::string& name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Falls back to the grid controller's own transform when the plot is unknown or has no ground, so
// a barn is still built, with its offset measured from there.
engine::Transform& Ground(game::GridController& grids, int gridId) {
    game::GridBehaviour* plot = grids.Grids.Find(gridId);
    if (plot && plot->GridGround) return plot->GridGround->GetTransform();
    return grids.GetTransform();
}

game::BarnBuildingBehaviour& BuildBarn(const RegionRow& row, game::GridController& grids) {
    engine::SceneObject& root =
        Child("Barn_Region" + std::to_string(row.RegionId), Ground(grids, row.BarnGridId), row.BarnOffset);
    // Kept inactive while the parts are attached and switched on only at the end, so that the barn
    // does not run with half its references set.
    root.SetActive(false);
    auto& zone = root.AddComponent<engine::CapsuleCollider>();
    zone.IsTrigger = true;
    zone.Radius = 1.5f;
    zone.Height = 3.0f;
    auto& barn = root.AddComponent<game::BarnBuildingBehaviour>();
    barn._regionId = row.RegionId;
    // The guide's storage goal that the map puts on the barn's plot.
    barn.NavigationTutorialTarget =
        Ground(grids, row.BarnGridId).Object().GetComponentInChildren<game::NavigationTutorialTarget>(true);
    barn._capsuleCollider = &zone;
    // Repeats the radius given to the zone above; change the two together.
    barn._defaultTriggerRadius = 1.5f;
    barn._biggerTriggerRadius = 2.5f;
    barn._model = &Child("Model", root.GetTransform());
    barn.AIStartTransform = &Child("AIStart", root.GetTransform(), {0.0f, 0.0f, -2.5f}).GetTransform();
    engine::SceneObject& camera = Child("CloseUp", root.GetTransform(), {0.0f, 8.0f, -9.0f});
    camera.SetActive(false);
    barn._vCam = &camera;
    auto& particle = Child("UpgradeParticle", root.GetTransform()).AddComponent<engine::ParticleSystem>();
    particle.PlayOnAwake = false;
    barn._upgradeParticle = &particle;

    // The sign's own trigger of radius 6 reaches beyond both barn radii (1.5 and 2.5). The canvas
    // is a separate child, so hiding it would leave the sign and its trigger active.
    engine::SceneObject& sign = Child("Sign", root.GetTransform(), {0.0f, 4.0f, 0.0f});
    engine::SceneObject& canvas = Child("Canvas", sign.GetTransform());
    sign.AddComponent<game::BarnBillboard>();
    auto& near = sign.AddComponent<engine::SphereCollider>();
    near.IsTrigger = true;
    near.Radius = 6.0f;
    sign.AddComponent<game::BarnUITrigger>()._canvas = &canvas;
    // One bar per product of the region, switched off here and filed under its product in
    // _collectTypeElements.
    for (WorkerCollectTypes product : row.Products) {
        engine::SceneObject& bar =
            Child("Bar_" + game::WorkerCollectTypeName(product), canvas.GetTransform());
        bar.SetActive(false);
        auto& element = bar.AddComponent<game::BarnUIElement>();
        element._fillImage = &Child("Fill", bar.GetTransform()).AddComponent<engine::Image>();
        element._text = &Child("Text", bar.GetTransform()).AddComponent<engine::Text>();
        barn._collectTypeElements.Add(product, engine::Ref<game::BarnUIElement>(&element));
    }
    // The sacks stand in a row 0.3 apart, from x -1.5 for the first to x 1.2 for the tenth, and
    // are stored in that order.
    for (int i = 0; i < kSacks; ++i) {
        engine::SceneObject& sack =
            Child("Sack", root.GetTransform(), {-1.5f + 0.3f * static_cast<float>(i), 0.0f, 1.5f});
        sack.SetActive(false);
        barn._sacks.emplace_back(&sack);
    }
    root.SetActive(true);
    return barn;
}

game::FarmerAIBehaviour& BuildFarmWorker(const RegionRow& region, const WorkerRow& row,
                                         game::RegionalWorkerController& controller) {
    engine::SceneObject& object = engine::SceneObject::Create(
        "Worker_" + game::WorkerCollectTypeName(row.Product), &controller.GetTransform());
    // The worker is still inactive on return: switching its controller on in BuildRegions does not
    // show it, since it has a switch of its own.
    object.SetActive(false);
    object.GetTransform().SetPosition({0.0f, kWorkerHeight, 0.0f});
    // Kinematic, so that gravity and collisions do not move the worker against its agent.
    object.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& body = object.AddComponent<engine::CapsuleCollider>();
    body.Radius = 0.4f;
    body.Height = 1.9f;
    // With the pivot at 1.46, this centre puts the capsule from 0.01 to 1.91 above the floor: 1.46
    // - 0.5 - 0.95 = 0.01 at the lower end.
    body.Center = {0.0f, -0.5f, 0.0f};
    auto& agent = object.AddComponent<engine::NavMeshAgent>();
    // Lowered by the pivot's height, so the model's origin is back at floor level.
    engine::SceneObject& model = Child("Model", object.GetTransform(), {0.0f, -kWorkerHeight, 0.0f});
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(FarmWorkerAnimatorController());
    // BuildCropTools takes this component, so it has to exist before that call; it starts
    // disabled.
    auto& ik = object.AddComponent<engine::PolyIk>();
    ik.SetEnabled(false);
    const CropTools tools = BuildCropTools(Child("Hands", object.GetTransform()).GetTransform(), nullptr, ik);

    auto& ai = object.AddComponent<game::FarmerAIBehaviour>();
    ai.Type = game::WorkerType::Farmer;
    ai.animator = &animator;
    ai.navMeshAgent = &agent;
    ai.CollectType = row.Product;
    ai.RegionId = region.RegionId;
    ai.TargetGridIds = row.TargetGridIds;
    ai._seedTool = tools.Seed;
    ai._waterTool = tools.Water;
    ai._harvestTool = tools.Harvest;
    ai._powderTool = tools.Powder;
    engine::SceneObject& sack = Child("Sack", object.GetTransform(), {0.0f, 0.2f, -0.4f});
    sack.SetActive(false);
    ai._sackObject = &sack;
    engine::SceneObject& badge = Child("StorageFull", object.GetTransform(), {0.0f, 1.5f, 0.0f});
    badge.SetActive(false);
    ai._storageFullCanvas = &badge;

    // Both branches give their component the same AI. Only the crop farmer is assigned the tools
    // as well, while the AI holds them in either case.
    if (row.Product == WorkerCollectTypes::GatoradeCauldron) {
        // The station's stages are timed, so its tools pour and water without a crop farmer behind them.
        object.AddComponent<game::WorkerEnergyFarmerBehaviour>()._farmerComponent = &ai;
    } else {
        auto& farmer = object.AddComponent<game::WorkerFarmerBehaviour>();
        farmer._farmerComponent = &ai;
        AssignCropTools(tools, farmer);
    }
    // Filed under the product as key, so a region's rows should not name the same product twice.
    controller.Workers().Add(row.Product, engine::Ref<game::WorkerAIBehaviour>(&ai));
    return ai;
}

void BuildMap(std::span<const RegionRow> regions, std::span<const PlotRow> plots, game::GridController& grids,
              Regions& built) {
    engine::SceneObject& object = engine::SceneObject::Create("MapController");
    object.SetActive(false);
    built.Map = &object.AddComponent<game::MapController>();
    for (const RegionRow& row : regions) {
        engine::SceneObject& regionObject =
            Child("MapRegion" + std::to_string(row.RegionId), object.GetTransform());
        auto& region = regionObject.AddComponent<game::MapRegion>();
        region._mapRegionData.RegionID = row.RegionId;
        region._mapRegionData.BridgeGridID = row.BridgeGridId;
        for (const PlotRow& plot : plots) {
            // A plot whose region has no row is collected nowhere, and a plot listed but not built
            // is passed over by the check below.
            if (plot.Region != row.RegionId) continue;
            game::GridBehaviour* grid = grids.Grids.Find(plot.Id);
            if (!grid) continue;
            // The search starts at the plot's object, which also holds the ground, so it reaches
            // the farms placed there. The type is stored beside each farm.
            for (game::FarmBehaviour* farm :
                 grid->Object().GetComponentsInChildren<game::FarmBehaviour>(true))
                region._farms.emplace_back(farm, farm->FarmType);
            for (game::AnimalFarmBehaviour* pen :
                 grid->Object().GetComponentsInChildren<game::AnimalFarmBehaviour>(true))
                region._animalFarms.emplace_back(pen, pen->AnimalFarmType());
            // Energy farms are stored without a type, unlike the other three groups.
            for (game::EnergyFarmBehaviour* energy :
                 grid->Object().GetComponentsInChildren<game::EnergyFarmBehaviour>(true))
                region._energyFarms.emplace_back(energy);
            for (game::CandyTreeBehaviour* tree :
                 grid->Object().GetComponentsInChildren<game::CandyTreeBehaviour>(true))
                region._trees.emplace_back(tree, tree->_candyTreeType);
        }
        built.Map->MapRegions.emplace_back(&region);
    }
    object.SetActive(true);
}

}  // namespace

Regions BuildRegions(std::span<const RegionRow> regions, std::span<const PlotRow> plots,
                     game::GridController& grids) {
    // The scene's game controller starts the hired workers at launch and clears them at the journey reset.
    auto* game = engine::SceneObject::FindObjectOfType<game::GameController>(true);
    Regions built;
    for (const RegionRow& row : regions) {
        engine::SceneObject& object =
            engine::SceneObject::Create("RegionalWorkerController_" + std::to_string(row.RegionId));
        object.SetActive(false);
        auto& controller = object.AddComponent<game::RegionalWorkerController>();
        controller.SetRegionId(row.RegionId);
        controller.SetWorkerTypes(row.Products);
        // The product alone decides the kind of worker; pen workers and farm workers end up in
        // separate lists of the result.
        for (const WorkerRow& worker : row.Workers)
            if (IsPenProduct(worker.Product))
                built.Attackers.push_back(
                    &BuildAttackerWorker(controller, row.RegionId, worker.Product, worker.TargetGridIds));
            else
                built.Workers.push_back(&BuildFarmWorker(row, worker, controller));
        // Comes after the workers are registered, so the controller starts with a full list.
        object.SetActive(true);
        built.Controllers.push_back(&controller);
        // A scene without a game controller still gets its regions; they are just not entered
        // there.
        if (game)
            game->RegionalWorkerControllers.Set(row.RegionId,
                                                engine::Ref<game::RegionalWorkerController>(&controller));
        built.Barns.push_back(&BuildBarn(row, grids));
    }
    BuildMap(regions, plots, grids, built);
    return built;
}

}  // namespace content
