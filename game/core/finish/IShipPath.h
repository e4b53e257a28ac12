#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// The ship's route: a smooth path evaluated by distance along it. No class of the game owns the route
// (the camera package's path type draws it), so the scene binds whatever evaluates one.
class IShipPath : public engine::Behaviour {
  public:
    virtual float PathLength() const = 0;
    virtual engine::Vector3 EvaluatePositionAtUnit(float distance) const = 0;
    virtual engine::Quaternion EvaluateOrientationAtUnit(float distance) const = 0;
};

}  // namespace game
