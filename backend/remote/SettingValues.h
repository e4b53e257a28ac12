#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonUtility.h"

namespace ZantraGM {

// Every remote setting is read through its text form, so that a value the server sends as a number and
// one it sends as text read alike. All texts here are culture-independent: a point before the decimals,
// no groups, so that "0.5" means a half on every device.
struct SettingValues {
    // The text form of a settings value: a text as itself; a whole number as its decimal digits; any other
    // number as the shortest text that reads back to the same double ("0.5", "7" for 7.0, "1E+20"); true and
    // false as "True" and "False". Null, objects and arrays have no text form and give the empty text.
    static std::string SettingText(const engine::Json& value);

    // The shortest text that reads back to the same value: plain while the decimal exponent lies above -5
    // and below 15 (below 7 for a float), otherwise d.dddE+xx; "NaN", "Infinity", "-Infinity"; zero is "0".
    static std::string NumberText(double value);
    static std::string NumberText(float value);

    // "true" or "false" in any letter case, with white space around; nothing else.
    static std::optional<bool> ParseBoolText(std::string_view text);
    // An optional sign and decimal digits with white space around, inside the 32-bit range.
    static std::optional<std::int32_t> ParseIntText(std::string_view text);
    // A decimal number (sign, digits with group separators, decimals, exponent; "NaN", "Infinity") inside
    // the single-precision range.
    static std::optional<float> ParseFloatText(std::string_view text);

    // One element of a settings array converted as values convert between kinds: numbers to numbers (reals
    // to whole numbers rounding halves to even), texts parsed as above, true and false to 1 and 0 and
    // numbers to true when not 0, and anything to its text form. A value that does not fit the target
    // (beyond its range, not a number, null, an object or an array) gives none.
    template <class T>
    static std::optional<T> ConvertElement(const engine::Json& value);
};

template <>
std::optional<std::int32_t> SettingValues::ConvertElement<std::int32_t>(const engine::Json& value);
template <>
std::optional<float> SettingValues::ConvertElement<float>(const engine::Json& value);
template <>
std::optional<bool> SettingValues::ConvertElement<bool>(const engine::Json& value);
template <>
std::optional<std::string> SettingValues::ConvertElement<std::string>(const engine::Json& value);

}  // namespace ZantraGM
