#pragma once

#include "game/activities/farms/BaseFarmerBehaviour.h"
#include "game/activities/farms/IEnergyFarmer.h"

namespace game {

class EnergyFarmBehaviour;

// The base of the energy-drink farm's farmers: it reaches the character's powder bag and watering can
// through the character's IEnergyFarmer side.
class EnergyFarmerBehaviour : public BaseFarmerBehaviour, public IEnergyFarmer {
  public:
    BaseTool* PrepareEnergyPowderTool() override;
    BaseTool* PrepareWaterTool() override;
    void BreakTool() override;

    void Awake() override;

  protected:
    void OnFarmCompleted(FarmWorkingType /*next*/) override {}
    // The entered farm when it is an energy-drink farm.
    EnergyFarmBehaviour* _energyFarmBehaviour() const;

    IEnergyFarmer* _energyFarmer = nullptr;

  private:
    IEnergyFarmer* Character() const;
};

}  // namespace game
