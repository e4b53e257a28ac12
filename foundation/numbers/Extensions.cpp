/*
 * Converts floats, doubles, integers, decimals and text into ScientificFloat, a float prefix times
 * ten to an int power, and turns such values back into doubles or short display text. The numeric
 * conversions meet in FromSevenDigits, so they keep at most seven significant digits, while the
 * two parsers build the prefix and power from text themselves. Round and FloorToInt work on the
 * caller's object instead of making a new one. Beautify relies on PresentationPostFix for the
 * suffix of each group of three powers.
 */
#include "foundation/numbers/Extensions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/text/Ascii.h"
#include "engine/text/NumberFormat.h"
#include "foundation/numbers/detail/ScientificMath.h"

namespace Tamvira::FloatingPoint {

using namespace detail::math;

namespace {

// The exponential form with six fractional digits, read back as a float prefix and an int power.
ScientificFloatPtr FromSevenDigits(engine::DecimalDigits d) {
    // For 1234567890 the digits become 1234568, the text "1.234568" and the power 9. A single
    // remaining digit gives text such as "5.", which from_chars still reads as 5.
    d.RoundToSignificant(7);
    if (d.IsZero()) return ScientificFloat::Zero();
    std::string mantissa = d.Digits.substr(0, 1) + "." + d.Digits.substr(1);
    float prefix = 0.0f;
    std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), prefix);
    return std::make_shared<ScientificFloat>(d.Negative ? -prefix : prefix, d.Exponent());
}

[[noreturn]] void NoFiniteForm() {
    throw std::out_of_range("A number without a finite decimal form cannot be made a ScientificFloat.");
}

// Takes the smaller of the requested digits and the size of the power, so with power 1 and two
// digits asked for, only one decimal of the prefix is kept. Widening before llabs lets the lowest
// int power have an absolute value.
std::int64_t RoundingPlaces(const ScientificFloat& v, int digits) {
    const std::int64_t absPower = std::llabs(static_cast<std::int64_t>(v.Power()));
    return digits < absPower ? digits : absPower;
}

}  // namespace

ScientificFloatPtr Extensions::Scientify(float value) {
    // The smallest subnormal itself counts as zero. NaN fails this comparison and is caught by the
    // finite check that follows.
    if (std::fabs(value) <= std::numeric_limits<float>::denorm_min()) return ScientificFloat::Zero();
    if (!std::isfinite(value)) NoFiniteForm();
    return FromSevenDigits(engine::DecimalDigits::FromDouble(static_cast<double>(value), 7));
}

ScientificFloatPtr Extensions::Scientify(double value) {
    if (std::fabs(value) <= std::numeric_limits<double>::denorm_min()) return ScientificFloat::Zero();
    if (!std::isfinite(value)) NoFiniteForm();
    return FromSevenDigits(engine::DecimalDigits::FromDouble(value, 7));
}

ScientificFloatPtr Extensions::Scientify(std::int32_t value) {
    if (value == 0) return ScientificFloat::Zero();
    // The value is widened before it is negated, because the lowest 32-bit integer has no positive
    // counterpart in 32 bits.
    const std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                              : static_cast<std::uint64_t>(value);
    return FromSevenDigits(engine::DecimalDigits::FromInteger(magnitude, value < 0));
}

ScientificFloatPtr Extensions::Scientify(std::uint64_t value) {
    if (value == 0) return ScientificFloat::Zero();
    return FromSevenDigits(engine::DecimalDigits::FromInteger(value, false));
}

ScientificFloatPtr Extensions::Scientify(const engine::Decimal& value) {
    if (value.IsZero()) return ScientificFloat::Zero();
    return FromSevenDigits(value.Digits());
}

// Rounds the prefix in place and returns the same pointer, so every holder of the object sees the
// change. Prefix 1.23456 with power 6 and two digits is scaled to 123.456, rounded to 123 and
// scaled back to 1.23.
const ScientificFloatPtr& Extensions::Round(const ScientificFloatPtr& value, int digits) {
    if (!value) throw std::invalid_argument("ScientificFloat operand is absent");
    const std::int64_t k = RoundingPlaces(*value, digits);
    const float x = value->Prefix() * NarrowToFloat(std::pow(10.0, static_cast<double>(k)));
    const int whole = engine::Mathf::RoundToInt(x);
    const float prefix = NarrowToFloat(whole * std::pow(10.0, static_cast<double>(-k)));
    if (prefix != value->Prefix()) value->SetPrefix(prefix);
    return value;
}

// Works in place like Round but goes downward, so negative values move away from zero: prefix
// -1.25 at one place becomes -12.5, then -13, then -1.3.
const ScientificFloatPtr& Extensions::FloorToInt(const ScientificFloatPtr& value, int digits) {
    if (!value) throw std::invalid_argument("ScientificFloat operand is absent");
    const std::int64_t k = RoundingPlaces(*value, digits);
    const float x = value->Prefix() * NarrowToFloat(std::pow(10.0, static_cast<double>(k)));
    const int whole = engine::Mathf::FloorToInt(x);
    const float prefix = static_cast<float>(whole) * NarrowToFloat(std::pow(10.0, static_cast<double>(-k)));
    if (prefix != value->Prefix()) value->SetPrefix(prefix);
    return value;
}

