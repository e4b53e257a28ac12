#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar helpers in single precision, as the game's arithmetic expects.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Equal within a millionth of the larger operand; near zero the tolerance stops at eight times the
    // smallest positive float, so that only values that are all but zero count as equal to zero.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // Round half to even, like the platform's default rounding.
    static float Round(float v) { return std::nearbyint(v); }
    static double Round(double v) { return std::nearbyint(v); }
    // Float-to-int conversions take the whole part toward zero and saturate at the type's limits instead
    // of overflowing (an out-of-range conversion is undefined); not-a-number gives 0.
    static int SaturatingToInt(double v) {
        if (std::isnan(v)) return 0;
        if (v >= 2147483647.0) return std::numeric_limits<int>::max();
        if (v <= -2147483648.0) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    static std::int64_t SaturatingToInt64(double v) {
        if (std::isnan(v)) return 0;
        // 2^63 is the first double past the range; -2^63 itself converts exactly.
        if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
        if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(v);
    }
    // Half to even, saturated.
    static int RoundToInt(float v) { return SaturatingToInt(std::nearbyint(static_cast<double>(v))); }
    static int FloorToInt(float v) { return SaturatingToInt(std::floor(static_cast<double>(v))); }
    static int CeilToInt(float v) { return SaturatingToInt(std::ceil(static_cast<double>(v))); }
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles in degrees.
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
};

}  // namespace engine
