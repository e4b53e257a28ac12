#pragma once

#include "engine/math/Vector3.h"
#include "game/world/workers/BaseState.h"

namespace game {

// The worker walks to a point beside its farm and waits there until the worker farmer moves it on.
class IdleState : public BaseState {
  public:
    static constexpr float ArrivalDistance = 0.2f;

    IdleState(engine::Vector3 farmCenter, IStateController& controller);

    void Begin(BaseState* previous) override;
    void End(BaseState* next) override;

  private:
    engine::Routine Wait();

    engine::Vector3 _farmCenter;
};

}  // namespace game
