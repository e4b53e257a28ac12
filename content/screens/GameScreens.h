#pragma once

#include "content/screens/HudScreens.h"
#include "content/screens/PopupScreens.h"

namespace ZantraNavigation {
class OverlayManager;
class PanelManager;
class PopupManager;
}  // namespace ZantraNavigation

namespace game {
class CrossfadeBehaviour;
class GameOverPanel;
class InGamePanel;
class LoadingPanel;
class MovementIndicatorBehaviour;
}  // namespace game

namespace content {

struct GameScreens {
    ZantraNavigation::PanelManager* Panels = nullptr;
    ZantraNavigation::PopupManager* Popups = nullptr;
    ZantraNavigation::OverlayManager* Overlays = nullptr;
    PopupScreens GamePopups;
    game::LoadingPanel* Loading = nullptr;
    game::InGamePanel* InGame = nullptr;
    game::GameOverPanel* GameOver = nullptr;
    game::CrossfadeBehaviour* Crossfade = nullptr;
    game::MovementIndicatorBehaviour* MovementIndicator = nullptr;
    HudScreens Hud;
};

// The game's screen root: a canvas with the panel manager ("LoadingPanel", "InGamePanel" with the joystick,
// the coin row, the rage countdown and the start panel inside it, "GameOverPanel"), the advert screens'
// popups and overlays with the game's own popups, the crossfade over all of them and the navigation
// component.
GameScreens BuildGameScreens();

}  // namespace content
