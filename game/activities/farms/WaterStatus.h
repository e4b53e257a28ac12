#pragma once

#include "game/activities/farms/EnergyStatus.h"

namespace game {

// The farmer pours the water on the powder.
class WaterStatus : public EnergyStatus {
  public:
    using EnergyStatus::EnergyStatus;
    EnergyWorkingType Kind() const override { return EnergyWorkingType::Water; }
};

}  // namespace game
