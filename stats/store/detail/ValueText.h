#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonUtility.h"

// Values of the player data as text, for the import of the server's copy: a JSON member becomes text,
// and text becomes a stat's value, both in the device's current number format.
namespace ZantraGM::YolStats::detail {

// The text of one member of the server's copy: a string's characters; an integer's exact decimal
// digits; a fraction as the shortest decimal that reads back to the same double, with the current
// culture's decimal separator and negative sign; "True" or "False"; an object's or array's compact JSON
// text. engine::JsonFormError for null.
std::string MemberText(const engine::Json& value);

// Text to a value, in the current culture. Whole numbers: white space, an optional sign, digits, white
// space; floats: decimals, exponents and group separators, or "NaN", "Infinity", "-Infinity"; flags:
// "True" or "False" in any letter case, within white space; texts unchanged. engine::FormatError for a
// text of another layout, OverflowException for a number outside the type's range.
void ParseValueText(std::string_view text, std::uint8_t& value);
void ParseValueText(std::string_view text, std::int16_t& value);
void ParseValueText(std::string_view text, std::uint16_t& value);
void ParseValueText(std::string_view text, std::int32_t& value);
void ParseValueText(std::string_view text, std::uint32_t& value);
void ParseValueText(std::string_view text, std::int64_t& value);
void ParseValueText(std::string_view text, std::uint64_t& value);
void ParseValueText(std::string_view text, float& value);
void ParseValueText(std::string_view text, double& value);
void ParseValueText(std::string_view text, bool& value);
void ParseValueText(std::string_view text, std::string& value);

// The value types that text converts to.
template <class T>
concept ReadsFromText = requires(std::string_view text, T& value) {
    ParseValueText(text, value);
};

}  // namespace ZantraGM::YolStats::detail
