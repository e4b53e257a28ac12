#pragma once

#include <functional>
#include <utility>

#include "engine/tween/detail/TweenPlugin.h"
#include "engine/tween/detail/ValueMath.h"

namespace engine::detail {

// A value read and written through a getter and a setter; either may be empty.
template <class T>
struct FunctionPlugin final : TweenPlugin {
    FunctionPlugin(std::function<T()> g, std::function<void(T)> s, T e)
        : getter(std::move(g)), setter(std::move(s)), end(e) {}
    void Start(bool relative) override {
        from = getter ? getter() : T{};
        to = relative ? Add(from, end) : end;
    }
    void Apply(float t, int steps, bool snapping) override {
        T v = Interp(from, to, t, steps);
        if (setter) setter(snapping ? Snap(v) : v);
    }
    std::function<T()> getter;
    std::function<void(T)> setter;
    T end, from{}, to{};
};

}  // namespace engine::detail
