#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/activities/farms/BaseFarmBehaviour.h"

namespace game {

// A farm that works in step with partner farms: when its plot is bought during play it joins the step
// its group is at.
class BaseSyncFarmBehavior : public BaseFarmBehaviour {
  public:
    // Scene data: the partners, without the farm itself.
    std::vector<engine::Ref<BaseSyncFarmBehavior>> SynchronizedFarms;

    // The step a group should be at: the smallest step among its active, ready farms, except that a
    // group both back at Sow and still at Harvest finishes the harvest first; Sow (and a warning) when
    // no farm of the list is active and ready.
    static FarmWorkingType GetTargetWorkingType(const std::vector<engine::Ref<BaseSyncFarmBehavior>>& farms);

  protected:
    void OnGridPrepared() override;
    virtual void OnInitializeWithGridOpened(FarmWorkingType /*type*/) {}
};

}  // namespace game
