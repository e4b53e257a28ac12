#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/activities/farms/BaseFarmerBehaviour.h"
#include "game/activities/farms/BaseSyncFarmBehavior.h"

namespace game {

// A crop farmer that works a whole synchronised group at once: entering any farm of a group registers it
// and all its partners, the farmer works the step the group is at, and it hears when the whole group has
// completed a step. Walking from one farm of the group into another is not a new entry.
class BaseSyncFarmerBehaviour : public BaseFarmerBehaviour {
  public:
    const std::vector<engine::Ref<BaseSyncFarmBehavior>>& FarmBehaviours() const { return _farmBehaviours; }
    FarmWorkingType SyncWorkingType() const { return _syncWorkingType; }

    bool CanFreeRewarded() const override;
    // The first registered farm that is active and ready: where a worker waits.
    engine::Vector3 GetFarmCenter() const;

    void RegisterFarmEvents(BaseSyncFarmBehavior& farm);
    void UnregisterFarmEvents(BaseSyncFarmBehavior& farm);

    void FarmAreaEntered(BaseFarmBehaviour* farm) override;
    void FarmAreaExit(BaseFarmBehaviour* farm) override;
    void OnFarmWorkCompleted(BaseFarmBehaviour* farm) override;

    void OnDestroy() override;

  protected:
    virtual void OnSyncFarmEntered() = 0;
    virtual void OnSyncFarmExit() = 0;
    virtual void OnSyncFarmCompleted(FarmWorkingType next) = 0;

    bool IsRegistered(const BaseSyncFarmBehavior& farm) const;

    std::vector<engine::Ref<BaseSyncFarmBehavior>> _farmBehaviours;
    std::vector<engine::Ref<BaseSyncFarmBehavior>> _lastEnteredFarmBehaviours;
    FarmWorkingType _syncWorkingType = FarmWorkingType::Sow;
};

}  // namespace game
