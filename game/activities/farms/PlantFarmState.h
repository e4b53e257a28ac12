#pragma once

#include <memory>
#include <string>

#include "game/activities/farms/PlantFarmStateData.h"
#include "game/core/jobs/BaseJobState.h"

namespace game {

class FarmBehaviour;

// Keeps a crop farm's record under the farm's id: loaded (or made from the farm and stored) when it is
// made, refreshed from the farm and stored whenever the game asks for saving.
class PlantFarmState : public BaseJobState<PlantFarmStateData> {
  public:
    explicit PlantFarmState(FarmBehaviour& farm);

    std::string Id() const override;
    // Replaces the record with the farm as it stands now and stores it.
    void ReplaceWithCurrent();

  protected:
    std::shared_ptr<PlantFarmStateData> CreateDefaultStateData() override;
    void SetCurrentData(PlantFarmStateData& stateData) override;

  private:
    FarmBehaviour& _farmBehaviour;
};

}  // namespace game
