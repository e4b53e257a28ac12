#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions that the big-number arithmetic needs to be defined for every input: powers wrap around
// as 32-bit values do (float-to-int steps saturate, with engine::Mathf's conversions).
namespace Tamvira::FloatingPoint::detail::math {

inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline int WrapNeg(int a) {
    return static_cast<int>(0u - static_cast<std::uint32_t>(a));
}

// A double beyond the float range becomes an infinity of its sign.
inline float NarrowToFloat(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (v > static_cast<double>(std::numeric_limits<float>::max()) ||
        v < -static_cast<double>(std::numeric_limits<float>::max())) {
        // Values that round down to the largest float stay finite.
        const double edge = 3.4028235677973366e38;  // largest float plus half its last step
        if (v >= edge) return std::numeric_limits<float>::infinity();
        if (v <= -edge) return -std::numeric_limits<float>::infinity();
        return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return static_cast<float>(v);
}

}  // namespace Tamvira::FloatingPoint::detail::math
