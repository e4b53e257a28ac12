/*
 * Drives a worker by polling distances: each Update checks whether it is near its work site or its
 * starting point and sets the next destination. Two flags shared by both kinds of route decide
 * when a load is due: _initialTarget holds until the first work site is reached, and
 * _isRewardGiven limits each return to one load. PlayerData's stored-amount events refresh the
 * full state, and while that is set Update does nothing. OnEnable prepares the agent, speed, flags
 * and subscription.
 */
#include "game/world/workers/WorkerBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerStorageController.h"

namespace game {

namespace {

const int kMoving = engine::Animator::StringToHash("Moving");

}  // namespace

// Level 10 gives 4.5; from level 25 on the result stays at 6, and a negative level stays at 3.5.
float WorkerBehaviour::SpeedAtLevel(int level) {
    return std::clamp(static_cast<float>(level) * 0.1f + 3.5f, 3.5f, 6.0f);
}

void WorkerBehaviour::Move(engine::Vector3 initialPos, engine::Vector3 targetPos) {
    GetTransform().SetPosition(initialPos);
    InitialPoint = initialPos;
    TargetPos = targetPos;
    // A worker that walks routes only stores the points here; its destinations come from
    // PickRoute.
    if (_isOnePointTarget) SetDestination(targetPos);
}

void WorkerBehaviour::MoveMultipleTarget(engine::Vector3 initialPoint, const Path& firstTargets,
                                         const Path& secondTargets) {
    GetTransform().SetPosition(initialPoint);
    InitialPoint = initialPoint;
    _firstTargets = firstTargets;
    _secondTargets = secondTargets;
    PickRoute();
}

// Draws one of the two routes with about even chance and heads for the waypoint at the current
// index. If that waypoint is missing, the agent keeps its old destination.
void WorkerBehaviour::PickRoute() {
    _currentTargets = engine::Random::Value() >= 0.5f ? 1 : 2;
    const Path& route = _currentTargets == 1 ? _firstTargets : _secondTargets;
    if (_multipleTargetIndex < route.size() && route[_multipleTargetIndex])
        SetDestination(route[_multipleTargetIndex]->Position());
}

// A storage without its controller counts as not full, so the worker keeps walking.
bool WorkerBehaviour::StorageFullNow() const {
    WorkerStorageController* storage = WorkerStorageController::Instance();
    if (!storage) return false;
    PlayerData& data = PlayerData::Instance();
    if (_id == 2)
        return data.StoredMeatAmount() >= storage->GetMeatOrCandyStorageCapacity(data.MeatStorageLevel());
    return data.StoredCandyAmount() >= storage->GetMeatOrCandyStorageCapacity(data.SweetStorageLevel());
}

void WorkerBehaviour::SetWorkerSettings(int id) {
    PlayerData& data = PlayerData::Instance();
    WorkerSpeed = SpeedAtLevel(id == 2 ? data.Worker2Level() : data.Worker1Level());
    if (id == 1 || id == 2) SetIsStorageFull(StorageFullNow());
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetSpeed(WorkerSpeed);
}

void WorkerBehaviour::SetIsStorageFull(bool full) {
    ToggleMovement(!full);
    _isStorageFull = full;
    if (engine::SceneObject* text = _storageFullText.Get()) text->SetActive(full);
}

void WorkerBehaviour::ToggleMovement(bool canMove) {
    // Only the speed changes and the destination stays, so the worker resumes the same leg when it
    // may move again.
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetSpeed(canMove ? WorkerSpeed : 0.0f);
    if (engine::Animator* a = animator.Get()) a->SetBool(kMoving, canMove);
}

void WorkerBehaviour::OnEnable() {
    // The agent has to be found before SetWorkerSettings, which passes the speed on to it.
    _navMeshAgent = Object().GetComponent<engine::NavMeshAgent>();
    _multipleTargetIndex = 0;
    SetWorkerSettings(_id);
    // The worker begins at its starting point, so this flag keeps that first moment there from
    // counting as a return.
    _initialTarget = true;
    _isRewardGiven = false;
    Listen(true);
}

void WorkerBehaviour::OnDisable() {
    Listen(false);
}

void WorkerBehaviour::Listen(bool listen) {
    PlayerData& data = PlayerData::Instance();
    // The old subscription is dropped by the id it was made with, not by _id, which may have
    // changed since. Dropping it first also keeps repeated calls from subscribing twice.
    if (listeningId_ != 0) {
        (listeningId_ == 2 ? data.StoredMeatAmountChanged() : data.StoredCandyAmountChanged())
            .Unsubscribe(this, &WorkerBehaviour::OnStoredAmountChanged);
        listeningId_ = 0;
    }
    if (!listen || (_id != 1 && _id != 2)) return;
    (_id == 2 ? data.StoredMeatAmountChanged() : data.StoredCandyAmountChanged())
        .Subscribe(this, &WorkerBehaviour::OnStoredAmountChanged);
    listeningId_ = _id;
}

void WorkerBehaviour::OnStoredAmountChanged() {
    SetIsStorageFull(StorageFullNow());
}

bool WorkerBehaviour::Near(engine::Vector3 point) const {
    return (GetTransform().Position() - point).Magnitude() <= NearDistance;
}

void WorkerBehaviour::ShowSack(bool shown) {
    if (engine::SceneObject* sack = _sackModel.Get()) sack->SetActive(shown);
}

void WorkerBehaviour::SetDestination(engine::Vector3 point) {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetDestination(point);
}

void WorkerBehaviour::Update() {
    // The route index and both flags stay untouched while the storage is full, so the trip
    // continues where it stopped.
    if (_isStorageFull) return;
    engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent) return;
    if (_isOnePointTarget)
        UpdateOnePointTarget(*agent);
    else
        UpdateMultipleTarget(*agent);
}

