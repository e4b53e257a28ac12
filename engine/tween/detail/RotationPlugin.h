#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/detail/TweenPlugin.h"

namespace engine::detail {

// A rotation to Euler angles, the short way round.
struct RotationPlugin final : TweenPlugin {
    RotationPlugin(TweenAccessor<Quaternion> a, Vector3 e) : acc(a), endEuler(e) {}
    void Start(bool relative) override;
    void Apply(float t, int steps, bool snapping) override;

    TweenAccessor<Quaternion> acc;
    Vector3 endEuler;
    Quaternion from, to;
    // The turn from `from` to `to` (in the rotated frame), as an angle about an axis, for incremental loops.
    Quaternion delta;
    float deltaDegrees = 0.0f;
    Vector3 deltaAxis{0, 1, 0};
};

}  // namespace engine::detail
