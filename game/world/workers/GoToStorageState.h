#pragma once

#include "engine/math/Vector3.h"
#include "game/world/workers/BaseState.h"

namespace game {

// The worker carries its harvest to the region's barn, hands it in there and goes back to farming.
class GoToStorageState : public BaseState {
  public:
    static constexpr float ArrivalDistance = 0.3f;

    GoToStorageState(int collectSize, IStateController& controller);

    void Begin(BaseState* previous) override;
    void End(BaseState* next) override;

    int CollectSize() const { return _collectSize; }

  private:
    engine::Routine Carry();

    // (0, 0, 0) until worked out from the barn, once per state.
    engine::Vector3 _storagePosition;
    int _collectSize = 0;
};

}  // namespace game
