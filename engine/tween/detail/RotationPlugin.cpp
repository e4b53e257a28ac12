#include "engine/tween/detail/RotationPlugin.h"

#include <cmath>

namespace engine::detail {

void RotationPlugin::Start(bool relative) {
    from = acc.Get(acc.Owner);
    Quaternion end = Quaternion::Euler(endEuler);
    to = relative ? (from * end).Normalized() : end;
    delta = (Quaternion::Inverse(from) * to).Normalized();
    if (delta.w < 0.0f) delta = {-delta.x, -delta.y, -delta.z, -delta.w};  // the short way
    // atan2 keeps small turns exact, where acos of a w near 1 loses them (and many loops multiply the loss).
    const float s = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    const float half = std::atan2(s, delta.w);
    deltaDegrees = s > 1e-6f ? 2.0f * half * 57.29577951308232f : 0.0f;
    if (s > 1e-6f) deltaAxis = Vector3{delta.x / s, delta.y / s, delta.z / s};
}

void RotationPlugin::Apply(float t, int steps, bool) {
    if (steps == 0) {
        acc.Set(acc.Owner, Quaternion::SlerpUnclamped(from, to, t));
        return;
    }
    // Whole turns first, as one rotation about the turn's axis, so that many loops cost no more than one.
    const auto turned = static_cast<float>(std::fmod(static_cast<double>(steps) * deltaDegrees, 360.0));
    const Quaternion base = (from * Quaternion::AngleAxis(turned, deltaAxis)).Normalized();
    acc.Set(acc.Owner, Quaternion::SlerpUnclamped(base, (base * delta).Normalized(), t));
}

}  // namespace engine::detail
