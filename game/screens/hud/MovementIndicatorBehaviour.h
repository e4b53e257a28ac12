#pragma once

#include "engine/core/Component.h"

namespace game {

// The on-screen joystick of the in-game panel, which follows the drag while movement is on. The movement
// switches it with movement itself; until the panel draws the joystick there is nothing to show or hide.
class MovementIndicatorBehaviour : public engine::Behaviour {
  public:
    void Initialize() {}
    void Deinitialize() {}
};

}  // namespace game
