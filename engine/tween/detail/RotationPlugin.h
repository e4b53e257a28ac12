#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/detail/TweenPlugin.h"

namespace engine::detail {

// A rotation to Euler angles, the short way round.
struct RotationPlugin final : TweenPlugin {
    RotationPlugin(TweenAccessor<Quaternion> a, Vector3 e) : acc(a), endEuler(e) {}
    void Start(bool relative) override {
        from = acc.Get(acc.Owner);
        Quaternion end = Quaternion::Euler(endEuler);
        to = relative ? (from * end).Normalized() : end;
    }
    void Apply(float t, bool) override { acc.Set(acc.Owner, Quaternion::SlerpUnclamped(from, to, t)); }
    TweenAccessor<Quaternion> acc;
    Vector3 endEuler;
    Quaternion from, to;
};

}  // namespace engine::detail
