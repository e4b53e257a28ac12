/*
 * Checks how numbers are turned into text and read back under a culture, which supplies the
 * separators. Most checks pass the culture explicitly; the last test covers the process-wide
 * current one, which it changes and then resets. Formatting is compared as exact text, so
 * rounding, sign and exponent width all count. Parsing tells malformed text from a well-formed
 * number outside the range by the type of the exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/ProcessState.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

using engine::Culture;
using engine::DecimalDigits;
using engine::NumberFormat;

namespace {

// The first argument separates the decimals and the second the groups, the reverse of the
// invariant culture: 1.234,5 reads as 1234.5. A single lasting instance lets tests take its
// address and make it the current culture.
const Culture& Comma() {
    static const Culture c(",", ".", "-");
    return c;
}

TEST(NumberFormatTest, GeneralUsesSevenOrFifteenDigitsAndSwitchesToExponentOutsideTheRange) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(NumberFormat::General(1.5f, inv), "1.5");
    EXPECT_EQ(NumberFormat::General(1.2345f, inv), "1.2345");
    EXPECT_EQ(NumberFormat::General(1234567.0f, inv), "1234567");
    // Eight digits before the point exceed the seven of a float, so the text switches to an
    // exponent and 1.2345678 is rounded to 1.234568.
    EXPECT_EQ(NumberFormat::General(12345678.0f, inv), "1.234568E+07");
    EXPECT_EQ(NumberFormat::General(0.0001f, inv), "0.0001");
    // The fifth decimal place is where small values switch: 0.0001 is still written out, 0.00001
    // is not. The exponent has at least two digits here, but three in Exponential.
    EXPECT_EQ(NumberFormat::General(0.00001f, inv), "1E-05");
    EXPECT_EQ(NumberFormat::General(-2.5f, inv), "-2.5");
    EXPECT_EQ(NumberFormat::General(0.0f, inv), "0");
    // Negative zero loses its sign.
    EXPECT_EQ(NumberFormat::General(-0.0f, inv), "0");
    EXPECT_EQ(NumberFormat::General(9.999999f, inv), "9.999999");
    EXPECT_EQ(NumberFormat::General(0.1, 15, inv), "0.1");
    EXPECT_EQ(NumberFormat::General(1.0 / 3.0, 15, inv), "0.333333333333333");
    // 1e15 has 16 digits before the point, one more than the precision allows; the 15 digits of
    // the next value still fit.
    EXPECT_EQ(NumberFormat::General(1e15, 15, inv), "1E+15");
    EXPECT_EQ(NumberFormat::General(123456789012345.0, 15, inv), "123456789012345");
    EXPECT_EQ(NumberFormat::General(std::nan(""), 15, inv), "NaN");
    EXPECT_EQ(NumberFormat::General(-INFINITY, 15, inv), "-Infinity");
    EXPECT_EQ(NumberFormat::General(1.5f, Comma()), "1,5");
}

TEST(NumberFormatTest, ExponentialRoundsIntegersFromTheirDigitsHalfAwayFromZero) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(NumberFormat::Exponential(1234.5678, 6, inv), "1.234568E+003");
    EXPECT_EQ(NumberFormat::Exponential(0.00015, 6, inv), "1.500000E-004");
    EXPECT_EQ(NumberFormat::Exponential(0.0, 6, inv), "0.000000E+000");
    // Six decimals of 1.2345665 leave exactly a 5 to drop. Half away from zero gives 1.234567,
    // where rounding half to even would give 1.234566.
    EXPECT_EQ(NumberFormat::Exponential(DecimalDigits::FromInteger(12345665, false), 6, inv),
              "1.234567E+007");
    EXPECT_EQ(NumberFormat::Exponential(DecimalDigits::FromInteger(12345678, true), 6, inv),
              "-1.234568E+007");
    // Rounding 9.99999995 to six decimals carries through all the nines to 10, so the mantissa
    // becomes 1 and the exponent rises from 9 to 10.
    EXPECT_EQ(NumberFormat::Exponential(DecimalDigits::FromInteger(9999999950ULL, false), 6, inv),
              "1.000000E+010");
    EXPECT_EQ(NumberFormat::Exponential(2.5, 6, Comma()), "2,500000E+000");
}

TEST(NumberFormatTest, GroupedRoundsHalfAwayFromZeroAndGroupsByThree) {
    struct Case {
        double value;
        // 2.5 gives 3 and not the even 2. -0.4 rounds to zero and drops its sign, and -999999.5
        // carries into a seventh digit, which needs another separator.
        const char* text;
    } cases[] = {{999, "999"},
                 {12.6, "13"},
                 {-12, "-12"},
                 {2.5, "3"},
                 {-2.5, "-3"},
                 {0, "0"},
                 {-0.4, "0"},
                 {1234567.5, "1,234,568"},
                 {1000, "1,000"},
                 {0.5, "1"},
                 {-999999.5, "-1,000,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::Grouped(c.value, 0, Culture::Invariant()), c.text) << c.value;
    EXPECT_EQ(NumberFormat::Grouped(1234567.0, 0, Comma()), "1.234.567");
    // The requested places are filled up with zeros, unlike in OptionalDecimals.
    EXPECT_EQ(NumberFormat::Grouped(1234.5, 2, Culture::Invariant()), "1,234.50");
}

TEST(NumberFormatTest, OptionalDecimalsDropsTrailingZerosAndTheBareSeparator) {
    struct Case {
        double value;
        int places;
        const char* text;
    } cases[] = {{12.345, 2, "12.35"}, {1.5, 2, "1.5"},      {1.0, 2, "1"},     {0.001, 2, "0"},
                 {-1.5, 2, "-1.5"},    {999.999, 2, "1000"}, {1000, 2, "1000"}, {12.35, 1, "12.4"},
                 {12.34, 1, "12.3"},   {7.5, 0, "8"},        {-0.004, 2, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::OptionalDecimals(c.value, c.places, Culture::Invariant()), c.text) << c.value;
    EXPECT_EQ(NumberFormat::OptionalDecimals(12.345, 2, Comma()), "12,35");
}

TEST(NumberFormatTest, IntegerParsingAcceptsSignAndWhiteSpaceOnly) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(NumberFormat::ParseInt32(" 42 ", inv), 42);
    EXPECT_EQ(NumberFormat::ParseInt32("+7", inv), 7);
    EXPECT_EQ(NumberFormat::ParseInt32("-0", inv), 0);
    EXPECT_EQ(NumberFormat::ParseInt32("007", inv), 7);
    // The smallest value has a magnitude one above the largest positive int, so the range check
    // must take the sign into account.
    EXPECT_EQ(NumberFormat::ParseInt32("-2147483648", inv), std::numeric_limits<int>::min());
    EXPECT_EQ(NumberFormat::ParseInt64("9223372036854775807", inv), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(NumberFormat::ParseInt64("-9223372036854775808", inv),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(NumberFormat::ParseUInt64("18446744073709551615", inv),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(NumberFormat::ParseInt32("2147483648", inv), engine::OverflowError);
    EXPECT_THROW(NumberFormat::ParseInt64("99999999999999999999999", inv), engine::OverflowError);
    // A minus sign is valid syntax even for an unsigned type, so -1 is out of range and not
    // malformed.
    EXPECT_THROW(NumberFormat::ParseUInt64("-1", inv), engine::OverflowError);
    // Group separators, decimals and exponents are refused even where the value would be whole, as
    // in 1.0 or 1e3.
    for (const char* bad : {"", " ", "-", "1.0", "1,000", "12a", "1e3", "--1", "+-1", "1 2"})
        EXPECT_THROW(NumberFormat::ParseInt32(bad, inv), engine::FormatError) << bad;
}

TEST(NumberFormatTest, FloatParsingAcceptsGroupsDecimalsAndExponents) {
    const Culture& inv = Culture::Invariant();
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1.5", 1.5},    {" -2.5e3 ", -2500}, {"1,234.5", 1234.5}, {".5", 0.5},   {"5.", 5},
                 {"+1E-2", 0.01}, {"1,,2", 12},        {"1e-400", 0},       {"00012", 12}, {"-0", 0}};
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::ParseDouble(c.text, inv), c.value) << c.text;
    EXPECT_EQ(NumberFormat::ParseFloat("1.2345", inv), 1.2345f);
    EXPECT_EQ(NumberFormat::ParseFloat("3.4028235e38", inv), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isnan(NumberFormat::ParseFloat("NaN", inv)));
    EXPECT_EQ(NumberFormat::ParseDouble("-Infinity", inv), -INFINITY);
    EXPECT_THROW(NumberFormat::ParseFloat("1e39", inv), engine::OverflowError);
    EXPECT_THROW(NumberFormat::ParseDouble("1e400", inv), engine::OverflowError);
    // A group separator needs a digit before it and may not follow the decimal point, which rules
    // out ,5 and 1,5.0,0. The special names are case-sensitive, so nan fails where NaN is read.
    for (const char* bad : {"", ".", "e5", "1e", "1e+", ",5", "1.2.3", "1.5x", "nan", "1,5.0,0"})
        EXPECT_THROW(NumberFormat::ParseDouble(bad, inv), engine::FormatError) << bad;
    EXPECT_EQ(NumberFormat::ParseDouble("1.234,5", Comma()), 1234.5);
    EXPECT_EQ(NumberFormat::ParseDouble(",5", Comma()), 0.5);
    EXPECT_THROW(NumberFormat::ParseDouble("1,5,", Comma()), engine::FormatError);
    // Starts at 1 so that the zero written by a failed parse can be seen.
    float f = 1;
    EXPECT_FALSE(NumberFormat::TryParseFloat("abc", f, inv));
    EXPECT_EQ(f, 0.0f);
}

TEST(NumberFormatTest, WrittenTextsReadBackInTheirCulture) {
    for (const Culture* c : {&Culture::Invariant(), &Comma()}) {
        // Each value has at most seven significant digits, as many as General writes for a float,
        // so the exact comparison holds; a float that needs more would not come back the same.
        // 3.0e20 covers the exponent form.
        for (float v : {1.5f, -0.000123f, 123456.7f, 9.999999f, 3.0e20f}) {
            EXPECT_EQ(NumberFormat::ParseFloat(NumberFormat::General(v, *c), *c), v) << v;
        }
    }
}

TEST(NumberFormatTest, CurrentCultureIsSetProcessWideAndResetToInvariant) {
    EXPECT_EQ(Culture::Current(), Culture::Invariant());
    Culture::SetCurrent(Comma());
    EXPECT_EQ(NumberFormat::General(2.5f), "2,5");
    EXPECT_EQ(NumberFormat::ParseFloat("2,5"), 2.5f);
    // Restores the invariant culture, which the check at the top of this test relies on as the
    // starting state.
    engine::ProcessState::ResetAll();
    EXPECT_EQ(NumberFormat::General(2.5f), "2.5");
    // Equal decimal and group separators would make a text ambiguous, so the constructor rejects
    // them.
    EXPECT_THROW(Culture(".", ".", "-"), std::invalid_argument);
}

}  // namespace
