#include "engine/tween/detail/PathPlugin.h"

#include <algorithm>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/tween/detail/ValueMath.h"

namespace engine::detail {

PathPlugin::PathPlugin(TweenAccessor<Vector3> a, std::vector<Vector3> p) : acc(a), points(std::move(p)) {
    lengths.reserve(points.size());
    float walked = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) walked += Vector3::Distance(points[i - 1], points[i]);
        lengths.push_back(walked);
    }
}

void PathPlugin::Start(bool relative) {
    origin = relative && !points.empty() ? acc.Get(acc.Owner) : Vector3::Zero();
}

void PathPlugin::Apply(float t, int steps, bool snapping) {
    if (points.empty()) return;
    const float total = lengths.back();
    const float at = Mathf::Clamp01(t) * total;
    // The first point whose walked length reaches `at`; the point is on the segment that ends there.
    const std::size_t end = std::lower_bound(lengths.begin(), lengths.end(), at) - lengths.begin();
    Vector3 v = points.front();
    if (end > 0 && end < points.size()) {
        const float span = lengths[end] - lengths[end - 1];
        const float u = span > 0.0f ? (at - lengths[end - 1]) / span : 1.0f;
        v = Vector3::LerpUnclamped(points[end - 1], points[end], u);
    } else if (end >= points.size()) {
        v = points.back();
    }
    if (t >= 1.0f) v = points.back();  // the last point exactly, whatever the float sums
    // Incremental loops carry on from the end, by the path's whole displacement per loop.
    if (steps != 0) v += (points.back() - points.front()) * static_cast<float>(steps);
    v += origin;
    acc.Set(acc.Owner, snapping ? Snap(v) : v);
}

}  // namespace engine::detail