// A load the server's settings make no number of (or less than nothing) adds nothing.
void WorkerBehaviour::AddLoad(int level, void (WorkerStorageController::*add)(float)) {
    WorkerStorageController* storage = WorkerStorageController::Instance();
    GameController* game = GameController::Instance();
    if (!storage || !game) return;
    const float load = game->EconomyController().GetWorkerCapacity(level);
    if (!std::isfinite(load) || load <= 0.0f) {
        engine::Log::Warning("[WorkerBehaviour] A load of " + std::to_string(load) + " is not added");
        return;
    }
    (storage->*add)(load);
}

// At the site the worker turns home with the sack and both flags are cleared. Back within 1 unit
// of InitialPoint the load is added and _isRewardGiven set, so the following frames near that
// point add nothing until the site has been reached again.
void WorkerBehaviour::UpdateOnePointTarget(engine::NavMeshAgent& agent) {
    if (Near(TargetPos)) {
        agent.SetDestination(InitialPoint);
        _initialTarget = false;
        _isRewardGiven = false;
        ShowSack(true);
    }
    if (Near(InitialPoint)) {
        agent.SetDestination(TargetPos);
        if (!_initialTarget && !_isRewardGiven) {
            AddLoad(PlayerData::Instance().Worker1Level(), &WorkerStorageController::AddCandyToStorage);
            _isRewardGiven = true;
        }
        ShowSack(false);
    }
}

void WorkerBehaviour::UpdateMultipleTarget(engine::NavMeshAgent& agent) {
    // Until PickRoute has chosen a route there is no waypoint to follow.
    if (_currentTargets != 0) {
        const Path& route = _currentTargets == 1 ? _firstTargets : _secondTargets;
        const engine::Transform* waypoint =
            _multipleTargetIndex < route.size() ? route[_multipleTargetIndex].Get() : nullptr;
        if (route.empty() || (waypoint && Near(waypoint->Position()))) {
            // On a route of three waypoints, reaching index 0 leads to 1 and reaching 1 leads to
            // 2; at index 2 the next would be 3, so the index returns to 0 and the worker heads
            // home.
            if (route.empty() || _multipleTargetIndex + 1 >= route.size()) {
                _multipleTargetIndex = 0;
                agent.SetDestination(InitialPoint);
                _initialTarget = false;
                _isRewardGiven = false;
                ShowSack(true);
            } else {
                ++_multipleTargetIndex;
                if (const engine::Transform* next = route[_multipleTargetIndex].Get())
                    agent.SetDestination(next->Position());
            }
        }
    }
    if (Near(InitialPoint)) {
        // This runs on each frame spent near the starting point, so the choice may still switch
        // until the worker has left it.
        PickRoute();
        ShowSack(false);
        // The flags work as for the single-point worker: one load for each return, none before a
        // route has been walked to its end.
        if (!_initialTarget && !_isRewardGiven) {
            AddLoad(PlayerData::Instance().Worker2Level(), &WorkerStorageController::AddMeatToStorage);
            _isRewardGiven = true;
        }
    }
}

}  // namespace game
