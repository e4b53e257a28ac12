#pragma once

#include <functional>

namespace engine::detail {

struct TweenCore;

// One place on a sequence's timeline: a tween taken over by the sequence, or a callback.
struct TweenItem {
    double start = 0.0;
    double length = 0.0;
    TweenCore* tween = nullptr;  // null: a callback
    std::function<void()> callback;
};

}  // namespace engine::detail
