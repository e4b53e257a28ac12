#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/activities/farms/FarmerBehaviour.h"

namespace game {

class FarmBehaviour;
class FarmerAIBehaviour;

// The crop farmer of an AI farm worker: it takes the tool of its group's step by itself, narrows the
// worker's patrol every second to the points that still need the step, counts the produce of its harvests
// and, once the group's harvest is complete, sends the worker to the barn with the count. While the barn
// has no room for the worker's product at a harvest, it parks the worker beside the farm and looks again
// every half second. It pays no calories of its own.
class WorkerFarmerBehaviour : public FarmerBehaviour {
  public:
    static constexpr float PrepareToolInterval = 0.1f;
    static constexpr float StorageFullInterval = 0.5f;
    static constexpr float MovementPathInterval = 1.0f;

    FarmerAIBehaviour* FarmerAI() const { return _farmerAIBehaviour.Get(); }
    int CollectAmount() const { return collectAmount; }
    bool IsStorageFullWaiting() const { return static_cast<bool>(_storageFullRoutine); }

    void PrepareTool(FarmWorkingType step);
    void StartStorageFullRoutine();
    // The positions of the group's bed that still need the step, in bed order; none when there are none.
    std::optional<std::vector<engine::Vector3>> PointsToWork() const;

    void Awake() override;
    void Start() override;

  protected:
    void OnSyncFarmEntered() override;
    void OnSyncFarmExit() override;
    void OnSyncFarmCompleted(FarmWorkingType next) override;
    void CollectBurgerSize(int collectSize) override;

  private:
    engine::Routine PrepareToolRoutine(FarmWorkingType step, float interval);
    engine::Routine StorageFullRoutine();
    engine::Routine UpdateMovementPathRoutine();
    FarmBehaviour* FirstReadyFarm() const;
    bool CheckStorageFull() const;

    engine::RoutineHandle _prepareToolRoutine;
    engine::RoutineHandle _storageFullRoutine;
    engine::Ref<FarmerAIBehaviour> _farmerAIBehaviour;
    int collectAmount = 0;
};

}  // namespace game
