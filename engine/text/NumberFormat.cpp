/*
 * Writes numbers as text and reads them back, using the signs and separators of a Culture. On the
 * way out, a finite double becomes DecimalDigits and goes to the overload that rounds first and
 * then chooses sign and layout. On the way in, Scan splits the text into a ParsedNumber; Magnitude
 * gathers whole numbers for a range check, while ParseFloating rebuilds the others as a
 * culture-free text for std::from_chars. The helpers keep no state between calls.
 * ShortestRoundTrip stands apart from both paths.
 */
#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Used where a layout gives no precision of its own: 0.1 + 0.2 comes out as 0.3, because the
// binary noise starts at the 17th digit.
constexpr int kDoublePrecision = 15;

const char* NonFinite(double value) {
    // NaN has to be tested first: it compares false with everything, so the next line would call
    // it -Infinity.
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Call this after rounding, since the digits decide too: -0.004 rounded to two decimals has none
// left and gets no minus sign.
std::string Sign(const DecimalDigits& d, const Culture& c) {
    return d.Negative && !d.IsZero() ? c.NegativeSign() : "";
}

std::string GroupDigits(const std::string& digits, const std::string& separator) {
    std::string out;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // n - i digits are still to be written, so 1234567 gets separators before indexes 1 and 4:
        // 1,234,567 with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits) {
    // Widened before negating, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(exponent < 0 ? -static_cast<long long>(exponent) : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return (exponent < 0 ? "-" : "+") + digits;
}

bool IsWhite(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool StartsWith(std::string_view text, std::size_t pos, const std::string& token) {
    // An empty token never matches. Scan relies on this: an empty group separator would otherwise
    // match without advancing and loop forever.
    return !token.empty() && text.substr(pos, token.size()) == token;
}

// The parts of a number text, before any conversion.
struct ParsedNumber {
    bool Negative = false;
    std::string Integer;   // without leading zeros
    std::string Fraction;  // as written
    long long Exponent = 0;
};

// Reads the layout common to whole and floating-point numbers; false when the text is not a number.
bool Scan(std::string_view text, const Culture& culture, bool floating, ParsedNumber& out) {
    std::size_t i = 0, n = text.size();
    while (i < n && IsWhite(text[i])) ++i;
    if (StartsWith(text, i, culture.NegativeSign())) {
        out.Negative = true;
        i += culture.NegativeSign().size();
    } else if (StartsWith(text, i, culture.PositiveSign())) {
        i += culture.PositiveSign().size();
    }
    bool anyDigit = false;
    std::string integer;
    // Group positions are not checked, so with a comma as separator 1,2,3 reads as 123. Where the
    // group and decimal separators are the same text, the decimal one wins and ends this loop.
    while (i < n) {
        char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            integer.push_back(ch);
            anyDigit = true;
            ++i;
        } else if (floating && anyDigit && StartsWith(text, i, culture.GroupSeparator()) &&
                   !StartsWith(text, i, culture.DecimalSeparator())) {
            i += culture.GroupSeparator().size();
        } else {
            break;
        }
    }
    if (floating && StartsWith(text, i, culture.DecimalSeparator())) {
        i += culture.DecimalSeparator().size();
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            out.Fraction.push_back(text[i]);
            anyDigit = true;
            ++i;
        }
    }
    // Either side of the decimal separator may be missing, as in .5 or 5., but not both.
    if (!anyDigit) return false;
    if (floating && i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (StartsWith(text, i, culture.NegativeSign())) {
            negExp = true;
            i += culture.NegativeSign().size();
        } else if (StartsWith(text, i, culture.PositiveSign())) {
            i += culture.PositiveSign().size();
        }
        bool expDigit = false;
        long long e = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            // Once e reaches 1000000000, further digits are read but not added, so e stays below
            // 10^10 and cannot overflow.
            if (e < 1000000000LL) e = e * 10 + (text[i] - '0');
            expDigit = true;
            ++i;
        }
        if (!expDigit) return false;
        out.Exponent = negExp ? -e : e;
    }
    while (i < n && IsWhite(text[i])) ++i;
    if (i != n) return false;
    // An integer part of zeros becomes empty, and 007 becomes 7. ParseFloating counts these digits
    // to find the size of a number, so leading zeros must be gone.
    std::size_t first = integer.find_first_not_of('0');
    out.Integer = first == std::string::npos ? std::string() : integer.substr(first);
    return true;
}

