#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

// The arithmetic a value tween needs of its value type. Whole numbers saturate instead of overflowing.

// The value at t of the way from a to b, after `steps` whole changes from a to b.
template <class T>
T Interp(T a, T b, float t, int steps) {
    if (steps == 0) return a + (b - a) * t;
    return a + (b - a) * (static_cast<float>(steps) + t);
}
inline int Interp(int a, int b, float t, int steps) {
    return Mathf::SaturatingToInt(std::nearbyint(
        static_cast<double>(a) + (static_cast<double>(b) - a) * (steps + static_cast<double>(t))));
}
inline std::int64_t Interp(std::int64_t a, std::int64_t b, float t, int steps) {
    return Mathf::SaturatingToInt64(
        std::nearbyint(static_cast<double>(a) +
                       (static_cast<double>(b) - static_cast<double>(a)) * (steps + static_cast<double>(t))));
}

template <class T>
T Add(T a, T b) {
    return a + b;
}
inline int Add(int a, int b) {
    int r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return r;
}
inline std::int64_t Add(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

inline float Snap(float v) {
    return std::nearbyint(v);
}
inline Vector2 Snap(Vector2 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y)};
}
inline Vector3 Snap(Vector3 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}
inline Color Snap(Color c) {
    return c;
}
inline int Snap(int v) {
    return v;
}
inline std::int64_t Snap(std::int64_t v) {
    return v;
}

}  // namespace engine::detail
