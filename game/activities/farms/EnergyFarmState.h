#pragma once

#include <memory>
#include <string>

#include "game/activities/farms/EnergyFarmStateData.h"
#include "game/core/jobs/BaseJobState.h"

namespace game {

class EnergyFarmBehaviour;

// Keeps an energy-drink farm's record under the farm's id: loaded (or made from the farm and stored) when
// it is made, refreshed from the farm and stored whenever the game asks for saving.
class EnergyFarmState : public BaseJobState<EnergyFarmStateData> {
  public:
    explicit EnergyFarmState(EnergyFarmBehaviour& farm);

    std::string Id() const override;
    // Replaces the record with the farm as it stands now and stores it.
    void ReplaceWithCurrent();

  protected:
    std::shared_ptr<EnergyFarmStateData> CreateDefaultStateData() override;
    void SetCurrentData(EnergyFarmStateData& stateData) override;

  private:
    EnergyFarmBehaviour& _energyFarmBehaviour;
};

}  // namespace game
