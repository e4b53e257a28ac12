#include "content/screens/GameScreens.h"

#include <string>

#include "content/screens/ActivityBar.h"
#include "content/screens/AdScreens.h"
#include "content/screens/CapacityCardBinding.h"
#include "content/screens/HudScreens.h"
#include "content/screens/MapScreens.h"
#include "content/screens/PopupScreens.h"
#include "content/screens/UpgradeCardBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovementIndicatorBehaviour.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/screens/screens/GameOverPanel.h"
#include "game/screens/screens/LoadingPanel.h"

namespace content {

namespace {

// Seconds the crossfade takes to cover the screen and to clear it.
constexpr float kCrossfadeIn = 0.5f;
constexpr float kCrossfadeOut = 0.5f;

template <class View>
View& AddPanel(ZantraNavigation::PanelManager& panels, engine::Transform& parent, const std::string& type) {
    engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(type, &parent);
    object.SetActive(false);
    View& view = object.AddComponent<View>();
    view.SetContentType(type);
    panels.AddDefinition(type, &view);
    return view;
}

// A full-screen image over everything else, started hidden.
game::CrossfadeBehaviour& AddCrossfade(engine::Transform& canvas) {
    engine::SceneObject& object =
        engine::SceneObject::CreateWith<engine::RectTransform>("Crossfade", &canvas);
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    object.SetActive(false);
    object.AddComponent<engine::Image>().SetColor(engine::Color::Black());
    auto& crossfade = object.AddComponent<game::CrossfadeBehaviour>();
    crossfade.CrossfadeIn = kCrossfadeIn;
    crossfade.CrossfadeOut = kCrossfadeOut;
    return crossfade;
}

}  // namespace

GameScreens BuildGameScreens() {
    GameScreens screens;
    engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
    ui.AddComponent<engine::Canvas>();
    engine::SceneObject& panelRoot =
        engine::SceneObject::CreateWith<engine::RectTransform>("Panels", &ui.GetTransform());
    screens.Panels = &panelRoot.AddComponent<ZantraNavigation::PanelManager>();

    screens.Loading = &AddPanel<game::LoadingPanel>(*screens.Panels, panelRoot.GetTransform(),
                                                    game::GameContentTypes::LoadingPanel);
    engine::SceneObject& inGame = engine::SceneObject::CreateWith<engine::RectTransform>(
        game::GameContentTypes::InGamePanel, &panelRoot.GetTransform());
    inGame.SetActive(false);
    screens.InGame = &inGame.AddComponent<game::InGamePanel>();
    screens.InGame->SetContentType(game::GameContentTypes::InGamePanel);
    screens.Panels->AddDefinition(game::GameContentTypes::InGamePanel, screens.InGame);
    // The energy centre's card, hidden until the avatar walks in.
    engine::SceneObject& capacityCard = engine::SceneObject::CreateWith<engine::RectTransform>(
        "EnergyCapacityContainer", &inGame.GetTransform());
    capacityCard.SetActive(false);
    screens.InGame->_energyCapacityContainer = &capacityCard.AddComponent<game::CapacityContainer>();
    BindCapacityCard(*screens.InGame->_energyCapacityContainer);
    engine::SceneObject& upgradeCard =
        engine::SceneObject::CreateWith<engine::RectTransform>("UpgradeContainer", &inGame.GetTransform());
    upgradeCard.SetActive(false);
    screens.InGame->_upgradeContainer = &upgradeCard.AddComponent<game::UpgradeContainer>();
    BindUpgradeCard(*screens.InGame->_upgradeContainer);
    BindMapElement(*screens.InGame);
    engine::SceneObject& joystick =
        engine::SceneObject::CreateWith<engine::RectTransform>("MovementIndicator", &inGame.GetTransform());
    screens.MovementIndicator = &joystick.AddComponent<game::MovementIndicatorBehaviour>();
    screens.Hud = BuildHud(*screens.InGame);
    AddActivityBar(*screens.InGame);
    screens.GameOver = &AddPanel<game::GameOverPanel>(*screens.Panels, panelRoot.GetTransform(),
                                                      game::GameContentTypes::GameOverPanel);
    DressGameOverPanel(*screens.GameOver);
    AddProteinPowderBreak(*screens.Panels, panelRoot.GetTransform());

    const AdScreens ads = BuildAdScreens(ui.GetTransform());
    screens.Popups = ads.Popups;
    screens.GamePopups = BuildPopupScreens(*ads.Popups, ads.Popups->GetTransform());
    screens.Overlays = ads.Overlays;
    screens.Crossfade = &AddCrossfade(ui.GetTransform());

    engine::SceneObject& navigation = engine::SceneObject::Create("Navigation", &ui.GetTransform());
    auto& nav = navigation.AddComponent<ZantraNavigation::Nav>();
    nav.SetPanelManagerRef(screens.Panels);
    nav.SetPopupManagerRef(screens.Popups);
    nav.SetOverlayManagerRef(screens.Overlays);
    return screens;
}

}  // namespace content
