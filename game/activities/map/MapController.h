#pragma once

#include "engine/core/Event.h"
#include "game/activities/farms/FarmType.h"

namespace game {

// The map's regions, which unlock with their bridge plots and grant regional calorie multipliers. Only the
// announcement the crop farms hear stands so far.
class MapController {
  public:
    // A region granted the multiplier to the farms of a kind.
    static engine::Event<FarmType, float>& RegionFarmUnlocked();
};

}  // namespace game
