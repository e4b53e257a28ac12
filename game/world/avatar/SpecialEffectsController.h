#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/assets/SpecialEffects.h"

namespace game {

class Player;

// The scene's holder of the special-effect routines, one slot per effect; food pickups reach the avatar
// through it.
class SpecialEffectsController : public engine::Behaviour {
  public:
    static constexpr int EffectCount = 2;

    Player* GetPlayer() const { return _player.Get(); }
    engine::RoutineHandle& Slot(SpecialEffects effect) { return _routines[static_cast<int>(effect)]; }

    void Awake() override;

  private:
    std::array<engine::RoutineHandle, EffectCount> _routines;
    engine::Ref<Player> _player;
};

}  // namespace game
