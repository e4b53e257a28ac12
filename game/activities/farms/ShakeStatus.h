#pragma once

#include "game/activities/farms/EnergyStatus.h"

namespace game {

// The station shakes the drink by itself.
class ShakeStatus : public EnergyStatus {
  public:
    using EnergyStatus::EnergyStatus;
    EnergyWorkingType Kind() const override { return EnergyWorkingType::Shake; }
};

}  // namespace game
