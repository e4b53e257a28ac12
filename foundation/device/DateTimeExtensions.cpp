/*
 * Turns Unix stamps into engine dates. The seconds overload widens and scales its input, then
 * relies on the millisecond overload for the range check and the tick arithmetic.
 */
#include "foundation/device/DateTimeExtensions.h"

#include <stdexcept>

namespace ZantraUtils {
namespace {
constexpr std::int64_t kMaxMilliseconds =
    (engine::DateTime::MaxTicks - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
}

engine::DateTime DateTimeExtensions::FromUnixTimestamp(std::int64_t timestamp) {
    if (timestamp <= 0) return engine::DateTime::MinValue();
    // Checked before multiplying, so a huge stamp cannot overflow the tick count.
    if (timestamp > kMaxMilliseconds)
        throw std::out_of_range("Unix time stamp past the last representable date");
    return engine::DateTime(
        engine::DateTime::UnixEpochTicks + timestamp * engine::TimeSpan::TicksPerMillisecond,
        engine::DateTimeKind::Utc);
}

engine::DateTime DateTimeExtensions::FromUnixTimestamp(std::int32_t timestamp) {
    if (timestamp <= 0) return engine::DateTime::MinValue();
    // The cast comes before the multiplication: 2,000,000,000 seconds times 1000 would overflow 32
    // bits but fits in 64.
    return FromUnixTimestamp(static_cast<std::int64_t>(timestamp) * 1000);
}

}  // namespace ZantraUtils
