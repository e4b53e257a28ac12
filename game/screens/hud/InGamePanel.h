#pragma once

#include "foundation/navigation/PanelView.h"

namespace game {

// The HUD panel of the running game. Activities start only while it exists; its counters, bar, joystick
// and cards hang below it in the scene.
class InGamePanel : public ZantraNavigation::PanelView {};

}  // namespace game
