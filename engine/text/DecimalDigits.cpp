/*
 * Holds a number as a sign, its significant digits without outer zeros, and the position of the
 * decimal point among them, so that rounding works on text. 12.5 is "125" with Point 2, 0.05 is
 * "5" with Point -1, and zero has no digits. The factories build this form, the rounding methods
 * share RoundAt, and the two part methods lay it out again without the sign.
 */
#include "engine/text/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace engine {

DecimalDigits DecimalDigits::FromDouble(double value, int significant) {
    if (!std::isfinite(value)) throw std::invalid_argument("DecimalDigits needs a finite value");
    if (significant < 1) significant = 1;
    // Keeps the digits, point and exponent within buf.
    if (significant > 767) significant = 767;
    DecimalDigits d;
    d.Negative = std::signbit(value);
    if (value == 0.0) return d;
    // Scientific layout "d.ddddde±x": correctly rounded from the exact binary value.
    char buf[800];
    auto res = std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::scientific,
                             significant - 1);
    if (res.ec != std::errc()) throw std::runtime_error("DecimalDigits: formatting failed");
    const char* p = buf;
    const char* end = res.ptr;
    while (p < end && *p != 'e') {
        if (*p >= '0' && *p <= '9') d.Digits.push_back(*p);
        ++p;
    }
    int exponent = 0;
    if (p < end) {
        ++p;
        bool neg = false;
        // from_chars takes no leading '+', so the sign is read by hand.
        if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
        std::from_chars(p, end, exponent);
        if (neg) exponent = -exponent;
    }
    // 1.25e+01 has exponent 1 and becomes "125" with Point 2.
    d.Point = exponent + 1;
    d.Trim();
    return d;
}

DecimalDigits DecimalDigits::FromInteger(std::uint64_t magnitude, bool negative) {
    DecimalDigits d;
    d.Negative = negative;
    if (magnitude == 0) return d;
    d.Digits = std::to_string(magnitude);
    d.Point = static_cast<int>(d.Digits.size());
    d.Trim();
    return d;
}

DecimalDigits DecimalDigits::FromScaledDigits(const std::string& digits, int scale, bool negative) {
    DecimalDigits d;
    d.Negative = negative;
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return d;
    d.Digits = digits.substr(first);
    // The scale counts from the right, so dropped leading zeros don't matter: "005" with scale 2
    // gives Point -1, which is 0.05.
    d.Point = static_cast<int>(d.Digits.size()) - scale;
    d.Trim();
    return d;
}

void DecimalDigits::Trim() {
    std::size_t last = Digits.find_last_not_of('0');
    if (last == std::string::npos) {
        Digits.clear();
        Point = 0;
    } else {
        Digits.resize(last + 1);
    }
}

void DecimalDigits::RoundAt(int keep, bool awayOnHalf) {
    if (keep >= static_cast<int>(Digits.size())) return;
    // The cut lies left of a zero before the first digit: 0.004 to one decimal has keep -1 and
    // becomes zero. Negative stays as it was.
    if (keep < 0) {
        Digits.clear();
        Point = 0;
        return;
    }
    bool up = awayOnHalf && Digits[static_cast<std::size_t>(keep)] >= '5';
    Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Trailing nines carry leftwards and drop out: 1.996 to two decimals goes from "199" to
        // "2".
        int i = keep - 1;
        while (i >= 0 && Digits[static_cast<std::size_t>(i)] == '9') --i;
        // With only nines, or nothing, kept, the carry makes a new leading digit: 9.96 to one
        // decimal becomes "1" with Point 2.
        if (i < 0) {
            Digits = "1";
            ++Point;
        } else {
            ++Digits[static_cast<std::size_t>(i)];
            Digits.resize(static_cast<std::size_t>(i) + 1);
        }
    }
    Trim();
}

void DecimalDigits::RoundToSignificant(int significant) {
    RoundAt(significant, true);
}
void DecimalDigits::RoundToFraction(int decimals) {
    RoundAt(Point + (decimals < 0 ? 0 : decimals), true);
}
void DecimalDigits::TruncateToFraction(int decimals) {
    RoundAt(Point + (decimals < 0 ? 0 : decimals), false);
}

std::string DecimalDigits::IntegerPart() const {
    if (Point <= 0 || IsZero()) return "0";
    std::string s = Digits.substr(0, static_cast<std::size_t>(Point));
    // Restores the zeros that Trim removed: "12" with Point 4 is 1200.
    if (static_cast<int>(s.size()) < Point) s.append(static_cast<std::size_t>(Point) - s.size(), '0');
    return s;
}

std::string DecimalDigits::FractionPart() const {
    if (IsZero() || Point >= static_cast<int>(Digits.size())) return {};
    if (Point >= 0) return Digits.substr(static_cast<std::size_t>(Point));
    return std::string(static_cast<std::size_t>(-Point), '0') + Digits;
}

}  // namespace engine
