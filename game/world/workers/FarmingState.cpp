/*
 * Keeps the worker walking to and fro along its farm's path with a single routine, started on
 * entry and stopped on exit. The path comes from the farm on the worker's target grid; it is
 * looked up on entry if none is held yet, and again when a grid with a farm opens. A path handed
 * in through UpdateMovementPath goes before the farm's own. The patrol reads its path once at the
 * start, so another path takes effect only through a restart.
 */
#include "game/world/workers/FarmingState.h"

#include "engine/core/SceneObject.h"
#include "game/activities/farms/BaseFarmBehaviour.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/workers/FarmerAIBehaviour.h"

namespace game {

FarmingState::FarmingState(IStateController& controller) : BaseState(controller) {}

// The subscription holds a pointer to this state, so it has to go even if the state is destroyed
// without End.
FarmingState::~FarmingState() {
    ListenForGrids(false);
}

void FarmingState::Begin(BaseState* /*previous*/) {
    GoToFarming();
    _enabled = true;
    ListenForGrids(true);
}

void FarmingState::End(BaseState* /*next*/) {
    _enabled = false;
    ListenForGrids(false);
    StopRoutine();
}

void FarmingState::ListenForGrids(bool listen) {
    // At most one subscription exists, so Begin, End and the destructor need not know who called
    // last.
    if (listen == gridListening_) return;
    if (listen)
        GridController::GridOpened().Subscribe(this, &FarmingState::OnGridOpened);
    else
        GridController::GridOpened().Unsubscribe(this, &FarmingState::OnGridOpened);
    gridListening_ = listen;
}

void FarmingState::GoToFarming() {
    if (_worker) _worker->State = AIStates::RunningToTarget;
    if (_farmMovementPath.empty()) FillFarmMovementPath();
    StopRoutine();
    if (!_farmMovementPath.empty()) StartPatrol();
}

void FarmingState::FillFarmMovementPath() {
    if (!_worker) return;
    GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
    GridBehaviour* grid = grids ? grids->Grids.Find(_worker->TargetGridId) : nullptr;
    if (!grid) return;
    BaseFarmBehaviour* farm = grid->Object().GetComponentInChildren<BaseFarmBehaviour>(true);
    if (farm) _farmMovementPath = farm->GetMovementPath();
}

// A path bought later may be the worker's own farm's; the running patrol keeps the path it started with.
void FarmingState::OnGridOpened(GridBehaviour* grid) {
    if (!grid || !grid->Object().GetComponentInChildren<BaseFarmBehaviour>(true)) return;
    FillFarmMovementPath();
}

void FarmingState::UpdateMovementPath(std::optional<std::vector<engine::Vector3>> path) {
    _updatedMovementPath = std::move(path);
    // Outside Begin and End the path is only stored; the next patrol picks it up.
    if (!_enabled) return;
    StopRoutine();
    if (!_farmMovementPath.empty()) StartPatrol();
}

void FarmingState::StartPatrol() {
    Run(Patrol());
}

engine::Routine FarmingState::Patrol() {
    // Copied, because the routine lives across frames and OnGridOpened may replace the member
    // meanwhile.
    const std::vector<engine::Vector3> path =
        _updatedMovementPath && !_updatedMovementPath->empty() ? *_updatedMovementPath : _farmMovementPath;
    engine::NavMeshAgent* agent = _worker ? _worker->navMeshAgent.Get() : nullptr;
    if (!agent || path.empty()) co_return;
    std::size_t index = 0;
    agent->SetDestination(path[0]);
    _worker->SetMovingState();
    const std::size_t last = path.size() - 1;
    while (true) {
        agent = _worker->navMeshAgent.Get();
        if (!agent) co_return;
        if (path.size() <= 1) {
            _currentRoutine = {};
            forward = true;
            co_return;
        }
        // With four points the targets run 0, 1, 2, 3, 2, 1, 0, 1. After a restart on the way
        // back, forward is still false, so the first arrival at point 0 only turns the direction
        // and the next one moves on to point 1.
        if (agent->RemainingDistance() < ArrivalDistance) {
            if (forward) {
                if (++index >= last) {
                    index = last;
                    forward = false;
                }
            } else if (index <= 1) {
                index = 0;
                forward = true;
            } else {
                --index;
            }
            agent->SetDestination(path[index]);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
