#pragma once

#include <filesystem>
#include <span>

#include "content/flow/GameFlowBuilder.h"
#include "content/screens/GameScreens.h"
#include "content/world/MapData.h"
#include "content/world/PlotTable.h"

namespace game {
class CalorieController;
class GameController;
class GridController;
class InputController;
class Player;
class RandomCoinController;
}  // namespace game

namespace content {

// The shipped main scene, under both names the boot scene loads (the remote switch "v118MapEnabled"
// chooses).
inline constexpr const char* MainScene = "Main";
inline constexpr const char* V118MainScene = "V118Scene";

struct World {
    game::GameController* Game = nullptr;
    game::CalorieController* Calories = nullptr;
    game::InputController* Input = nullptr;
    game::GridController* Grids = nullptr;
    game::Player* Avatar = nullptr;
    game::RandomCoinController* Coins = nullptr;
    GameScreens Screens;
    GameFlow Flow;
};

// A playable world: the layers named, the game's controllers, the screens, the plots of the table, the
// avatar on its start plot and what carries it from start-up into the running game. The shipped main scene is
// this over the shipped plots; tests build it over small tables of their own.
World BuildWorld(std::span<const PlotRow> plots, int startGridId);

// The main scene over a map: the world over its plots, then its regions.
World BuildMainScene(const MapData& map);

// Registers the main scene under both names, over the shipped map or over the map of `mapFile`, which is
// read and checked at once (MapDataError when it cannot make a world).
void RegisterMainScene();
void RegisterMainScene(const std::filesystem::path& mapFile);
// The map the main scene is registered over: the shipped one until another is registered.
const MapData& MainSceneMap();

}  // namespace content
