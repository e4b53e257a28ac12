/*
 * Turns plot rows into scene objects and hands them to the grid controller. BuildPlots registers
 * the land icon template, creates the controller and a common parent, then builds a plot per row
 * and files its id as plain or rewarded. BuildPlot copies the row's values onto the grid
 * component, lays the ground with its objects, adds the sign, trigger and walls, and passes the
 * collected parts to the grid at the end. Because each plot fetches the land icon template,
 * registration has to come first.
 */
#include "content/world/PlotBuilder.h"

#include <string>
#include <vector>

#include "content/world/PlotObjects.h"
#include "content/world/WorldLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/plots/GridTriggerBehaviour.h"

namespace content {

namespace {

constexpr float kHalf = 5.0f;  // half a plot's side
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 0.2f;
// The purchase trigger reaches a little over the border, so the avatar meets it from the open neighbour.
constexpr float kTriggerSide = 12.0f;
// Step between objects by their index in the row: the first gets x 0, the second 4. An object with
// a position of its own still uses up its index.
constexpr float kSpotSpacing = 4.0f;
constexpr const char* kLandIcon = "LandIcon";

engine::SceneObject& Child(const char* name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

engine::SceneObject& Wall(const char* name, engine::Transform& plot, engine::Vector3 at,
                          engine::Vector3 size) {
    engine::SceneObject& wall = Child(name, plot, at);
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.Size = size;
    return wall;
}

void RegisterLandIcon() {
    engine::Templates::Register(kLandIcon, [](engine::SceneObject& icon) {
        icon.AddComponent<engine::Rigidbody>();
        icon.AddComponent<engine::SphereCollider>().Radius = 0.3f;
    });
}

}  // namespace

game::GridBehaviour& BuildPlot(const PlotRow& row, engine::Transform* parent) {
    engine::SceneObject& root = engine::SceneObject::Create("Grid_" + std::to_string(row.Id), parent);
    // The position follows from the id alone, so the row carries no coordinates; the parts below
    // are placed relative to this root.
    root.GetTransform().SetPosition(game::GridController::CalculateWorldPosition(row.Id));
    engine::Transform& t = root.GetTransform();
    auto& grid = root.AddComponent<game::GridBehaviour>();
    grid.RequiredMoney = row.Price;
    grid.IsRewardedGrid = row.Rewarded;
    grid.RequiredRewardedAmount = row.RequiredRewardedAmount;
    grid.PreRequiredGridAmount = row.PreRequiredGridAmount;
    grid.SetRequiredGridId(row.RequiredGridId);
    grid.SetLinkedGridIds(row.LinkedGridIds);

    engine::SceneObject& ground = Child("Ground", t);
    ground.SetLayer(WorldLayers::Grid);
    auto& floor = ground.AddComponent<engine::BoxCollider>();
    floor.Size = {2.0f * kHalf, kWallThickness, 2.0f * kHalf};
    // Half the thickness down puts the floor's top face at y 0: it spans -0.2 to 0, and objects
    // placed at height 0 stand on it.
    floor.Center = {0.0f, -kWallThickness / 2.0f, 0.0f};
    // Objects without a place of their own stand side by side along x.
    for (std::size_t i = 0; i < row.Objects.size(); ++i)
        PreparePlotObject(row.Objects[i], {kSpotSpacing * static_cast<float>(i), 0.0f, 0.0f})(
            ground.GetTransform(), row.Id);

    engine::SceneObject& canvas = Child("Canvas", t, {0.0f, 0.1f, 0.0f});
    engine::SceneObject& energy = Child("Energy", canvas.GetTransform());
    engine::SceneObject& required = Child("Required", canvas.GetTransform());
    engine::SceneObject& triggers = Child("Triggers", t);
    auto& trigger = triggers.AddComponent<engine::BoxCollider>();
    trigger.IsTrigger = true;
    trigger.Size = {kTriggerSide, kWallHeight, kTriggerSide};
    // Lifts the box by half its height so that it spans y 0 to 3, like the walls.
    trigger.Center = {0.0f, kWallHeight / 2.0f, 0.0f};
    triggers.AddComponent<game::GridTriggerBehaviour>().SetGrid(&grid);

    game::GridBehaviour::SceneParts parts;
    parts.PriceText = &energy.AddComponent<engine::Text>();
    parts.RequiredGridText = &required.AddComponent<engine::Text>();
    parts.EnergyContainer = &energy;
    parts.RequiredLandContainer = &required;
    const float h = kWallHeight / 2.0f;
    // Each wall is centred on the border line and runs the full 10 units of its side: west and
    // east are long in z, north and south in x.
    parts.WestCollider = &Wall("West", t, {-kHalf, h, 0.0f}, {kWallThickness, kWallHeight, 2.0f * kHalf});
    parts.EastCollider = &Wall("East", t, {kHalf, h, 0.0f}, {kWallThickness, kWallHeight, 2.0f * kHalf});
    parts.NorthCollider = &Wall("North", t, {0.0f, h, kHalf}, {2.0f * kHalf, kWallHeight, kWallThickness});
    parts.SouthCollider = &Wall("South", t, {0.0f, h, -kHalf}, {2.0f * kHalf, kWallHeight, kWallThickness});
    // Needs the template registered by BuildPlots; a call to BuildPlot on its own does not
    // register it.
    parts.LandIcon = engine::Templates::Get(kLandIcon);
    grid.Canvas = &canvas;
    grid.Triggers = &triggers;
    grid.GridGround = &ground;
    // Comes after the last assignment to `parts`, so the grid gets the finished set.
    grid.SetSceneParts(parts);
    return grid;
}

game::GridController& BuildPlots(std::span<const PlotRow> rows) {
    RegisterLandIcon();
    engine::SceneObject& managerObject = engine::SceneObject::Create("GridController");
    auto& controller = managerObject.AddComponent<game::GridController>();
    engine::Transform& parent = engine::SceneObject::Create("Grids").GetTransform();
    std::vector<int> plain;
    std::vector<int> rewarded;
    for (const PlotRow& row : rows) {
        controller.Grids.Add(row.Id, &BuildPlot(row, &parent));
        (row.Rewarded ? rewarded : plain).push_back(row.Id);
    }
    // Both lists keep the order of the rows, and each row's id goes to just one of them.
    controller.SetGridIds(std::move(plain));
    controller.SetRewardedGridIds(std::move(rewarded));
    return controller;
}

}  // namespace content
