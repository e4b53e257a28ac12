#pragma once

#include "engine/tween/TweenAccessor.h"
#include "engine/tween/detail/TweenPlugin.h"
#include "engine/tween/detail/ValueMath.h"

namespace engine::detail {

// A value on an engine object, read and written through plain functions.
template <class T>
struct AccessorPlugin final : TweenPlugin {
    AccessorPlugin(TweenAccessor<T> a, T e) : acc(a), end(e) {}
    void Start(bool relative) override {
        from = acc.Get(acc.Owner);
        to = relative ? Add(from, end) : end;
    }
    void Apply(float t, int steps, bool snapping) override {
        T v = Interp(from, to, t, steps);
        acc.Set(acc.Owner, snapping ? Snap(v) : v);
    }
    TweenAccessor<T> acc;
    T end, from{}, to{};
};

}  // namespace engine::detail
