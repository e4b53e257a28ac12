#pragma once

#include "game/activities/farms/EnergyStatus.h"

namespace game {

// The farmer pours the powder in.
class PowderStatus : public EnergyStatus {
  public:
    using EnergyStatus::EnergyStatus;
    EnergyWorkingType Kind() const override { return EnergyWorkingType::Powder; }
};

}  // namespace game
