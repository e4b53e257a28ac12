#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A decimal number as its significant digits: value = 0.Digits × 10^Point, with the sign apart.
// Digits carries no leading or trailing zeros; zero has no digits. The formatters round and lay out
// numbers on this form, so that every rounding step is exact and independent of the C library.
struct DecimalDigits {
    bool Negative = false;
    std::string Digits;
    int Point = 0;

    bool IsZero() const { return Digits.empty(); }
    // The position of the first digit as a power of ten (scientific exponent); 0 for zero.
    int Exponent() const { return IsZero() ? 0 : Point - 1; }

    // A finite double rounded to `significant` digits (1 to 767) from its exact binary value, halves to even.
    static DecimalDigits FromDouble(double value, int significant);
    // A whole number, exactly.
    static DecimalDigits FromInteger(std::uint64_t magnitude, bool negative);
    // Exactly the value of a plain digit text with an implied decimal point `scale` digits from its end.
    static DecimalDigits FromScaledDigits(const std::string& digits, int scale, bool negative);

    // Keep at most `significant` digits, halves away from zero.
    void RoundToSignificant(int significant);
    // Keep at most `decimals` digits after the decimal point (0 or more), halves away from zero.
    void RoundToFraction(int decimals);
    // Same as RoundToFraction, but cutting towards zero.
    void TruncateToFraction(int decimals);

    // The digits before the decimal point ("0" when there are none).
    std::string IntegerPart() const;
    // The digits after the decimal point, without trailing zeros.
    std::string FractionPart() const;

  private:
    void RoundAt(int keep, bool awayOnHalf);
    void Trim();
};

}  // namespace engine
