/*
 * Builds and refreshes a crop farm's record from the farm's live seed statuses and current step. A
 * default record is made as a new object, while a refresh rewrites the existing one and leaves its
 * id alone.
 */
#include "game/activities/farms/PlantFarmState.h"

#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/SeedPoint.h"

namespace game {

namespace {

// A missing point counts as Empty instead of being skipped, so each index still matches the farm's
// own list.
std::vector<SeedStatus> Statuses(const FarmBehaviour& farm) {
    std::vector<SeedStatus> statuses;
    for (const engine::Ref<SeedPoint>& point : farm.SeedPoints())
        statuses.push_back(point ? point->SeedStatus() : SeedStatus::Empty);
    return statuses;
}

}  // namespace

PlantFarmState::PlantFarmState(FarmBehaviour& farm) : _farmBehaviour(farm) {
    // Called here and not in the base constructor, where this class's overrides would not be
    // reached yet. The farm's points and step must already be set up.
    Initialize();
}

std::string PlantFarmState::Id() const {
    return _farmBehaviour.FarmId();
}

void PlantFarmState::ReplaceWithCurrent() {
    _jobStateData = CreateDefaultStateData();
    SaveState();
}

std::shared_ptr<PlantFarmStateData> PlantFarmState::CreateDefaultStateData() {
    return std::make_shared<PlantFarmStateData>(Statuses(_farmBehaviour), _farmBehaviour.CurrentWorkingType(),
                                                Id());
}

void PlantFarmState::SetCurrentData(PlantFarmStateData& stateData) {
    stateData.FarmWorkingType = _farmBehaviour.CurrentWorkingType();
    stateData.SeedStatusArray = Statuses(_farmBehaviour);
}

}  // namespace game
