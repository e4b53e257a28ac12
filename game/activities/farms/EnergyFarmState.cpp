/*
 * Turns the farm's live stage into the one number its record holds, both when a record is made and
 * when it is refreshed, so the two paths always agree.
 */
#include "game/activities/farms/EnergyFarmState.h"

#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"

namespace game {

namespace {

// Powder, Shake and Collect give 0 just as no stage does; only Water, where the powder is already
// in, gives 1.
int StatusOrderOf(const EnergyFarmBehaviour& farm) {
    const EnergyStatus* current = farm.CurrentStatus();
    return current && current->Kind() == EnergyWorkingType::Water ? 1 : 0;
}

}  // namespace

EnergyFarmState::EnergyFarmState(EnergyFarmBehaviour& farm) : _energyFarmBehaviour(farm) {
    Initialize();
}

std::string EnergyFarmState::Id() const {
    return _energyFarmBehaviour.FarmId();
}

void EnergyFarmState::ReplaceWithCurrent() {
    _jobStateData = CreateDefaultStateData();
    SaveState();
}

std::shared_ptr<EnergyFarmStateData> EnergyFarmState::CreateDefaultStateData() {
    return std::make_shared<EnergyFarmStateData>(StatusOrderOf(_energyFarmBehaviour), Id());
}

void EnergyFarmState::SetCurrentData(EnergyFarmStateData& stateData) {
    stateData.StatusOrder = StatusOrderOf(_energyFarmBehaviour);
}

}  // namespace game
