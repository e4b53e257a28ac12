#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Decimal.h"
#include "foundation/numbers/ScientificFloat.h"

namespace Tamvira::FloatingPoint {

// Helpers of the big-number type: conversions, in-place rounding, random spread, the two parsers and
// the display texts.
class Extensions {
  public:
    Extensions() = delete;

    // A new value rounded to seven significant digits: integers and decimals from their exact digits with
    // halves away from zero, floats and doubles from their exact binary value. Magnitudes up to the
    // smallest positive value of the type give Zero; not-a-number and infinities throw std::out_of_range.
    static ScientificFloatPtr Scientify(float value);
    static ScientificFloatPtr Scientify(double value);
    static ScientificFloatPtr Scientify(std::int32_t value);
    static ScientificFloatPtr Scientify(std::uint64_t value);
    static ScientificFloatPtr Scientify(const engine::Decimal& value);

    // Round the prefix, in place, to min(digits, |power|) decimals, halves to even; the power stays and
    // the prefix is not renormalised (9.9996E+5 becomes 10E+5). Returns the same object.
    static const ScientificFloatPtr& Round(const ScientificFloatPtr& value, int digits = 3);
    // The same, cutting downward.
    static const ScientificFloatPtr& FloorToInt(const ScientificFloatPtr& value, int digits = 3);
    static double ToDouble(const ScientificFloatPtr& value);

    // value times a factor drawn from [1 - min, 1 + max] by the engine's random source.
    static ScientificFloatPtr Random(const ScientificFloatPtr& value, float min, float max);

    // The text of ToString read back: split at "e" (either case), a float prefix and an int power.
    // std::out_of_range when there is no "e"; engine::FormatError / OverflowError for a bad part.
    static ScientificFloatPtr ParseScientificFloatString(std::string_view s);
    // A plain string of decimal digits: its first six digits as the prefix and its length less one as the
    // power ("1234567" gives 1.23456E+6). A text that is not a number gives Zero.
    static ScientificFloatPtr ParseScientificFloat(std::string_view s);

    // Short display text with a suffix per power of a thousand: 999, 1.5k, 12.35k, 250m, 2.25aa.
    static std::string Beautify(const ScientificFloatPtr& data, int decimalPlaces = 2);
    // "" below a thousand, then k, m, b, t, and from 10^15 two letters aa, ab ... zz; past zz three
    // letters (aaa ...) and so on.
    static std::string PresentationPostFix(int power);
};

}  // namespace Tamvira::FloatingPoint
