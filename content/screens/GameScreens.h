#pragma once

namespace ZantraNavigation {
class PanelManager;
}

namespace game {
class InGamePanel;
class MovementIndicatorBehaviour;
}  // namespace game

namespace content {

struct GameScreens {
    ZantraNavigation::PanelManager* Panels = nullptr;
    game::InGamePanel* InGame = nullptr;
    game::MovementIndicatorBehaviour* MovementIndicator = nullptr;
};

// The game's screen root: a canvas with the panel manager, the in-game panel bound as "InGamePanel" (the
// joystick inside it) and the navigation component.
GameScreens BuildGameScreens();

}  // namespace content
