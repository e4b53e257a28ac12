/*
 * Turns JSON members into text and text into typed values, with a plain string as the only link
 * between the two halves. Both follow the current culture, so a fraction must be read under the
 * culture that wrote it. Whole numbers are parsed at 64 bits and then narrowed with a check, which
 * lets one pair of helpers serve the integer overloads.
 */
#include "stats/store/detail/ValueText.h"

#include <charconv>
#include <limits>

#include "engine/text/Ascii.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "stats/StatText.h"
#include "stats/StatType.h"
#include "stats/store/StoreErrors.h"
#include "stats/store/detail/StatStorage.h"

namespace ZantraGM::YolStats::detail {
namespace {

using engine::NumberFormat;

std::string FractionText(double value) {
    // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308,
    // so the conversion cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const engine::Culture& culture = engine::Culture::Current();
    std::string text;
    // to_chars ignores the culture and writes '-' and '.', so both are replaced here, the minus of
    // an exponent included. With a comma as separator and a plain minus, -1.5 becomes "-1,5".
    for (const char* p = buffer; p != result.ptr; ++p) {
        if (*p == '-')
            text += culture.NegativeSign();
        else if (*p == '.')
            text += culture.DecimalSeparator();
        else
            text.push_back(*p);
    }
    return text;
}

// A whole number read at 64 bits and narrowed to V; an overflow names V, not the wider type.
template <class V, class Wide, class Parse>
V Narrowed(std::string_view text, Parse parse) {
    Wide wide{};
    // For a uint8_t, "300" parses and then fails in CheckedNarrow, while a thirty-digit text
    // already fails in the parse; the catch makes both name V. A FormatError passes through
    // unchanged.
    try {
        wide = parse(text);
    } catch (const engine::OverflowError&) {
        throw OverflowException(StatTypeInfo<V>::Name());
    }
    return CheckedNarrow<V>(wide);
}

template <class V>
V Signed(std::string_view text) {
    return Narrowed<V, std::int64_t>(text, [](std::string_view t) { return NumberFormat::ParseInt64(t); });
}

// The unsigned parse is needed for uint64_t, whose values above 9223372036854775807 do not fit the
// signed one.
template <class V>
V Unsigned(std::string_view text) {
    return Narrowed<V, std::uint64_t>(text, [](std::string_view t) { return NumberFormat::ParseUInt64(t); });
}

bool IsWhite(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

}  // namespace

std::string MemberText(const engine::Json& value) {
    using Type = engine::Json::value_t;
    switch (value.type()) {
        case Type::string:
            return value.get_ref<const std::string&>();
        case Type::boolean:
            return value.get<bool>() ? "True" : "False";
        case Type::number_integer:
            return SignedText(value.get<std::int64_t>());
        // Read as int64_t, a member above 9223372036854775807 would come out negative.
        case Type::number_unsigned:
            return UnsignedText(value.get<std::uint64_t>());
        case Type::number_float:
            return FractionText(value.get<double>());
        case Type::object:
        case Type::array:
            return value.dump();
        case Type::null:
            throw engine::JsonFormError("a null value has no text");
        default:
            break;
    }
    throw engine::JsonFormError("a value of this kind has no text");
}

// The parse runs before the assignment, so a throw leaves the caller's value as it was; the other
// overloads keep this too.
void ParseValueText(std::string_view text, std::uint8_t& value) {
    value = Unsigned<std::uint8_t>(text);
}
void ParseValueText(std::string_view text, std::int16_t& value) {
    value = Signed<std::int16_t>(text);
}
void ParseValueText(std::string_view text, std::uint16_t& value) {
    value = Unsigned<std::uint16_t>(text);
}
void ParseValueText(std::string_view text, std::int32_t& value) {
    value = Signed<std::int32_t>(text);
}
void ParseValueText(std::string_view text, std::uint32_t& value) {
    value = Unsigned<std::uint32_t>(text);
}
void ParseValueText(std::string_view text, std::int64_t& value) {
    value = Signed<std::int64_t>(text);
}
void ParseValueText(std::string_view text, std::uint64_t& value) {
    value = Unsigned<std::uint64_t>(text);
}
void ParseValueText(std::string_view text, float& value) {
    value = NumberFormat::ParseFloat(text);
}
void ParseValueText(std::string_view text, double& value) {
    value = NumberFormat::ParseDouble(text);
}

void ParseValueText(std::string_view text, bool& value) {
    // " true\n" gives begin 1 and end 5, hence "true". A text of blanks alone leaves an empty
    // word, which ends in FormatError.
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    const std::string_view word = text.substr(begin, end - begin);
    if (engine::Ascii::EqualsIgnoringCase(word, "True"))
        value = true;
    else if (engine::Ascii::EqualsIgnoringCase(word, "False"))
        value = false;
    else
        throw engine::FormatError();
}

void ParseValueText(std::string_view text, std::string& value) {
    value = std::string(text);
}

}  // namespace ZantraGM::YolStats::detail
