/*
 * Strength choices for vibration requests, with explicit 32-bit values.
 */
#pragma once

#include <cstdint>

namespace ZantraVibration::Models {

enum class VibrationIntensity : std::int32_t { Default = 0, Soft = 1, Normal = 2, Hard = 3, None = 4 };

}  // namespace ZantraVibration::Models
