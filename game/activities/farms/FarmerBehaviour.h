#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/activities/farms/BaseSyncFarmerBehaviour.h"
#include "game/activities/farms/IFarmer.h"

namespace game {

class FarmTool;
class SeedPoint;

// The crop farmer proper: takes and drops the character's tools and turns every harvest it made into
// produce, one unit every 0.2 s, a random count around the remote collect count.
class FarmerBehaviour : public BaseSyncFarmerBehaviour, public IFarmer {
  public:
    static constexpr float ProduceInterval = 0.2f;
    static constexpr float ProduceImpulseSpread = 5.0f;
    static constexpr float ProduceImpulseUp = 5.0f;

    // Units of produce of the farmer's last harvested point.
    int CollectSize() const { return _collectSize; }
    FarmTool* CurrentTool() const { return _currentTool.Get(); }

    FarmTool* PrepareSeedTool() override;
    FarmTool* PrepareWaterTool() override;
    FarmTool* PrepareHarvestTool() override;
    void BreakTool() override;

    // The units a harvested point yields: one to three around the remote count, never fewer than one.
    static int RollCollectSize();

    void OnHarvestDone(FarmerBehaviour* farmer, SeedPoint* point);

    // Fails with "IFarmer component needed!" when the character's component holds no crop tools.
    void Awake() override;
    void OnDestroy() override;

  protected:
    void OnSyncFarmEntered() override;
    void OnSyncFarmExit() override;
    void OnSyncFarmCompleted(FarmWorkingType /*next*/) override {}

    virtual void CollectBurgerSize(int /*collectSize*/) {}
    virtual void CollectCallback(float /*calorieAmount*/) {}
    virtual float GetCalorieAmount(int /*collectSize*/) { return 1.0f; }
    // The produce flies to the counters when collected; only the player's does.
    virtual bool IsPlayerFarmer() const { return false; }

    IFarmer* _farmer = nullptr;

  private:
    FarmTool* Take(FarmTool* tool);
    engine::Routine CreateMeats(engine::Ref<SeedPoint> point);
    void ListenForHarvests(bool listen);

    engine::Ref<FarmTool> _currentTool;
    int _collectSize = 0;
    bool harvestListening_ = false;
};

}  // namespace game
