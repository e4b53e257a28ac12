#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/activities/farms/FarmTool.h"
#include "game/activities/farms/IBaseFarmer.h"
#include "game/activities/farms/IEnergyFarmer.h"
#include "game/activities/farms/IFarmer.h"
#include "game/world/workers/BaseState.h"
#include "game/world/workers/IStateController.h"
#include "game/world/workers/WorkerAIBehaviour.h"

namespace game {

class BarnBuildingBehaviour;
class HarvestTool;
class RegionalWorkerController;
class SeedTool;
class WaterTool;

// The body of a farm worker: it walks in the state it is given (patrol, the trip to the barn, the wait
// while the barn is full), shows the tools and the sack and plays their animations. The worker farmer on
// the same worker decides when to change state.
class FarmerAIBehaviour : public WorkerAIBehaviour,
                          public IFarmer,
                          public IBaseFarmer,
                          public IEnergyFarmer,
                          public IStateController {
  public:
    // Scene data.
    engine::Ref<game::WaterTool> _waterTool;
    engine::Ref<game::SeedTool> _seedTool;
    engine::Ref<game::HarvestTool> _harvestTool;
    engine::Ref<game::SeedTool> _powderTool;
    engine::Ref<engine::SceneObject> _sackObject;
    engine::Ref<engine::SceneObject> _storageFullCanvas;

    engine::SceneObject* SackObject() const { return _sackObject.Get(); }
    engine::SceneObject* StorageFullCanvas() const { return _storageFullCanvas.Get(); }

    void Move() override;
    void ResetWorker() override;

    BaseState* CurrentState() const override { return currentState_.get(); }
    void ChangeState(std::unique_ptr<BaseState> newState) override;

    void SetIdleState();
    void SetMovingState();
    // Asks the region's barn whether this worker's product is full there, and shows the badge so.
    bool CheckStorageFull();
    void CollectReward(int collectSize);
    void ShowSack(bool shown);
    // The region's controller and its barn, or none.
    RegionalWorkerController* Region() const;
    BarnBuildingBehaviour* Barn() const;

    FarmTool* PrepareSeedTool() override;
    FarmTool* PrepareWaterTool() override;
    FarmTool* PrepareHarvestTool() override;
    BaseTool* PrepareEnergyPowderTool() override;
    void BreakTool() override;
    void FarmAreaEntered(BaseFarmBehaviour* /*farm*/) override {}
    void FarmAreaExit(BaseFarmBehaviour* /*farm*/) override {}
    void OnWateringEnd() {}

    void OnDestroy() override;

  private:
    FarmTool* ShowTool(FarmTool* tool, const char* trigger);
    void SetAnimatorBools(bool idle, bool moving);

    std::unique_ptr<BaseState> currentState_;
    // The state that ended last, kept until the next change: a state's own routine may be the one that
    // asked for the change, and it must not outlive its object within that step.
    std::unique_ptr<BaseState> endedState_;
};

}  // namespace game
