/*
 * Formats whole numbers and range errors as text; only the negative sign depends on the culture.
 */
#include "stats/StatText.h"

#include <charconv>

#include "engine/text/Culture.h"

namespace ZantraGM::YolStats::detail {

std::string UnsignedText(std::uint64_t value) {
    // The largest value has 20 digits, and to_chars writes no terminator.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string SignedText(std::int64_t value) {
    if (value >= 0) return UnsignedText(static_cast<std::uint64_t>(value));
    // Negate in unsigned arithmetic so that the smallest value has a magnitude too.
    const std::uint64_t magnitude = 0u - static_cast<std::uint64_t>(value);
    // For -5 the unsigned negation gives 5, and the culture's sign goes in front.
    return engine::Culture::Current().NegativeSign() + UnsignedText(magnitude);
}

std::string RangeErrorText(const std::string& min, const std::string& max) {
    return "'" + min + "' cannot be greater than " + max + ".";
}

}  // namespace ZantraGM::YolStats::detail
