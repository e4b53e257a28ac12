/*
 * Assembles a playable world in a fixed order and registers the main scene over a chosen map.
 * BuildWorld fills the World struct step by step, and later steps read what earlier ones stored in
 * it, so its lines cannot be reordered freely. BuildMainScene adds the feedback objects and
 * regions on top. Registration keeps the map in one shared slot and in the scene builders, which
 * run BuildMainScene when a scene is loaded.
 */
#include "content/world/WorldBuilder.h"

#include <memory>

#include "content/world/AvatarBuilder.h"
#include "content/world/CharacterObjects.h"
#include "content/world/EnergyFarmObjects.h"
#include "content/world/FarmObjects.h"
#include "content/world/FeedbackObjects.h"
#include "content/world/FinishObjects.h"
#include "content/world/LandColours.h"
#include "content/world/MapObjects.h"
#include "content/world/MapPrices.h"
#include "content/world/PenObjects.h"
#include "content/world/PlotBuilder.h"
#include "content/world/RandomCoinObjects.h"
#include "content/world/RegionObjects.h"
#include "content/world/WorldLayers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/input/InputController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/screens/hud/MovementIndicatorBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/SpecialEffectsController.h"

namespace content {

World BuildWorld(std::span<const PlotRow> plots, int startGridId) {
    WorldLayers::Name();
    World world;
    world.Game = &engine::SceneObject::Create("GameController").AddComponent<game::GameController>();
    world.Calories =
        &engine::SceneObject::Create("CalorieController").AddComponent<game::CalorieController>();
    world.Input = &engine::SceneObject::Create("InputController").AddComponent<game::InputController>();
    world.Screens = BuildGameScreens();
    world.Grids = &BuildPlots(plots);
    world.Avatar = &BuildAvatar(startGridId);
    // Needs both the plots and the avatar's mini games, so it follows the two.
    PaintLand(*world.Grids, *world.Avatar->MiniGames.Get());
    // After the avatar, which it finds as it wakes.
    engine::SceneObject::Create("SpecialEffectsController").AddComponent<game::SpecialEffectsController>();
    BuildAvatarFarmer(*world.Avatar);
    BuildAvatarEnergyFarmer(*world.Avatar);
    AddPlayerAnimalFarmer(world.Avatar->Object());
    engine::SceneObject::Create("GameStatePersistencyController")
        .AddComponent<game::GameStatePersistencyController>();
    // The screens were built earlier, so the indicator is there to hand over; an avatar without a
    // movement component is simply left alone.
    if (auto* movement = world.Avatar->Object().GetComponent<game::MovementBehaviour>())
        movement->Indicator = world.Screens.MovementIndicator;
    world.Coins = &BuildRandomCoinController();
    BuildCharacterObjects(world);
    ConnectFinish(world);
    // Comes last because it is given the whole world, with the fields above already filled.
    world.Flow = BuildGameFlow(world);
    return world;
}

World BuildMainScene(const MapData& map) {
    World world = BuildWorld(map.Plots, map.StartGridId);
    // Only here: the badges draw from the game's random source, which the small test worlds script.
    BuildFeedbackObjects(world);
    const Regions regions = BuildRegions(map.Regions, map.Plots, *world.Grids);
    if (regions.Map) BuildMapRegionAreas(*regions.Map, map.Plots);
    return world;
}

namespace {

// The one slot for the registered map, empty until the first registration.
std::shared_ptr<const MapData>& Registered() {
    static std::shared_ptr<const MapData> map;
    return map;
}

// The default land prices come from the same map as the scenes, so a plot's price and its row
// cannot drift apart.
void RegisterOver(std::shared_ptr<const MapData> map) {
    Registered() = map;
    game::GameConfig::SetDefaultLandPrices(LandPriceList(map->Plots));
    // Each builder holds its own share of the map, so a registered scene can still be built after
    // the slot has moved on to another map.
    for (const char* name : {MainScene, V118MainScene})
        engine::SceneManager::RegisterScene(name, [map](engine::Scene&) { BuildMainScene(*map); });
}

}  // namespace

// Do not keep the reference across a new registration, which drops the slot's hold on the old map.
const MapData& MainSceneMap() {
    return Registered() ? *Registered() : ShippedMap();
}

void RegisterMainScene() {
    // The shipped map is read once per process; the scene keeps no copy of its own.
    RegisterOver(std::shared_ptr<const MapData>(&ShippedMap(), [](const MapData*) {}));
}

// The file is loaded before anything is registered, so a map that fails to load leaves the earlier
// registration and prices as they were.
void RegisterMainScene(const std::filesystem::path& mapFile) {
    RegisterOver(std::make_shared<const MapData>(LoadMapData(mapFile)));
}

}  // namespace content
