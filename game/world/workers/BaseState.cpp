/*
 * Ties a state's coroutine to its farmer worker, so that a state has at most one routine in
 * _currentRoutine and destroying the state stops it. With a controller of another kind _worker is
 * null and Run starts nothing.
 */
#include "game/world/workers/BaseState.h"

#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/IStateController.h"

namespace game {

BaseState::BaseState(IStateController& controller)
    : _worker(dynamic_cast<FarmerAIBehaviour*>(&controller)), controller_(&controller) {}

BaseState::~BaseState() {
    StopRoutine();
}

void BaseState::Run(engine::Routine routine) {
    // Comes before the check, so the old routine ends even when the new one cannot start.
    StopRoutine();
    if (!_worker || !_worker->Object().ActiveInHierarchy()) return;
    _currentRoutine = engine::Routines::Start(*_worker, std::move(routine));
}

void BaseState::StopRoutine() {
    if (_currentRoutine) _currentRoutine.Stop();
    _currentRoutine = {};
}

engine::Routine BaseState::Arrive(float distance) {
    FarmerAIBehaviour* worker = _worker;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    while (true) {
        engine::NavMeshAgent* agent = worker ? worker->navMeshAgent.Get() : nullptr;
        if (!agent || agent->RemainingDistance() <= distance) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace game
