/*
 * Picks the step a group of farms should share and puts a newly opened farm on it. The choice
 * looks just at farms that are active and ready.
 */
#include "game/activities/farms/BaseSyncFarmBehavior.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

FarmWorkingType BaseSyncFarmBehavior::GetTargetWorkingType(
    const std::vector<engine::Ref<BaseSyncFarmBehavior>>& farms) {
    bool present[3] = {false, false, false};
    int distinct = 0;
    for (const engine::Ref<BaseSyncFarmBehavior>& ref : farms) {
        const BaseSyncFarmBehavior* farm = ref.Get();
        if (!farm || !farm->IsActiveAndFarmReady()) continue;
        // The enum value is the index, so the values must stay within 0 to 2.
        bool& seen = present[static_cast<int>(farm->CurrentWorkingType())];
        if (!seen) ++distinct;
        seen = true;
    }
    if (distinct == 0) {
        engine::Log::Warning("could not find active farm");
        return FarmWorkingType::Sow;
    }
    const bool sow = present[static_cast<int>(FarmWorkingType::Sow)];
    const bool harvest = present[static_cast<int>(FarmWorkingType::Harvest)];
    // Sow, Water and Harvest together also give Harvest, since this test comes before the
    // lowest-value search.
    if (distinct > 1 && sow && harvest) return FarmWorkingType::Harvest;
    for (int i = 0; i < 3; ++i)
        if (present[i]) return static_cast<FarmWorkingType>(i);
    return FarmWorkingType::Sow;
}

void BaseSyncFarmBehavior::OnGridPrepared() {
    const FarmWorkingType step = GetTargetWorkingType(SynchronizedFarms);
    // Step and readiness are set before the hook, so an override sees a farm that has joined its
    // group.
    _currentWorkingType = step;
    FarmReady = true;
    OnInitializeWithGridOpened(step);
}

}  // namespace game
