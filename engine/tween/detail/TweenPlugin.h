#pragma once

namespace engine::detail {

// The value side of a tween: what it reads when it starts and writes as it plays.
struct TweenPlugin {
    virtual ~TweenPlugin() = default;
    // Reads the start value (and resolves a relative end).
    virtual void Start(bool relative) = 0;
    // Writes the value at the eased fraction t.
    virtual void Apply(float t, bool snapping) = 0;
};

}  // namespace engine::detail
