/*
 * Runs one delivery as a routine: find the barn's start point, walk there with the sack shown,
 * hand in the amount given at construction, then switch the worker to a new FarmingState. Without
 * a barn or start point it switches back at once and nothing is handed in. End stops the routine,
 * so a trip cut short by another state change collects no reward.
 */
#include "game/world/workers/GoToStorageState.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/FarmingState.h"

namespace game {

namespace {

// The squared limit 1e-10 means points closer than 0.00001 count as equal, which absorbs float
// rounding.
bool Same(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

}  // namespace

GoToStorageState::GoToStorageState(int collectSize, IStateController& controller)
    : BaseState(controller), _collectSize(collectSize) {}

void GoToStorageState::Begin(BaseState* /*previous*/) {
    if (_worker) _worker->State = AIStates::RunningToStorage;
    StopRoutine();
    Run(Carry());
}

void GoToStorageState::End(BaseState* /*next*/) {
    StopRoutine();
}

engine::Routine GoToStorageState::Carry() {
    FarmerAIBehaviour* worker = _worker;
    engine::Transform& self = worker->GetTransform();
    if (Same(_storagePosition, engine::Vector3::Zero())) {
        BarnBuildingBehaviour* barn = worker->Barn();
        engine::Transform* start = barn ? barn->AIStartTransform.Get() : nullptr;
        if (!start) {
            // Nowhere to carry it: the harvest stays with the worker, which farms on.
            engine::Log::Warning("[GoToStorageState] Region " + std::to_string(worker->RegionId) +
                                 " has no barn to hand in at");
            worker->ChangeState(std::make_unique<FarmingState>(*worker));
            co_return;
        }
        // The worker's own height is kept, so the facing computed below is level and the worker
        // does not tilt towards the barn.
        _storagePosition = {start->Position().x, self.Position().y, start->Position().z};
    }
    if (engine::NavMeshAgent* agent = worker->navMeshAgent.Get();
        agent && !Same(agent->Destination(), _storagePosition)) {
        worker->SetMovingState();
        const engine::Vector3 facing = _storagePosition - self.Position();
        // A zero vector has no direction to look in, so the rotation is left as it is.
        if (facing.SqrMagnitude() > 0.0f) self.SetRotation(engine::Quaternion::LookRotation(facing));
        agent->SetDestination(_storagePosition);
    }
    worker->ShowSack(true);
    co_await Arrive(ArrivalDistance);
    worker->SetIdleState();
    worker->CollectReward(_collectSize);
    // The change ends this state; nothing of it is touched afterwards.
    worker->ChangeState(std::make_unique<FarmingState>(*worker));
}

}  // namespace game
