#pragma once

#include "game/screens/hud/MiniGameStartUIBundle.h"

namespace game {

// One interaction's art on the NPC prompt: the same three sprites as an activity's start-panel art.
class InteractionUIBundle : public MiniGameStartUIBundle {
  public:
    using MiniGameStartUIBundle::MiniGameStartUIBundle;
};

}  // namespace game
