/*
 * Builds a five-plot map out of registered templates and lets tests read back what each plot
 * shows. SetUp creates the controllers, BuildScene stores the player's plot data and then creates
 * the plots and their manager, and SetUpGrids starts the manager; tests need them in that order.
 * The query helpers look plots up through the manager and find the inner objects by name, so the
 * names used in BuildPlot and in the queries must stay the same.
 */
#include "tests/support/game/plots/PlotScene.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/plots/GridTriggerBehaviour.h"

namespace testsupport::game {

namespace {

// Looks at direct children only and returns null when no name matches. The callers below
// dereference the result at once, so they may ask only for names that BuildPlot creates.
engine::SceneObject* Child(const engine::SceneObject& o, const std::string& name) {
    for (const auto& c : o.Children())
        if (c->Name() == name) return c.get();
    return nullptr;
}

// Makes one plot by hand: the ground, the sign canvas with its price and requirement texts, the
// trigger area and four walls. The objects become children of the plot's root, while the grid
// component receives pointers to them.
void BuildPlot(engine::SceneObject& root, bool rewarded, int preRequired) {
    engine::Transform* t = &root.GetTransform();
    auto& grid = root.AddComponent<::game::GridBehaviour>();
    grid.IsRewardedGrid = rewarded;
    grid.PreRequiredGridAmount = preRequired;
    grid.RequiredMoney = 50.0f;
    auto& ground = engine::SceneObject::Create("Ground", t);
    auto& canvas = engine::SceneObject::Create("Canvas", t);
    auto& triggers = engine::SceneObject::Create("Triggers", t);
    triggers.AddComponent<::game::GridTriggerBehaviour>().SetGrid(&grid);
    auto& energy = engine::SceneObject::Create("Energy", &canvas.GetTransform());
    auto& required = engine::SceneObject::Create("Required", &canvas.GetTransform());
    auto& price = energy.AddComponent<engine::Text>();
    auto& requiredText = required.AddComponent<engine::Text>();
    ::game::GridBehaviour::SceneParts parts;
    parts.PriceText = &price;
    parts.RequiredGridText = &requiredText;
    parts.EnergyContainer = &energy;
    parts.RequiredLandContainer = &required;
    parts.WestCollider = &engine::SceneObject::Create("West", t);
    parts.EastCollider = &engine::SceneObject::Create("East", t);
    parts.NorthCollider = &engine::SceneObject::Create("North", t);
    parts.SouthCollider = &engine::SceneObject::Create("South", t);
    grid.Canvas = &canvas;
    grid.Triggers = &triggers;
    grid.GridGround = &ground;
    grid.SetSceneParts(parts);
}

}  // namespace

void PlotTest::SetUp() {
    // The base set-up runs first, so the controllers are added on top of what it prepares.
    GameCoreTest::SetUp();
    engine::Layers::SetLayerName(8, "Player");
    gameController = &AddGameController();
    calories = &AddCalorieController();
    calories->SetEnergyCapacity(1000000);
}

void PlotTest::BuildScene(const std::string& openedGrids) {
    ::game::PlayerData::Instance().SetOpenedGrids(openedGrids);
    ::game::PlayerData::Instance().SetGridsRewardedOpenRemainings("4751:2");
    ::game::PlayerData::Instance().SetGridsRewardedOpenInitials("4751:2");
    // Two ids differ from the rest: 4751 is rewarded, and 4850 asks for 12 opened plots, more than
    // the five on this map, so opening the others cannot meet it.
    for (int id : ids) {
        const bool rewarded = id == 4751;
        const int preRequired = id == 4850 ? 12 : 0;
        // The flags are captured by value because the builder runs later, when the second loop
        // instantiates the template and this loop's variables are gone.
        engine::Templates::Register(
            "Grids/Grid_" + std::to_string(id),
            [rewarded, preRequired](engine::SceneObject& root) { BuildPlot(root, rewarded, preRequired); });
    }
    auto& managerObject = engine::SceneObject::Create("GridController");
    controller = &managerObject.AddComponent<::game::GridController>();
    std::vector<int> plain;
    for (int id : ids) {
        engine::SceneObject& plot = engine::Templates::Get("Grids/Grid_" + std::to_string(id)).Instantiate();
        plot.SetName("Grid_" + std::to_string(id));
        plot.GetTransform().SetPosition(::game::GridController::CalculateWorldPosition(id));
        controller->Grids.Add(id, plot.GetComponent<::game::GridBehaviour>());
        // The manager takes two separate lists. The plain one ends up as 4749, 4750, 4849 and
        // 4850, while 4751 goes only into the rewarded one.
        if (id != 4751) plain.push_back(id);
    }
    controller->SetGridIds(plain);
    controller->SetRewardedGridIds({4751});
    RunFrames(1);
}

void PlotTest::SetUpGrids() {
    controller->Initialize();
    RunFor(0.1);
}

::game::GridBehaviour& PlotTest::Grid(int id) const {
    return *controller->Grids.Find(id);
}
::game::GridTriggerBehaviour& PlotTest::Trigger(int id) const {
    return *Grid(id).Triggers->GetComponent<::game::GridTriggerBehaviour>();
}
bool PlotTest::SignShown(int id) const {
    return Grid(id).Canvas->ActiveSelf();
}
bool PlotTest::TriggerShown(int id) const {
    return Grid(id).Triggers->ActiveSelf();
}
bool PlotTest::GroundShown(int id) const {
    return Grid(id).GridGround->ActiveSelf();
}
// Reads the price object's own switch, not that of the canvas above it, so this can be true while
// SignShown is false. RequiredShown works the same way.
bool PlotTest::PriceShown(int id) const {
    return Child(*Grid(id).Canvas, "Energy")->ActiveSelf();
}
bool PlotTest::RequiredShown(int id) const {
    return Child(*Grid(id).Canvas, "Required")->ActiveSelf();
}
std::string PlotTest::PriceText(int id) const {
    return Child(*Grid(id).Canvas, "Energy")->GetComponent<engine::Text>()->GetText();
}
// The side is an index into the names: 0 west, 1 east, 2 north, 3 south. It is not range-checked,
// so other values must not be passed.
bool PlotTest::WallUp(int id, int side) const {
    static const char* names[] = {"West", "East", "North", "South"};
    return Child(Grid(id).Object(), names[side])->ActiveSelf();
}

engine::Collider& PlotTest::PlayerCollider() {
    // The reference is static and so shared between tests. It is checked on every call, which lets
    // a new avatar object be made whenever it reads as empty.
    static engine::Ref<engine::Collider> cached;
    if (!cached) {
        auto& o = engine::SceneObject::Create("Avatar");
        // Must match the layer number that SetUp names "Player".
        o.SetLayer(8);
        cached = &o.AddComponent<engine::Collider>();
    }
    return *cached;
}

engine::Collider& PlotTest::OtherCollider() {
    static engine::Ref<engine::Collider> cached;
    if (!cached) cached = &engine::SceneObject::Create("Other").AddComponent<engine::Collider>();
    return *cached;
}

}  // namespace testsupport::game
