#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"

namespace ZantraUtils {

// Server time stamps to dates.
struct DateTimeExtensions {
    // Milliseconds since 1970-01-01 00:00:00 UTC, as a UTC date. 0 or less gives the minimum date
    // (0001-01-01 00:00:00). Throws std::out_of_range for a stamp past the last representable date.
    static engine::DateTime FromUnixTimestamp(std::int64_t timestamp);
    // The same for seconds.
    static engine::DateTime FromUnixTimestamp(std::int32_t timestamp);
};

}  // namespace ZantraUtils
