/*
 * Reads a clip's root displacement at a given time by finding the two keys around it and blending
 * them.
 */
#include "engine/animation/AnimationClip.h"

namespace engine {

Vector3 AnimationClip::RootDisplacementAt(float t) const {
    if (RootMotion.empty()) return {};
    if (t <= RootMotion.front().Time) return RootMotion.front().Displacement;
    for (std::size_t i = 1; i < RootMotion.size(); ++i) {
        const RootMotionKey& hi = RootMotion[i];
        if (t > hi.Time) continue;
        const RootMotionKey& lo = RootMotion[i - 1];
        float span = hi.Time - lo.Time;
        // Keys at 0.2 and 0.6 with t at 0.3 give a weight of 0.25.
        float w = span > 0.0f ? (t - lo.Time) / span : 1.0f;
        return lo.Displacement + (hi.Displacement - lo.Displacement) * w;
    }
    return RootMotion.back().Displacement;
}

}  // namespace engine
