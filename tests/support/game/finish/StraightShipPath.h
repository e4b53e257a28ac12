/*
 * Gives tests a ship path whose answers can be worked out by hand: at distance 12 the position is
 * (0, 0, 12), at 40 it stays at the default end (0, 0, 30), and the heading never turns.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/finish/IShipPath.h"

namespace testsupport::game {

// A straight path along +z from the origin.
class StraightShipPath : public ::game::IShipPath {
  public:
    float Length = 30.0f;

    float PathLength() const override { return Length; }
    engine::Vector3 EvaluatePositionAtUnit(float distance) const override {
        return engine::Vector3{0.0f, 0.0f, distance < Length ? distance : Length};
    }
    engine::Quaternion EvaluateOrientationAtUnit(float) const override {
        return engine::Quaternion::Identity();
    }
};

}  // namespace testsupport::game
