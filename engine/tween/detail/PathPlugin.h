#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/detail/TweenPlugin.h"

namespace engine::detail {

// A walk along straight segments through a list of points, at an even speed along its length: the eased
// fraction is the fraction of the length walked. Relative points count from the start value.
struct PathPlugin final : TweenPlugin {
    PathPlugin(TweenAccessor<Vector3> a, std::vector<Vector3> points);
    void Start(bool relative) override;
    void Apply(float t, int steps, bool snapping) override;

    TweenAccessor<Vector3> acc;
    std::vector<Vector3> points;
    // The length walked at each point; the last is the whole length.
    std::vector<float> lengths;
    Vector3 origin;  // added to every point: the start value for relative points
};

}  // namespace engine::detail
