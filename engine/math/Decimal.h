#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/text/Culture.h"
#include "engine/text/DecimalDigits.h"

namespace engine {

class DivideByZeroError : public std::domain_error {
  public:
    DivideByZeroError() : std::domain_error("Attempted to divide by zero.") {}
};

// An exact decimal number: a 96-bit whole number with a sign, divided by ten to a scale of 0 to 28.
// Sums, differences and products are exact while they fit; otherwise, and for quotients, the last kept
// digit is rounded to nearest with halves to even. A result beyond the range is an OverflowError.
// Conversions from floating point keep the digits that the source type is precise to (7 for a float,
// 15 for a double), so that 0.1f becomes exactly 0.1.
class Decimal {
  public:
    Decimal() = default;
    Decimal(std::int32_t value);
    Decimal(std::int64_t value);
    Decimal(std::uint64_t value);
    // unscaled / 10^scale, for exact literals: Decimal(15, 1) is 1.5. Throws std::out_of_range for a
    // scale outside 0 to 28.
    Decimal(std::int64_t unscaled, int scale);

    // Rounded to 7 (float) or 15 (double) significant digits; OverflowError for a value that is not
    // finite or beyond the range.
    static Decimal FromFloat(float value);
    static Decimal FromDouble(double value);

    static Decimal MaxValue();
    static Decimal MinValue();

    // To the nearest float or double.
    float ToFloat() const;
    double ToDouble() const;
    // Cut toward zero; OverflowError when the whole part does not fit.
    std::int32_t ToInt32() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;

    static Decimal Floor(const Decimal& value);
    static Decimal Truncate(const Decimal& value);

    bool IsZero() const { return mantissa_ == 0; }
    bool IsNegative() const { return negative_ && mantissa_ != 0; }
    int Scale() const { return scale_; }

    // The exact digits, for the number formats.
    DecimalDigits Digits() const;
    // Every digit of the scale, trailing zeros included ("1.50" for Decimal(150, 2)).
    std::string ToString(const Culture& culture = Culture::Current()) const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // DivideByZeroError for a zero divisor.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    // By value: 1.5 equals 1.50, and a negative zero equals zero.
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }

  private:
    __extension__ typedef unsigned __int128 U128;

    static int Compare(const Decimal& a, const Decimal& b);
    static Decimal FromDigits(DecimalDigits digits);
    static Decimal Make(U128 mantissa, int scale, bool negative);
    friend struct DecimalOps;

    U128 mantissa_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace engine
