/*
 * Runs a crop farm worker without a player. Entering a group takes out the tool of the group's
 * step, a completed step swaps it after a short delay, and a completed harvest that brought
 * produce sends the worker to storage with the count. A full barn at the harvest step leads to a
 * wait instead, which ends by returning to farming and taking the tool out again. Alongside this,
 * a routine begun in Start keeps giving the farming state the positions that still need work.
 */
#include "game/activities/farms/WorkerFarmerBehaviour.h"

#include <limits>
#include <memory>

#include "engine/core/Transform.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/FarmingState.h"
#include "game/world/workers/GoToStorageState.h"
#include "game/world/workers/IdleState.h"

namespace game {

void WorkerFarmerBehaviour::Awake() {
    FarmerBehaviour::Awake();
    _farmerAIBehaviour = dynamic_cast<FarmerAIBehaviour*>(_farmerComponent.Get());
}

void WorkerFarmerBehaviour::Start() {
    engine::Routines::Start(*this, UpdateMovementPathRoutine());
}

bool WorkerFarmerBehaviour::CheckStorageFull() const {
    FarmerAIBehaviour* ai = _farmerAIBehaviour.Get();
    return ai && ai->CheckStorageFull();
}

void WorkerFarmerBehaviour::PrepareTool(FarmWorkingType step) {
    switch (step) {
        case FarmWorkingType::Sow:
            PrepareSeedTool();
            break;
        case FarmWorkingType::Water:
            PrepareWaterTool();
            break;
        case FarmWorkingType::Harvest:
            PrepareHarvestTool();
            break;
    }
}

engine::Routine WorkerFarmerBehaviour::PrepareToolRoutine(FarmWorkingType step, float interval) {
    co_await engine::WaitForSeconds(interval);
    PrepareTool(step);
}

void WorkerFarmerBehaviour::CollectBurgerSize(int collectSize) {
    if (collectSize <= 0) return;
    // Stops at the largest int instead of overflowing; the subtraction is in range because
    // collectSize is positive here. With a 32-bit int, 2147483640 held and 10 added gives
    // 2147483647.
    collectAmount = collectAmount > std::numeric_limits<int>::max() - collectSize
                        ? std::numeric_limits<int>::max()
                        : collectAmount + collectSize;
}

void WorkerFarmerBehaviour::OnSyncFarmEntered() {
    FarmerBehaviour::OnSyncFarmEntered();
    // The count starts over on entry; OnSyncFarmCompleted reads it but does not clear it.
    collectAmount = 0;
    if (_syncWorkingType == FarmWorkingType::Harvest && CheckStorageFull()) {
        StartStorageFullRoutine();
        return;
    }
    PrepareTool(_syncWorkingType);
}

void WorkerFarmerBehaviour::OnSyncFarmExit() {
    FarmerBehaviour::OnSyncFarmExit();
    // The delayed tool is dropped once no farm is registered; while one remains, the worker still
    // needs it.
    if (_prepareToolRoutine && _farmBehaviours.empty()) _prepareToolRoutine.Stop();
}

// The trip to the barn follows the group's completed harvest (the step moving on to sowing), so that a
// harvest that brought this worker nothing sends it nowhere and every completed harvest with produce sends
// it once.
void WorkerFarmerBehaviour::OnSyncFarmCompleted(FarmWorkingType next) {
    // Step changes during the wait are ignored, since StorageFullRoutine takes the tool for
    // whatever step is current when it ends.
    if (_storageFullRoutine) return;
    if (next == FarmWorkingType::Harvest && CheckStorageFull()) {
        StartStorageFullRoutine();
        return;
    }
    FarmerAIBehaviour* ai = _farmerAIBehaviour.Get();
    if (next == FarmWorkingType::Sow) {
        BreakTool();
        if (collectAmount > 0 && ai) {
            ai->ChangeState(std::make_unique<GoToStorageState>(collectAmount, *ai));
            // Returns without scheduling a tool; OnSyncFarmEntered takes one out when the worker
            // next enters.
            return;
        }
    } else {
        BreakTool();
    }
    // Replaces a tool change still waiting, so of two steps completed within 0.1 s the later one
    // decides the tool.
    if (_prepareToolRoutine) _prepareToolRoutine.Stop();
    _prepareToolRoutine = engine::Routines::Start(*this, PrepareToolRoutine(next, PrepareToolInterval));
}

void WorkerFarmerBehaviour::StartStorageFullRoutine() {
    if (_storageFullRoutine) return;
    BreakTool();
    if (FarmerAIBehaviour* ai = _farmerAIBehaviour.Get())
        ai->ChangeState(std::make_unique<IdleState>(GetFarmCenter(), *ai));
    _storageFullRoutine = engine::Routines::Start(*this, StorageFullRoutine());
}

engine::Routine WorkerFarmerBehaviour::StorageFullRoutine() {
    while (CheckStorageFull()) co_await engine::WaitForSeconds(StorageFullInterval);
    // Cleared before the state changes, since a set handle makes OnSyncFarmCompleted and
    // StartStorageFullRoutine return early.
    _storageFullRoutine = {};
    if (FarmerAIBehaviour* ai = _farmerAIBehaviour.Get())
        ai->ChangeState(std::make_unique<FarmingState>(*ai));
    PrepareTool(_syncWorkingType);
}

FarmBehaviour* WorkerFarmerBehaviour::FirstReadyFarm() const {
    for (const engine::Ref<BaseSyncFarmBehavior>& registered : _farmBehaviours)
        if (auto* farm = dynamic_cast<FarmBehaviour*>(registered.Get()); farm && farm->IsActiveAndFarmReady())
            return farm;
    return nullptr;
}

std::optional<std::vector<engine::Vector3>> WorkerFarmerBehaviour::PointsToWork() const {
    const FarmBehaviour* farm = FirstReadyFarm();
    if (!farm) return std::nullopt;
    // For Water this is Seed, so a bed of Empty, Seed, Plant, Seed yields the second and fourth
    // positions.
    const SeedStatus wanted = StepSource(_syncWorkingType);
    std::vector<engine::Vector3> path;
    for (const engine::Ref<SeedPoint>& point : farm->SyncSeedPoints())
        if (point && point->SeedStatus() == wanted) path.push_back(point->GetTransform().Position());
    if (path.empty()) return std::nullopt;
    return path;
}

engine::Routine WorkerFarmerBehaviour::UpdateMovementPathRoutine() {
    co_await engine::NextFrame();
    while (true) {
        FarmerAIBehaviour* ai = _farmerAIBehaviour.Get();
        auto* farming = ai ? dynamic_cast<FarmingState*>(ai->CurrentState()) : nullptr;
        // PointsToWork also returns nullopt when no farm is ready. Testing for a ready farm first
        // means that a nullopt passed on here says the bed has no point left for the step.
        if (farming && !_farmBehaviours.empty() && FirstReadyFarm())
            farming->UpdateMovementPath(PointsToWork());
        co_await engine::WaitForSeconds(MovementPathInterval);
    }
}

}  // namespace game
