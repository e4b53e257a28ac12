#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The engine's seedable random source. Tests start from a fixed seed; the application seeds it at start.
class Random {
  public:
    static void InitState(std::uint32_t seed);
    // [min, max): an int range excludes its maximum; max <= min gives min.
    static int Range(int min, int max);
    // [min, max]: a float range includes both ends.
    static float Range(float min, float max);
    // [0, 1].
    static float Value();
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    // A direction, evenly spread over the sphere.
    static Vector3 OnUnitSphere();
    // A rotation, evenly spread over all rotations.
    static Quaternion RotationUniform();
    static std::uint32_t NextUInt();
};

}  // namespace engine
