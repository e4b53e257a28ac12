#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/finish/IShipPath.h"

namespace content {

// The ship's route out to sea: straight legs between points in world space, sailed by distance; the ship
// faces along the leg it is on. Distances before the start or past the end stay at the ends.
class ShipRoute : public game::IShipPath {
  public:
    std::vector<engine::Vector3> Points;

    float PathLength() const override;
    engine::Vector3 EvaluatePositionAtUnit(float distance) const override;
    engine::Quaternion EvaluateOrientationAtUnit(float distance) const override;

  private:
    // The leg holding the distance and how far along it, from 0 to 1.
    struct Place {
        std::size_t Leg = 0;
        float Along = 0.0f;
    };
    Place Locate(float distance) const;
};

}  // namespace content
