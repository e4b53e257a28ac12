/*
 * Loads a playable world with a crop farm and a start panel, then gives tests moves to drive the
 * avatar through it. LoadFarmWorld has to run first, because its scene callback fills the farm,
 * farmer and panel pointers that everything else relies on. The helpers run frames after each
 * change they make, so the game loop has seen it when they return.
 */
#include "tests/support/game/farms/FarmWorld.h"

#include "content/world/FarmObjects.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/PlayerFarmerBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinController.h"

namespace testsupport::game {

namespace {

::game::MiniGameStartUIElement& BuildStartPanel(engine::SceneObject*& container) {
    engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("StartPanel");
    auto child = [](const char* name, engine::SceneObject& parent) -> engine::SceneObject& {
        return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
    };
    container = &child("Container", root);
    engine::SceneObject& start = child("Start", *container);
    auto& panel = root.AddComponent<::game::MiniGameStartUIElement>();
    panel._container = container;
    panel._interactionButton = &start.AddComponent<engine::Button>();
    // Only the container is switched off; the root that carries the component stays active.
    container->SetActive(false);
    return panel;
}

}  // namespace

void FarmWorldTest::LoadFarmWorld() {
    ZantraUtils::InternetConnectionController::SetHasConnection(true);
    ::game::PlayerData::Instance().SetOpenedGrids("4749,4750,4849,4850");
    engine::SceneManager::RegisterScene("FarmWorld", [this](engine::Scene&) {
        world = content::BuildWorld(DefaultPlots(), 4749);
        if (!randomCoins) world.Coins->SetEnabled(false);
        farmer = world.Avatar->Object().GetComponent<::game::PlayerFarmerBehaviour>();
        panel = &BuildStartPanel(panelContainer);
        // BuildWorld has to come first, since the plot is looked up by object name in the scene it
        // has just built.
        auto* plot = engine::SceneObject::Find("Grid_4750")->GetComponent<::game::GridBehaviour>();
        farm = &content::BuildCropFarm(plot->GridGround->GetTransform(), {}, ::game::FarmType::Burger, 1, 3);
    });
    engine::SceneManager::LoadSceneNow("FarmWorld");
    Steps(1);
    world.Grids->Initialize();
    Steps(3);
    world.Game->SetIsInitialized(true);
    Steps(2);
}

// Covers at most 0.1 units per 0.02 s step, which is 5 units a second, and stops within 0.05 of
// the target. From x 0 to 0.32 it takes three steps and ends at 0.3. The loop has no step limit,
// so x must be reachable.
void FarmWorldTest::WalkTo(float x) {
    engine::Transform& t = Avatar().GetTransform();
    while (std::abs(t.Position().x - x) > 0.05f) {
        engine::Vector3 p = t.Position();
        p.x += std::clamp(x - p.x, -0.1f, 0.1f);
        t.SetPosition(p);
        Steps(1);
    }
}

void FarmWorldTest::StandBesideFarm() {
    PlaceAvatarOn(4750, {-4.5f, 0.0f, -0.6f});
    Steps(1);
}

// Invokes the button's click event directly, without pointer input and without checking that the
// container is shown.
void FarmWorldTest::ClickStart() {
    panel->_interactionButton->OnClick().Invoke();
    Steps(1);
}

}  // namespace testsupport::game
