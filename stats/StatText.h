#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace ZantraGM::YolStats::detail {

// Whole numbers in decimal digits, a negative one led by the current culture's negative sign; no plus
// sign, no group separators, no leading zeros.
std::string SignedText(std::int64_t value);
std::string UnsignedText(std::uint64_t value);

template <std::integral V>
std::string IntegerText(V value) {
    if constexpr (std::is_signed_v<V>)
        return SignedText(static_cast<std::int64_t>(value));
    else
        return UnsignedText(static_cast<std::uint64_t>(value));
}

// The range error's text: "'{min}' cannot be greater than {max}.".
std::string RangeErrorText(const std::string& min, const std::string& max);

}  // namespace ZantraGM::YolStats::detail
