/*
 * Works an energy farm for an AI worker. Entering the area subscribes to the farm's stage changes
 * and handles a startable current stage at once; a change may then lead to a storage trip, a wait
 * for room, or a delayed start of the stage. The delayed start runs on the shared scheduler under
 * a key made from this object's address, while the wait for room is a routine of the component.
 * Leaving the area or being destroyed ends the subscription and the delayed start.
 */
#include "game/activities/farms/WorkerEnergyFarmerBehaviour.h"

#include <cstdint>
#include <memory>

#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "game/world/workers/FarmingState.h"
#include "game/world/workers/GoToStorageState.h"
#include "game/world/workers/IdleState.h"

namespace game {

namespace {

using ZantraCoroutine::CoroutineController;

// The stages the farmer has to begin; on a change to another kind, EnergyStatusChanged goes no
// further than putting the tool away.
bool IsStartable(EnergyWorkingType kind) {
    return kind == EnergyWorkingType::Powder || kind == EnergyWorkingType::Water;
}

}  // namespace

void WorkerEnergyFarmerBehaviour::Awake() {
    EnergyFarmerBehaviour::Awake();
    _farmerAIBehaviour = dynamic_cast<FarmerAIBehaviour*>(_farmerComponent.Get());
}

std::string WorkerEnergyFarmerBehaviour::RoutineID() const {
    return "WorkerEnergy" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

bool WorkerEnergyFarmerBehaviour::IsPrepareToolPending() const {
    return CoroutineController::IsCoroutineRunning(RoutineID());
}

bool WorkerEnergyFarmerBehaviour::CheckStorageFull() const {
    FarmerAIBehaviour* ai = _farmerAIBehaviour.Get();
    return ai && ai->CheckStorageFull();
}

void WorkerEnergyFarmerBehaviour::CancelPrepareTool() {
    if (IsPrepareToolPending()) CoroutineController::StopCoroutine(RoutineID());
}

void WorkerEnergyFarmerBehaviour::StopListeningToFarm() {
    if (EnergyFarmBehaviour* farm = listenedFarm_.Get())
        farm->EnergyStatusChanged().Unsubscribe(this, &WorkerEnergyFarmerBehaviour::OnEnergyStatusChanged);
    listenedFarm_ = nullptr;
}

void WorkerEnergyFarmerBehaviour::FarmAreaEntered(BaseFarmBehaviour* farm) {
    auto* energyFarm = dynamic_cast<EnergyFarmBehaviour*>(farm);
    if (!energyFarm) return;
    EnergyFarmerBehaviour::FarmAreaEntered(farm);
    // Drops the earlier subscription first, so that entering twice or moving to another farm
    // leaves one handler registered.
    StopListeningToFarm();
    energyFarm->EnergyStatusChanged().Subscribe(this, &WorkerEnergyFarmerBehaviour::OnEnergyStatusChanged);
    listenedFarm_ = energyFarm;
    // This stage may have begun before the subscription, so it is handled as if just announced.
    // The true flag keeps a Powder stage found on entry from being taken for the end of a cycle.
    if (EnergyStatus* stage = energyFarm->CurrentStatus(); stage && IsStartable(stage->Kind()))
        EnergyStatusChanged(stage, true);
}

void WorkerEnergyFarmerBehaviour::FarmAreaExit(BaseFarmBehaviour* farm) {
    if (!dynamic_cast<EnergyFarmBehaviour*>(farm)) return;
    StopListeningToFarm();
    EnergyFarmerBehaviour::FarmAreaExit(farm);
    CancelPrepareTool();
    BreakTool();
}

void WorkerEnergyFarmerBehaviour::OnEnergyStatusChanged(EnergyStatus* status) {
    EnergyStatusChanged(status, false);
}

void WorkerEnergyFarmerBehaviour::EnergyStatusChanged(EnergyStatus* status, bool isInitialize) {
    const EnergyWorkingType kind = EnergyFarmBehaviour::GetEnergyWorkingType(status);
    EnergyFarmBehaviour* farm = _energyFarmBehaviour();
    FarmerAIBehaviour* ai = _farmerAIBehaviour.Get();
    // Tested before the storage check, so the trip is ordered without asking whether the barn has
    // room.
    if (!isInitialize && kind == EnergyWorkingType::Powder && farm &&
        farm->WateredFarmer() == static_cast<IEnergyFarmer*>(this)) {
        // The cycle it watered has ended: its drinks go to the barn.
        BreakTool();
        if (ai) ai->ChangeState(std::make_unique<GoToStorageState>(farm->CollectItemCount(), *ai));
        return;
    }
    if (_storageFullRoutine) return;
    if (CheckStorageFull()) {
        StartStorageFullRoutine();
        return;
    }
    // One delayed start at a time: a change arriving during its 0.3 s leaves it running with the
    // kind it was given.
    if (IsPrepareToolPending()) return;
    BreakTool();
    if (!IsStartable(kind)) return;
    CoroutineController::StartCoroutine(
        PrepareToolRoutine(engine::Ref<WorkerEnergyFarmerBehaviour>(this), kind), RoutineID());
}

// Static and given a reference, because the scheduler can outlast the component; the farmer is
// looked up again after the wait.
engine::Routine WorkerEnergyFarmerBehaviour::PrepareToolRoutine(engine::Ref<WorkerEnergyFarmerBehaviour> self,
                                                                EnergyWorkingType kind) {
    co_await engine::WaitForSeconds(PrepareToolDelay);
    WorkerEnergyFarmerBehaviour* farmer = self.Get();
    if (!farmer) co_return;
    if (kind == EnergyWorkingType::Powder)
        farmer->PrepareEnergyPowderTool();
    else
        farmer->PrepareWaterTool();
    // The tool is out before the stage starts. The stage is read from the farm after the wait, not
    // carried over from the announcement.
    if (EnergyFarmBehaviour* farm = farmer->_energyFarmBehaviour())
        if (EnergyStatus* stage = farm->CurrentStatus()) stage->StartStatus(false);
}

void WorkerEnergyFarmerBehaviour::StartStorageFullRoutine() {
    if (_storageFullRoutine) return;
    BreakTool();
    FarmerAIBehaviour* ai = _farmerAIBehaviour.Get();
    EnergyFarmBehaviour* farm = _energyFarmBehaviour();
    if (ai && farm) ai->ChangeState(std::make_unique<IdleState>(farm->GetStorageFullPosition(), *ai));
    _storageFullRoutine = engine::Routines::Start(*this, StorageFullRoutine());
}

engine::Routine WorkerEnergyFarmerBehaviour::StorageFullRoutine() {
    while (CheckStorageFull()) co_await engine::WaitForSeconds(StorageFullInterval);
    // Cleared before the state changes, because EnergyStatusChanged ignores stages while the
    // handle is set.
    _storageFullRoutine = {};
    if (FarmerAIBehaviour* ai = _farmerAIBehaviour.Get())
        ai->ChangeState(std::make_unique<FarmingState>(*ai));
}

void WorkerEnergyFarmerBehaviour::OnDestroy() {
    StopListeningToFarm();
    // The delayed start lives on the scheduler, not on this component.
    CancelPrepareTool();
    if (EnergyFarmBehaviour* farm = _energyFarmBehaviour()) farm->ExitFarmArea(this);
    EnergyFarmerBehaviour::OnDestroy();
}

}  // namespace game
