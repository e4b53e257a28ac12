#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/activities/farms/EnergyFarmerBehaviour.h"
#include "game/activities/farms/EnergyWorkingType.h"

namespace game {

class EnergyStatus;
class FarmerAIBehaviour;

// The energy farmer of an AI farm worker: it starts Powder and Water by itself 0.3 s after they become
// due, carries the drinks of a cycle it watered to its barn as soon as the next Powder is announced, and
// waits at the station's waiting point while its barn is full, looking again every half second.
class WorkerEnergyFarmerBehaviour : public EnergyFarmerBehaviour {
  public:
    static constexpr float PrepareToolDelay = 0.3f;
    static constexpr float StorageFullInterval = 0.5f;

    // The scheduler key of its delayed stage start.
    std::string RoutineID() const;
    FarmerAIBehaviour* FarmerAI() const { return _farmerAIBehaviour.Get(); }
    bool IsStorageFullWaiting() const { return static_cast<bool>(_storageFullRoutine); }
    bool IsPrepareToolPending() const;

    void FarmAreaEntered(BaseFarmBehaviour* farm) override;
    void FarmAreaExit(BaseFarmBehaviour* farm) override;
    void StartStorageFullRoutine();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnEnergyStatusChanged(EnergyStatus* status);
    void EnergyStatusChanged(EnergyStatus* status, bool isInitialize);
    void CancelPrepareTool();
    bool CheckStorageFull() const;
    static engine::Routine PrepareToolRoutine(engine::Ref<WorkerEnergyFarmerBehaviour> self,
                                              EnergyWorkingType kind);
    engine::Routine StorageFullRoutine();
    void StopListeningToFarm();

    engine::RoutineHandle _storageFullRoutine;
    engine::Ref<FarmerAIBehaviour> _farmerAIBehaviour;
    engine::Ref<EnergyFarmBehaviour> listenedFarm_;
};

}  // namespace game
