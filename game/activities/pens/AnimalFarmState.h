#pragma once

#include <memory>
#include <string>

#include "game/activities/pens/AnimalFarmStateData.h"
#include "game/core/jobs/BaseJobState.h"

namespace game {

class AnimalFarmBehaviour;

// Keeps a pen's record under the pen's id: loaded (or made with every level at 0 and stored) when it is
// made, refreshed from the pen and stored whenever the game asks for saving. A loaded record whose arrays
// do not hold one entry per trough is logged and replaced by a new one.
class AnimalFarmState : public BaseJobState<AnimalFarmStateData> {
  public:
    explicit AnimalFarmState(AnimalFarmBehaviour& farm);

    std::string Id() const override;

  protected:
    std::shared_ptr<AnimalFarmStateData> CreateDefaultStateData() override;
    void SetCurrentData(AnimalFarmStateData& stateData) override;

  private:
    AnimalFarmBehaviour& _animalFarm;
};

}  // namespace game
