/*
 * Looks up the character's energy-farmer side once on waking and passes tool requests on to it,
 * each after a check that the component still exists; without it a prepare call gives null and a
 * break does nothing.
 */
#include "game/activities/farms/EnergyFarmerBehaviour.h"

#include "engine/core/Log.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"

namespace game {

void EnergyFarmerBehaviour::Awake() {
    BaseFarmerBehaviour::Awake();
    // This raw pointer cannot tell when the component is gone, so the tool calls take it through
    // Character(), which tests _farmerComponent first.
    _energyFarmer = dynamic_cast<IEnergyFarmer*>(_farmerComponent.Get());
    if (!_energyFarmer) engine::Log::Error("[EnergyFarmerBehaviour] IEnergyFarmer component needed!");
}

EnergyFarmBehaviour* EnergyFarmerBehaviour::_energyFarmBehaviour() const {
    return dynamic_cast<EnergyFarmBehaviour*>(_farmBehaviour.Get());
}

IEnergyFarmer* EnergyFarmerBehaviour::Character() const {
    // The character's component may be gone before its farmer.
    return _farmerComponent ? _energyFarmer : nullptr;
}

BaseTool* EnergyFarmerBehaviour::PrepareEnergyPowderTool() {
    IEnergyFarmer* character = Character();
    return character ? character->PrepareEnergyPowderTool() : nullptr;
}

BaseTool* EnergyFarmerBehaviour::PrepareWaterTool() {
    IEnergyFarmer* character = Character();
    return character ? character->PrepareWaterTool() : nullptr;
}

void EnergyFarmerBehaviour::BreakTool() {
    if (IEnergyFarmer* character = Character()) character->BreakTool();
}

}  // namespace game