std::uint64_t Magnitude(const ParsedNumber& p, const char* typeName) {
    std::uint64_t m = 0;
    for (char ch : p.Integer) {
        unsigned digit = static_cast<unsigned>(ch - '0');
        // Tested before multiplying, as unsigned arithmetic would wrap silently. With m =
        // 1844674407370955161, a next digit 5 gives exactly the largest value and passes, while 6
        // lowers the bound to 1844674407370955160 and throws.
        if (m > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            throw OverflowError(std::string("Value was either too large or too small for ") + typeName + ".");
        m = m * 10 + digit;
    }
    return m;
}

template <class F>
bool SpecialValue(std::string_view text, F& result) {
    // This runs before Scan, so it trims white space itself. The words are matched exactly, with
    // ASCII signs whatever the culture.
    std::size_t b = 0, e = text.size();
    while (b < e && IsWhite(text[b])) ++b;
    while (e > b && IsWhite(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    if (t == "NaN")
        result = std::numeric_limits<F>::quiet_NaN();
    else if (t == "Infinity" || t == "+Infinity")
        result = std::numeric_limits<F>::infinity();
    else if (t == "-Infinity")
        result = -std::numeric_limits<F>::infinity();
    else
        return false;
    return true;
}

enum class FloatResult { Ok, Format, Overflow };

template <class F>
FloatResult ParseFloating(std::string_view text, const Culture& culture, F& result) {
    if (SpecialValue(text, result)) return FloatResult::Ok;
    ParsedNumber p;
    if (!Scan(text, culture, true, p)) return FloatResult::Format;
    // std::from_chars knows only a dot and takes no leading plus, so 1,234.5E+3 is rebuilt as
    // 1234.5e3. The sign is left out and applied at the end.
    std::string plain = (p.Integer.empty() ? std::string("0") : p.Integer) + "." +
                        (p.Fraction.empty() ? std::string("0") : p.Fraction) + "e" +
                        std::to_string(p.Exponent);
    F value{};
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range either way: overflow above the type, zero below it.
        long long sci;
        // from_chars reports the same error both ways, so the decimal exponent of the first
        // non-zero digit decides: 1e400 gives 0 + 400 and overflows, 0.001e-400 gives -3 - 400 and
        // becomes zero.
        if (!p.Integer.empty()) {
            sci = static_cast<long long>(p.Integer.size()) - 1 + p.Exponent;
        } else {
            std::size_t nz = p.Fraction.find_first_not_of('0');
            sci = -static_cast<long long>(nz + 1) + p.Exponent;
        }
        if (sci > 0) return FloatResult::Overflow;
        value = 0;
    } else if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) {
        return FloatResult::Format;
    }
    result = p.Negative ? -value : value;
    return FloatResult::Ok;
}

}  // namespace

std::string NumberFormat::General(double value, int precision, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (precision <= 0) precision = kDoublePrecision;
    // The digits already have this precision, so the rounding in the other overload changes
    // nothing.
    return General(DecimalDigits::FromDouble(value, precision), precision, culture);
}

std::string NumberFormat::General(const DecimalDigits& source, int precision, const Culture& culture) {
    DecimalDigits d = source;
    d.RoundToSignificant(precision);
    if (d.IsZero()) return "0";
    // Read after rounding, which can raise it: 999.5 at three digits becomes 1000 with exponent 3,
    // which is no longer below the precision and is written 1E+03.
    int e = d.Exponent();
    std::string out = Sign(d, culture);
    if (e > -5 && e < precision) {
        out += d.IntegerPart();
        std::string frac = d.FractionPart();
        if (!frac.empty()) out += culture.DecimalSeparator() + frac;
        return out;
    }
    out.push_back(d.Digits[0]);
    if (d.Digits.size() > 1) out += culture.DecimalSeparator() + d.Digits.substr(1);
    return out + "E" + ExponentText(e, 2);
}

std::string NumberFormat::Exponential(double value, int fractionDigits, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (fractionDigits < 0) fractionDigits = 0;
    DecimalDigits d = DecimalDigits::FromDouble(value, fractionDigits + 1);
    // Already rounded to the digits shown.
    return Exponential(d, fractionDigits, culture);
}

std::string NumberFormat::Exponential(DecimalDigits d, int fractionDigits, const Culture& culture) {
    if (fractionDigits < 0) fractionDigits = 0;
    d.RoundToSignificant(fractionDigits + 1);
    std::string digits = d.IsZero() ? std::string("0") : d.Digits;
    // Digits drops trailing zeros, so they are put back: 1.5 with three fraction digits goes from
    // 15 to 1500 and prints as 1.500E+000. Rounding has capped the length, so nothing is cut off.
    digits.resize(static_cast<std::size_t>(fractionDigits) + 1, '0');
    std::string out = Sign(d, culture);
    out.push_back(digits[0]);
    if (fractionDigits > 0) out += culture.DecimalSeparator() + digits.substr(1);
    return out + "E" + ExponentText(d.Exponent(), 3);
}

std::string NumberFormat::Grouped(double value, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Going through 15 digits decides ties: 2.675 is stored slightly below that value, but becomes
    // 2.675 again here and then rounds to 2.68 at two decimals.
    return Grouped(DecimalDigits::FromDouble(value, kDoublePrecision), decimals, culture);
}

