/*
 * Turns JSON settings values into culture-independent text and turns such text, or the JSON value
 * itself, into typed values. A single setting is read in two steps, SettingText and then one of
 * the Parse functions, while an array element goes through ConvertElement, which switches on the
 * JSON kind and converts numbers directly. The two routes can differ: the number 1 is true as a
 * bool element, but its text "1" is no bool for ParseBoolText. Nothing here keeps state, and a
 * failed conversion is an empty optional, so the caller picks the fallback.
 */
#include "backend/remote/SettingValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/Ascii.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace ZantraGM {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
}

// The result is a view into the caller's characters, so it must not outlive them. Testing for
// empty before front() and back() lets an all-blank text shrink to an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lays out the shortest digits that std::to_chars finds, in the general layout.
template <class F>
std::string ShortestText(F value, int plainBelowExponent) {
    // These cases leave early because to_chars writes them without an exponent, and the split at
    // 'e' below relies on one.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero also compares equal to 0, so it gives "0" and not "-0".
    if (value == 0) return "0";

    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same F. The type
    // matters: 0.1f gives "1e-01", while the same value widened to double would need many more
    // digits.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // d[.ddd]e±xx
    const std::size_t e = scientific.find('e');
    std::string_view mantissa = scientific.substr(0, e);
    const bool negative = !mantissa.empty() && mantissa.front() == '-';
    if (negative) mantissa.remove_prefix(1);
    std::string digits;
    for (const char c : mantissa)
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // from_chars takes a minus sign but no plus sign, so a '+' after the 'e' is stepped over
    // first.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);

    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // The exponent is the place of the first digit: 1234.5 arrives as digits "12345" with exponent
    // 3, so exponent + 1 = 4 digits stand before the point.
    if (exponent > -5 && exponent < plainBelowExponent) {
        if (exponent < 0) {
            // 0.00123 has digits "123" and exponent -3, so two zeros follow the point before the
            // digits.
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (count <= exponent + 1) {
            // 1200 has digits "12" and exponent 3: two digits cannot fill four places, so two
            // zeros are added and no point is written.
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits: 0.00001 becomes "1E-05", while 1e100 keeps all three
    // in "1E+100".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// Round half to even without depending on the floating-point environment.
double RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    // floor goes downwards for negative values too, so the fraction lies in [0, 1). For -2.5 the
    // floor is -3 and the fraction 0.5; -3 is odd, so the result is -2.
    const double fraction = value - floor;
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

}  // namespace

// The first power of ten written with an exponent is 1e15, as "1E+15"; 1e14 is still written out
// in full.
std::string SettingValues::NumberText(double value) {
    return ShortestText(value, 15);
}

std::string SettingValues::NumberText(float value) {
    return ShortestText(value, 7);
}

std::string SettingValues::SettingText(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::value_t::string:
            return value.get_ref<const std::string&>();
        case engine::Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        // Whole numbers are printed from their own 64-bit type and never pass through a double,
        // which would lose digits above 2^53.
        case engine::Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case engine::Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case engine::Json::value_t::number_float:
            return NumberText(value.get<double>());
        default:
            return {};
    }
}

std::optional<bool> SettingValues::ParseBoolText(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (engine::Ascii::EqualsIgnoringCase(trimmed, "true")) return true;
    if (engine::Ascii::EqualsIgnoringCase(trimmed, "false")) return false;
    return std::nullopt;
}

std::optional<std::int32_t> SettingValues::ParseIntText(std::string_view text) {
    std::int32_t result = 0;
    if (!engine::NumberFormat::TryParseInt32(text, result, engine::Culture::Invariant())) return std::nullopt;
    return result;
}

std::optional<float> SettingValues::ParseFloatText(std::string_view text) {
    float result = 0.0f;
    if (!engine::NumberFormat::TryParseFloat(text, result, engine::Culture::Invariant())) return std::nullopt;
    return result;
}

template <>
std::optional<std::int32_t> SettingValues::ConvertElement<std::int32_t>(const engine::Json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    switch (value.type()) {
        case engine::Json::value_t::number_integer: {
            const auto v = value.get<std::int64_t>();
            if (v < kMin || v > kMax) return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        case engine::Json::value_t::number_unsigned: {
            const auto v = value.get<std::uint64_t>();
            // Only the upper bound needs a test, since the value cannot be negative. Comparing it
            // with kMin would turn kMin into a huge unsigned number.
            if (v > static_cast<std::uint64_t>(kMax)) return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        case engine::Json::value_t::number_float: {
            const double v = value.get<double>();
            if (!std::isfinite(v)) return std::nullopt;
            const double rounded = RoundHalfToEven(v);
            // The range is tested after rounding, because rounding can cross it: 2147483647.4
            // becomes 2147483647 and fits, while 2147483647.5 becomes 2147483648 and gives none.
            // Both bounds are exact as doubles, and the cast below is undefined for a value
            // outside them.
            if (rounded < static_cast<double>(kMin) || rounded > static_cast<double>(kMax))
                return std::nullopt;
            return static_cast<std::int32_t>(rounded);
        }
        case engine::Json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case engine::Json::value_t::string:
            return ParseIntText(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

template <>
std::optional<float> SettingValues::ConvertElement<float>(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::value_t::number_integer:
            // No range test is needed, as any 64-bit integer lies far inside the float range, but
            // digits can be lost above 2^24: 16777217 becomes 16777216.
            return static_cast<float>(value.get<std::int64_t>());
        case engine::Json::value_t::number_unsigned:
            return static_cast<float>(value.get<std::uint64_t>());
        case engine::Json::value_t::number_float: {
            const double v = value.get<double>();
            // The test comes before the narrowing cast, so 1e39 gives none and never reaches it.
            if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
                return std::nullopt;
            }
            return static_cast<float>(v);
        }
        case engine::Json::value_t::boolean:
            return value.get<bool>() ? 1.0f : 0.0f;
        case engine::Json::value_t::string:
            return ParseFloatText(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

template <>
std::optional<bool> SettingValues::ConvertElement<bool>(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::value_t::boolean:
            return value.get<bool>();
        case engine::Json::value_t::number_integer:
            return value.get<std::int64_t>() != 0;
        case engine::Json::value_t::number_unsigned:
            return value.get<std::uint64_t>() != 0;
        case engine::Json::value_t::number_float:
            return value.get<double>() != 0.0;
        case engine::Json::value_t::string:
            return ParseBoolText(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

template <>
std::optional<std::string> SettingValues::ConvertElement<std::string>(const engine::Json& value) {
    // SettingText would give the empty text for these kinds. Refusing them first keeps a null
    // apart from a real "" element, which is converted and kept.
    if (value.is_null() || value.is_structured()) return std::nullopt;
    return SettingText(value);
}

}  // namespace ZantraGM
