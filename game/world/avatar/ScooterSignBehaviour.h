#pragma once

#include "engine/core/Component.h"

namespace game {

// The sign by the scooter: it shows only while the scooter offer exists (scooters and rewarded plots
// switched on).
class ScooterSignBehaviour : public engine::Behaviour {
  public:
    void Start() override;

  private:
    static bool IsOffered();
};

}  // namespace game
