#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Decimal.h"
#include "engine/math/Mathf.h"

namespace game::economy {

// The curves are tuned in single precision; these helpers keep them there and make every narrowing of a
// (possibly server-supplied) value saturate instead of overflowing.

// A power taken in double precision and narrowed once, as the game's float arithmetic does it.
inline float Pow(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

// The whole part toward zero, saturating at the type's limits; not-a-number gives 0.
inline std::int32_t TruncToInt(double value) {
    return engine::Mathf::SaturatingToInt(value);
}
inline std::int64_t TruncToLong(double value) {
    return engine::Mathf::SaturatingToInt64(value);
}

// 64-bit results narrowed to 32 bits at the limits.
inline std::int32_t ClampToInt(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Sums of meter values in decimal: each float is taken at its seven significant digits, the sum is exact
// and the result is the nearest float, so repeated small payments do not drift. An operand that is not
// finite or beyond the decimal range is an engine::OverflowError.
inline float DecimalAdd(float a, float b) {
    return (engine::Decimal::FromFloat(a) + engine::Decimal::FromFloat(b)).ToFloat();
}
inline float DecimalSubtract(float a, float b) {
    return (engine::Decimal::FromFloat(a) - engine::Decimal::FromFloat(b)).ToFloat();
}

}  // namespace game::economy
