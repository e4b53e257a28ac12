/*
 * Puts one shared grass material on the plots' grounds and gives the dispatcher the three land
 * materials with their starting colours and schemes. Because the grounds share a material, one
 * change of its colour recolours them together. Call it once, after the plots are registered: each
 * call adds another renderer, and a plot added later gets none.
 */
#include "content/world/LandColours.h"

#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"

namespace content {

namespace {

// Same values as the first scheme; change both together, or the first journey's land would differ
// from its scheme.
constexpr engine::Color kGrass{0.42f, 0.71f, 0.29f, 1.0f};
constexpr engine::Color kRoad{0.55f, 0.55f, 0.58f, 1.0f};
constexpr engine::Color kRoad1{0.68f, 0.62f, 0.5f, 1.0f};
// A journey's land: meadow, autumn, snow. The first journey keeps the materials' own colours.
constexpr engine::Color kSchemes[] = {
    {0.42f, 0.71f, 0.29f, 1.0f},
    {0.84f, 0.56f, 0.26f, 1.0f},
    {0.9f, 0.93f, 0.96f, 1.0f},
};

}  // namespace

void PaintLand(game::GridController& grids, game::MiniGameController& miniGames) {
    miniGames._gridGrass = engine::Material::Create("GridGrass", kGrass);
    miniGames._gridRoad = engine::Material::Create("GridRoad", kRoad);
    miniGames._gridRoad1 = engine::Material::Create("GridRoad1", kRoad1);
    miniGames._initialGridGrassColor = kGrass;
    miniGames._initialGridRoadColor = kRoad;
    miniGames._initialRoad1Color = kRoad1;
    miniGames._gridColors.assign(std::begin(kSchemes), std::end(kSchemes));
    for (const auto& [id, grid] : grids.Grids.Entries())
        if (grid && grid->GridGround)
            grid->GridGround->AddComponent<engine::MeshRenderer>().SetSharedMaterial(miniGames._gridGrass);
}

}  // namespace content
