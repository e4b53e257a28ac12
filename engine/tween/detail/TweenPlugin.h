#pragma once

namespace engine::detail {

// The value side of a tween: what it reads when it starts and writes as it plays.
struct TweenPlugin {
    virtual ~TweenPlugin() = default;
    // Reads the start value (and resolves a relative end).
    virtual void Start(bool relative) = 0;
    // Writes the value at the eased fraction t, after `steps` whole changes from start to end (the loops
    // played before this one when loops are incremental, else 0).
    virtual void Apply(float t, int steps, bool snapping) = 0;
};

}  // namespace engine::detail
