/*
 * Sends the worker to the given point and calls SetIdleState on arrival; after that no routine
 * runs and the state lasts until the controller changes it.
 */
#include "game/world/workers/IdleState.h"

#include "game/world/workers/FarmerAIBehaviour.h"

namespace game {

IdleState::IdleState(engine::Vector3 farmCenter, IStateController& controller)
    : BaseState(controller), _farmCenter(farmCenter) {}

void IdleState::Begin(BaseState* /*previous*/) {
    // The worker counts as Idle from the start of the walk.
    if (_worker) _worker->State = AIStates::Idle;
    StopRoutine();
    Run(Wait());
}

void IdleState::End(BaseState* /*next*/) {
    StopRoutine();
}

engine::Routine IdleState::Wait() {
    FarmerAIBehaviour* worker = _worker;
    worker->SetMovingState();
    if (engine::NavMeshAgent* agent = worker->navMeshAgent.Get()) agent->SetDestination(_farmCenter);
    co_await Arrive(ArrivalDistance);
    worker->SetIdleState();
}

}  // namespace game
