#include "engine/tween/detail/ShakePlugin.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/detail/ValueMath.h"

namespace engine::detail {
namespace {

constexpr float kTwoPi = 6.283185307179586f;

// [0, 1) from the generator's top 24 bits: the same numbers on every standard library.
float Unit(std::mt19937& g) {
    return static_cast<float>(g() >> 8) * (1.0f / 16777216.0f);
}

// A direction spread evenly over the sphere.
Vector3 RandomDirection(std::mt19937& g) {
    const float z = 2.0f * Unit(g) - 1.0f;
    const float phi = kTwoPi * Unit(g);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// `dir` turned by `degrees` towards a random side.
Vector3 TurnAside(Vector3 dir, float degrees, std::mt19937& g) {
    Vector3 axis = Vector3::Cross(dir, RandomDirection(g));
    if (axis.SqrMagnitude() < 1e-8f)
        axis = Vector3::Cross(dir, std::abs(dir.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    return Quaternion::AngleAxis(degrees, axis.Normalized()) * dir;
}

}  // namespace

ShakePlugin::ShakePlugin(TweenAccessor<Vector3> a, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut, std::uint32_t seed)
    : acc(a) {
    const float seconds = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    const int shakes =
        std::clamp(Mathf::RoundToInt(static_cast<float>(std::max(vibrato, 1)) * seconds), 1, kMaxShakes);
    const float spread = randomness >= 0.0f ? std::min(randomness, 180.0f) : 0.0f;  // NaN gives 0 too
    std::mt19937 g(seed);
    offsets.reserve(static_cast<std::size_t>(shakes) + 2);
    offsets.push_back(Vector3::Zero());
    Vector3 dir = RandomDirection(g);
    for (int i = 0; i < shakes; ++i) {
        // Each direction heads back the way the last one came, turned aside by up to `spread` degrees.
        if (i > 0) dir = TurnAside(-dir, spread * Unit(g), g);
        const float amplitude = fadeOut ? static_cast<float>(shakes - i) / static_cast<float>(shakes) : 1.0f;
        offsets.push_back(Vector3::Scale(dir, strength) * amplitude);
    }
    offsets.push_back(Vector3::Zero());
}

void ShakePlugin::Start(bool) {
    from = acc.Get(acc.Owner);
}

void ShakePlugin::Apply(float t, int, bool snapping) {
    const std::size_t segments = offsets.size() - 1;
    const float x = Mathf::Clamp01(t) * static_cast<float>(segments);
    const std::size_t i = std::min(static_cast<std::size_t>(x), segments - 1);
    const Vector3 v = from + Vector3::LerpUnclamped(offsets[i], offsets[i + 1], x - static_cast<float>(i));
    acc.Set(acc.Owner, snapping ? Snap(v) : v);
}

}  // namespace engine::detail