std::string NumberFormat::Grouped(DecimalDigits d, int decimals, const Culture& culture) {
    if (decimals < 0) decimals = 0;
    // Must come before the grouping, as it can add a digit: 999.5 without decimals becomes 1,000.
    d.RoundToFraction(decimals);
    std::string out = Sign(d, culture) + GroupDigits(d.IntegerPart(), culture.GroupSeparator());
    if (decimals > 0) {
        std::string frac = d.FractionPart();
        frac.resize(static_cast<std::size_t>(decimals), '0');
        out += culture.DecimalSeparator() + frac;
    }
    return out;
}

std::string NumberFormat::OptionalDecimals(double value, int maxDecimals, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    return OptionalDecimals(DecimalDigits::FromDouble(value, kDoublePrecision), maxDecimals, culture);
}

std::string NumberFormat::OptionalDecimals(DecimalDigits d, int maxDecimals, const Culture& culture) {
    d.RoundToFraction(maxDecimals < 0 ? 0 : maxDecimals);
    std::string out = Sign(d, culture) + d.IntegerPart();
    std::string frac = d.FractionPart();
    if (!frac.empty()) out += culture.DecimalSeparator() + frac;
    return out;
}

std::int32_t NumberFormat::ParseInt32(std::string_view text, const Culture& culture) {
    ParsedNumber p;
    if (!Scan(text, culture, false, p)) throw FormatError();
    std::uint64_t m = Magnitude(p, "an Int32");
    if (p.Negative ? m > 2147483648ULL : m > 2147483647ULL)
        throw OverflowError("Value was either too large or too small for an Int32.");
    // Negated in 64 bits, since 2147483648, the magnitude of the lowest Int32, does not fit a
    // positive one.
    return p.Negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(m))
                      : static_cast<std::int32_t>(m);
}

std::int64_t NumberFormat::ParseInt64(std::string_view text, const Culture& culture) {
    ParsedNumber p;
    if (!Scan(text, culture, false, p)) throw FormatError();
    std::uint64_t m = Magnitude(p, "an Int64");
    constexpr std::uint64_t limit = 9223372036854775807ULL;
    if (p.Negative ? m > limit + 1 : m > limit)
        throw OverflowError("Value was either too large or too small for an Int64.");
    // The lowest Int64 is returned directly, because its magnitude 9223372036854775808 cannot be
    // held as a positive Int64 and then negated.
    if (p.Negative)
        return m == limit + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(m);
    return static_cast<std::int64_t>(m);
}

std::uint64_t NumberFormat::ParseUInt64(std::string_view text, const Culture& culture) {
    ParsedNumber p;
    if (!Scan(text, culture, false, p)) throw FormatError();
    std::uint64_t m = Magnitude(p, "a UInt64");
    // A negative sign is accepted on zero, so -0 gives 0.
    if (p.Negative && m != 0) throw OverflowError("Value was either too large or too small for a UInt64.");
    return m;
}

float NumberFormat::ParseFloat(std::string_view text, const Culture& culture) {
    float v = 0;
    switch (ParseFloating(text, culture, v)) {
        case FloatResult::Ok:
            return v;
        case FloatResult::Format:
            throw FormatError();
        case FloatResult::Overflow:
            break;
    }
    throw OverflowError("Value was either too large or too small for a Single.");
}

double NumberFormat::ParseDouble(std::string_view text, const Culture& culture) {
    double v = 0;
    switch (ParseFloating(text, culture, v)) {
        case FloatResult::Ok:
            return v;
        case FloatResult::Format:
            throw FormatError();
        case FloatResult::Overflow:
            break;
    }
    throw OverflowError("Value was either too large or too small for a Double.");
}

bool NumberFormat::TryParseInt32(std::string_view text, std::int32_t& result, const Culture& culture) {
    try {
        // Bad layout and overflow both arrive as exceptions and end as false with a zero result,
        // so the caller cannot tell them apart.
        result = ParseInt32(text, culture);
        return true;
    } catch (const std::exception&) {
        result = 0;
        return false;
    }
}

bool NumberFormat::TryParseFloat(std::string_view text, float& result, const Culture& culture) {
    float v = 0;
    // Reads the result code, so neither FormatError nor OverflowError is thrown. A text too small
    // for the type counts as success with zero.
    bool ok = ParseFloating(text, culture, v) == FloatResult::Ok;
    result = ok ? v : 0.0f;
    return ok;
}

bool NumberFormat::TryParseDouble(std::string_view text, double& result, const Culture& culture) {
    double v = 0;
    bool ok = ParseFloating(text, culture, v) == FloatResult::Ok;
    result = ok ? v : 0.0;
    return ok;
}

std::string NumberFormat::ShortestRoundTrip(float value) {
    char buf[64];
    // No culture is applied, so the separator is a dot. to_chars writes no terminating zero, so
    // the string is built up to the returned end pointer.
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

}  // namespace engine
