#pragma once

#include "engine/core/Component.h"

namespace game {

// The avatar's rage mode: its crown, colour, animation and countdown. Nothing starts rage yet, so the
// journey reset's ResetRage has nothing to end.
class RageModeBehaviour : public engine::Behaviour {
  public:
    void ResetRage() {}
};

}  // namespace game
