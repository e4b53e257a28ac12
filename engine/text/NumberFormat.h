#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"
#include "engine/text/DecimalDigits.h"

namespace engine {

// A text that is not a number of the expected layout.
class FormatError : public std::invalid_argument {
  public:
    FormatError() : std::invalid_argument("Input string was not in a correct format.") {}
};

// A number text or a conversion whose value lies outside the target type's range.
class OverflowError : public std::overflow_error {
  public:
    explicit OverflowError(const std::string& message) : std::overflow_error(message) {}
};

// Number texts written and read with a culture's separators, deterministically and without the C++
// locale machinery. Doubles are first taken to 15 significant digits and floats to 7 where a layout
// has no precision of its own, so that binary noise never shows.
class NumberFormat {
  public:
    // General layout ("G"): at most `precision` significant digits; plain while the decimal exponent is
    // above -5 and below `precision`, otherwise d.dddE+xx. Not-a-number and infinities give "NaN",
    // "Infinity" and "-Infinity". A zero, also a negative one, gives "0".
    static std::string General(double value, int precision, const Culture& culture = Culture::Current());
    static std::string General(float value, const Culture& culture = Culture::Current()) {
        return General(static_cast<double>(value), 7, culture);
    }
    static std::string General(const DecimalDigits& digits, int precision, const Culture& culture);

    // Exponential layout ("E6" for 6): one digit, the decimal separator, `fractionDigits` digits, "E",
    // the exponent's sign and at least three exponent digits. A double is rounded from its exact value.
    static std::string Exponential(double value, int fractionDigits,
                                   const Culture& culture = Culture::Current());
    // Whole numbers and decimals: rounded from their exact digits, halves away from zero.
    static std::string Exponential(DecimalDigits digits, int fractionDigits, const Culture& culture);

    // Grouped layout ("N0" for 0): halves away from zero, digit groups of three, exactly `decimals` decimals.
    static std::string Grouped(double value, int decimals, const Culture& culture = Culture::Current());
    static std::string Grouped(DecimalDigits digits, int decimals, const Culture& culture);

    // Custom layout "0.##" with `maxDecimals` optional places: at least one integer digit, no groups,
    // halves away from zero, no trailing zeros, no bare decimal separator.
    static std::string OptionalDecimals(double value, int maxDecimals,
                                        const Culture& culture = Culture::Current());
    static std::string OptionalDecimals(DecimalDigits digits, int maxDecimals, const Culture& culture);

    // Whole-number texts: white space, an optional sign, digits, white space. FormatError for any other
    // layout, OverflowError outside the type's range.
    static std::int32_t ParseInt32(std::string_view text, const Culture& culture = Culture::Current());
    static std::int64_t ParseInt64(std::string_view text, const Culture& culture = Culture::Current());
    static std::uint64_t ParseUInt64(std::string_view text, const Culture& culture = Culture::Current());

    // Floating-point texts: white space, an optional sign, digits with group separators after the first
    // digit, an optional decimal separator with digits, an optional exponent (e or E, sign, digits), white
    // space; or "NaN", "Infinity", "-Infinity". Rounds to the nearest value; a finite text beyond the
    // type's range is an OverflowError, one too small for it gives zero.
    static float ParseFloat(std::string_view text, const Culture& culture = Culture::Current());
    static double ParseDouble(std::string_view text, const Culture& culture = Culture::Current());

    static bool TryParseInt32(std::string_view text, std::int32_t& result,
                              const Culture& culture = Culture::Current());
    static bool TryParseFloat(std::string_view text, float& result,
                              const Culture& culture = Culture::Current());
    static bool TryParseDouble(std::string_view text, double& result,
                               const Culture& culture = Culture::Current());

    // The shortest text that reads back to the same float ("1.5", "0.1", "1e-05" stays "1e-05").
    static std::string ShortestRoundTrip(float value);
};

}  // namespace engine
