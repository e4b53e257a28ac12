#include "game/activities/map/MapController.h"

#include "engine/core/ProcessState.h"

namespace game {

engine::Event<FarmType, float>& MapController::RegionFarmUnlocked() {
    static engine::ProcessLocal<engine::Event<FarmType, float>> event;
    return *event;
}

}  // namespace game
