#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/world/workers/BaseState.h"

namespace game {

class GridBehaviour;

// The worker patrols its farm: to and fro along the farm's movement path, or along a narrower path that
// the worker farmer hands in. The patrol's direction belongs to the state and survives a restart of the
// patrol, which always begins at the path's first point.
class FarmingState : public BaseState {
  public:
    static constexpr float ArrivalDistance = 0.2f;

    explicit FarmingState(IStateController& controller);
    ~FarmingState() override;

    void Begin(BaseState* previous) override;
    void End(BaseState* next) override;

    // Stores the path (none or empty: the farm's own) and, while the state is active and the farm has a
    // path, restarts the patrol on it.
    void UpdateMovementPath(std::optional<std::vector<engine::Vector3>> path);

    bool Forward() const { return forward; }
    const std::vector<engine::Vector3>& FarmMovementPath() const { return _farmMovementPath; }

  private:
    void GoToFarming();
    void FillFarmMovementPath();
    void StartPatrol();
    engine::Routine Patrol();
    void OnGridOpened(GridBehaviour* grid);
    void ListenForGrids(bool listen);

    std::vector<engine::Vector3> _farmMovementPath;
    std::optional<std::vector<engine::Vector3>> _updatedMovementPath;
    bool forward = true;
    bool _enabled = false;
    bool gridListening_ = false;
};

}  // namespace game