double Extensions::ToDouble(const ScientificFloatPtr& value) {
    if (!value) throw std::invalid_argument("ScientificFloat operand is absent");
    return static_cast<double>(*value);
}

ScientificFloatPtr Extensions::Random(const ScientificFloatPtr& value, float min, float max) {
    // Both arguments are distances from 1, not bounds: min 0.1 and max 0.2 draw a factor between
    // 0.9 and 1.2.
    const float factor = engine::Random::Range(1.0f - min, 1.0f + max);
    return value * Scientify(factor);
}

ScientificFloatPtr Extensions::ParseScientificFloatString(std::string_view s) {
    // The parts below are views into this string, so it must outlive them. Lower-casing lets one
    // search find both "E" and "e".
    const std::string lower = engine::Ascii::ToLower(s);
    std::vector<std::string_view> parts;
    std::string_view rest = lower;
    for (;;) {
        std::size_t at = rest.find('e');
        parts.push_back(rest.substr(0, at));
        if (at == std::string_view::npos) break;
        rest = rest.substr(at + 1);
    }
    // Text without an exponent mark is an error here. Parts after the second are ignored.
    if (parts.size() < 2) throw std::out_of_range("Index was outside the bounds of the array.");
    const float prefix = engine::NumberFormat::ParseFloat(parts[0]);
    const int power = engine::NumberFormat::ParseInt32(parts[1]);
    if (prefix == 0.0f && power == 0) return ScientificFloat::Zero();
    return std::make_shared<ScientificFloat>(prefix, power);
}

// Reads a plain run of digits, taking the power from the text's length and the prefix from its
// first six characters. "1234567" reads 123456, divides by 10^5 and gives 1.23456 with power 6;
// later digits are cut off, not rounded. "42" gives 4.2 with power 1.
ScientificFloatPtr Extensions::ParseScientificFloat(std::string_view s) {
    const std::size_t n = s.size();
    float x = 0.0f;
    // "NaN" and "Infinity" read as floats, but they are no number of digits either.
    if (!engine::NumberFormat::TryParseFloat(s.substr(0, n < 6 ? n : 6), x) || !std::isfinite(x))
        return ScientificFloat::Zero();
    if (x == 0.0f && n == 1) return ScientificFloat::Zero();
    // A number was read, so the text has at least one character.
    const std::size_t j = n - 1 > 5 ? 5 : n - 1;
    const int power = engine::Mathf::SaturatingToInt(static_cast<double>(n - 1));
    return std::make_shared<ScientificFloat>(x / NarrowToFloat(std::pow(10.0, static_cast<double>(j))),
                                             power);
}

std::string Extensions::Beautify(const ScientificFloatPtr& data, int decimalPlaces) {
    if (!data) throw std::invalid_argument("ScientificFloat operand is absent");
    const engine::Culture& culture = engine::Culture::Current();
    // Values below a thousand, negative powers included, are shown as whole numbers without a
    // suffix.
    if (data->Power() < 3) {
        const double v =
            static_cast<double>(data->Prefix()) * std::pow(10.0, static_cast<double>(data->Power()));
        return engine::NumberFormat::Grouped(v, 0, culture);
    }
    // The remainder of the power stays in the number and the rest goes to the suffix: 1.2345678
    // with power 7 becomes 12.345678, is rounded to 12.346 and gets "m". Rounding here means that
    // more than three decimal places add nothing.
    double v = static_cast<double>(data->Prefix()) * std::pow(10.0, static_cast<double>(data->Power() % 3));
    v = std::nearbyint(v * 1000.0) / 1000.0;
    return engine::NumberFormat::OptionalDecimals(v, decimalPlaces, culture) +
           PresentationPostFix(data->Power());
}

std::string Extensions::PresentationPostFix(int power) {
    const int n = power / 3;
    switch (n) {
        case 1:
            return "k";
        case 2:
            return "m";
        case 3:
            return "b";
        case 4:
            return "t";
        default:
            break;
    }
    // Groups 1 to 4 have returned already, so this catches group zero and negative powers.
    if (n < 5) return "";
    // Two letters for aa to zz, then three, and so on: each length counts from all a's again.
    std::int64_t m = n - 5;
    int letters = 2;
    // There are 676 two-letter suffixes. Power 15 is group 5 and gives "aa"; group 681 leaves 676,
    // which uses up that block and starts again at "aaa". The block size can outgrow 32 bits for
    // the largest powers.
    std::int64_t block = 26 * 26;
    while (m >= block) {
        m -= block;
        ++letters;
        block *= 26;
    }
    std::string suffix(static_cast<std::size_t>(letters), 'a');
    // Writes m in base 26 from the last letter backwards: 27 gives "b" with 1 carried on, so "bb".
    for (int i = letters - 1; i >= 0; --i) {
        suffix[static_cast<std::size_t>(i)] = static_cast<char>('a' + m % 26);
        m /= 26;
    }
    return suffix;
}

}  // namespace Tamvira::FloatingPoint
