#include "content/screens/GameScreens.h"

#include "content/screens/CapacityCardBinding.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovementIndicatorBehaviour.h"

namespace content {

GameScreens BuildGameScreens() {
    GameScreens screens;
    engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
    ui.AddComponent<engine::Canvas>();
    engine::SceneObject& panelRoot =
        engine::SceneObject::CreateWith<engine::RectTransform>("Panels", &ui.GetTransform());
    screens.Panels = &panelRoot.AddComponent<ZantraNavigation::PanelManager>();

    engine::SceneObject& inGame = engine::SceneObject::CreateWith<engine::RectTransform>(
        game::GameContentTypes::InGamePanel, &panelRoot.GetTransform());
    inGame.SetActive(false);
    screens.InGame = &inGame.AddComponent<game::InGamePanel>();
    screens.InGame->SetContentType(game::GameContentTypes::InGamePanel);
    screens.Panels->AddDefinition(game::GameContentTypes::InGamePanel, screens.InGame);
    // Where flying food icons land, and the energy centre's card, hidden until the avatar walks in.
    engine::SceneObject& calorieIcon =
        engine::SceneObject::CreateWith<engine::RectTransform>("CalorieIcon", &inGame.GetTransform());
    calorieIcon.GetTransform().SetPosition({120.0f, 1800.0f, 0.0f});
    screens.InGame->CalorieIcon = &calorieIcon.AddComponent<engine::Image>();
    engine::SceneObject& capacityCard = engine::SceneObject::CreateWith<engine::RectTransform>(
        "EnergyCapacityContainer", &inGame.GetTransform());
    capacityCard.SetActive(false);
    screens.InGame->_energyCapacityContainer = &capacityCard.AddComponent<game::CapacityContainer>();
    BindCapacityCard(*screens.InGame->_energyCapacityContainer);
    engine::SceneObject& joystick =
        engine::SceneObject::CreateWith<engine::RectTransform>("MovementIndicator", &inGame.GetTransform());
    screens.MovementIndicator = &joystick.AddComponent<game::MovementIndicatorBehaviour>();

    engine::SceneObject& navigation = engine::SceneObject::Create("Navigation", &ui.GetTransform());
    auto& nav = navigation.AddComponent<ZantraNavigation::Nav>();
    nav.SetPanelManagerRef(screens.Panels);
    return screens;
}

}  // namespace content
