#pragma once

#include "game/activities/farms/EnergyStatus.h"

namespace game {

// The station throws out the cycle's drinks by itself.
class CollectStatus : public EnergyStatus {
  public:
    using EnergyStatus::EnergyStatus;
    EnergyWorkingType Kind() const override { return EnergyWorkingType::Collect; }
};

}  // namespace game
