#pragma once

#include "engine/core/Component.h"
#include "game/world/characters/Sport.h"

namespace game {

// A sportsperson that only loops its exercise.
class SportspersonBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    Sport _sport = Sport::Sprint;

    void OnEnable() override;
};

}  // namespace game
