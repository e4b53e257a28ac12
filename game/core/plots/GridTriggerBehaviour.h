#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class GridBehaviour;

// A plot's purchase trigger: the avatar walking in starts the energy drain or a rewarded advert attempt,
// walking out stops the drain.
class GridTriggerBehaviour : public engine::Behaviour {
  public:
    void SetGrid(GridBehaviour* grid) { _grid = grid; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

  private:
    static bool IsPlayer(engine::Collider& other);
    // Movement off and on again ends the drag in progress, so the avatar stops at the advert's plot.
    static void EndDrag(engine::Collider& other);

    engine::Ref<GridBehaviour> _grid;
    bool _isRewardedGrid = false;
    bool _rewardedCheck = false;
};

}  // namespace game
