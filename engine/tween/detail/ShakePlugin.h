#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/detail/TweenPlugin.h"

namespace engine::detail {

// A shake of a vector value about its start: it runs through random offsets at equal time steps and ends on
// the start again. The offsets are drawn once, when the tween is made, from a source seeded by `seed`, so
// the same seed shakes the same way.
struct ShakePlugin final : TweenPlugin {
    ShakePlugin(TweenAccessor<Vector3> a, float duration, Vector3 strength, int vibrato, float randomness,
                bool fadeOut, std::uint32_t seed);
    void Start(bool relative) override;
    void Apply(float t, int steps, bool snapping) override;

    // The most offsets one shake draws, whatever its vibrato and duration.
    static constexpr int kMaxShakes = 10000;

    TweenAccessor<Vector3> acc;
    Vector3 from;
    // Offsets from the start, the first and the last zero.
    std::vector<Vector3> offsets;
};

}  // namespace engine::detail
