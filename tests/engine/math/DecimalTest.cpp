/*
 * Checks the decimal type's conversions, arithmetic, rounding and ordering, mostly through its
 * text form, which also shows how many decimals a result carries. The two-argument constructor
 * takes the digits and the number of decimals, so Decimal(15, 1) is 1.5, and at most 28 decimals
 * are allowed. Results too large throw, while those too fine are rounded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/math/Decimal.h"
#include "engine/text/NumberFormat.h"

using engine::Decimal;

namespace {

// The fixed culture keeps the expected texts independent of the regional settings in use.
std::string Text(const Decimal& d) {
    return d.ToString(engine::Culture::Invariant());
}

TEST(DecimalTest, ConversionsFromFloatingPointKeepTheSourcePrecision) {
    // A float is taken to seven significant digits, so 1234.5678 becomes 1234.568.
    EXPECT_EQ(Text(Decimal::FromFloat(1234.5678f)), "1234.568");
    EXPECT_EQ(Text(Decimal::FromFloat(0.1f)), "0.1");
    EXPECT_EQ(Text(Decimal::FromFloat(-1.5f)), "-1.5");
    EXPECT_EQ(Text(Decimal::FromFloat(1e20f)), "100000000000000000000");
    // The first digit would be the 30th decimal, past the 28 available, so nothing is left.
    EXPECT_EQ(Text(Decimal::FromFloat(1e-30f)), "0");
    EXPECT_EQ(Text(Decimal::FromDouble(0.1)), "0.1");
    // A double is taken to 15 significant digits.
    EXPECT_EQ(Text(Decimal::FromDouble(1.0 / 3.0)), "0.333333333333333");
    // Here the limit of 28 decimals cuts in first: 19 zeros leave room for only nine digits.
    EXPECT_EQ(Text(Decimal::FromDouble(1.2345678901234567e-20)), "0.0000000000000000000123456789");
    EXPECT_THROW(Decimal::FromDouble(1e29), engine::OverflowError);
    EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::infinity()), engine::OverflowError);
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()), engine::OverflowError);
}

TEST(DecimalTest, ConversionsFromIntegersAreExactAndBackCutTowardZero) {
    EXPECT_EQ(Text(Decimal(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
    EXPECT_EQ(Text(Decimal(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToInt64(),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToUInt64(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Decimal(-2147483648).ToInt32(), std::numeric_limits<std::int32_t>::min());
    // -2.5 is cut toward zero and gives -2, not -3.
    EXPECT_EQ(Decimal(-25, 1).ToInt32(), -2);
    // -0.5 is cut to 0 and so fits an unsigned result, while the -1 below does not.
    EXPECT_EQ(Decimal(-5, 1).ToUInt64(), 0u);
    EXPECT_THROW(Decimal(std::int64_t{2147483648}).ToInt32(), engine::OverflowError);
    EXPECT_THROW(Decimal(-1).ToUInt64(), engine::OverflowError);
    // The sum itself fits a Decimal; only the conversion back overflows.
    EXPECT_THROW((Decimal(std::numeric_limits<std::uint64_t>::max()) + 1).ToUInt64(), engine::OverflowError);
    EXPECT_THROW(Decimal(1, 29), std::out_of_range);
}

TEST(DecimalTest, FloatRoundTripOfTheMeterArithmetic) {
    // A meter value adds a zero amount exactly in decimal and comes back as the float nearest 1234.568.
    Decimal sum = Decimal::FromFloat(1234.5678f) + Decimal::FromFloat(0.0f);
    EXPECT_EQ(sum.ToFloat(), 1234.568f);
    // This is the exact value of the float nearest 1234.568. The starting 1234.5678f is a slightly
    // smaller float, so the rounding to seven digits survives the way back.
    EXPECT_EQ(static_cast<double>(sum.ToFloat()), 1234.5679931640625);
    EXPECT_EQ(Decimal(15, 1).ToDouble(), 1.5);
    // Passing through decimal drops the float's error: the result is the double 0.1, not
    // 0.10000000149011612.
    EXPECT_EQ(Decimal::FromFloat(0.1f).ToDouble(), 0.1);
}

TEST(DecimalTest, ArithmeticIsExactAndRoundsHalfToEvenWhenItMust) {
    // The same sum in doubles does not equal 0.3.
    EXPECT_EQ(Decimal::FromDouble(0.1) + Decimal::FromDouble(0.2), Decimal(3, 1));
    // A product keeps the decimals of both factors added together, so the trailing zero stays.
    EXPECT_EQ(Text(Decimal(15, 1) * Decimal(2)), "3.0");
    EXPECT_EQ(Text(Decimal(1000, 2) / Decimal(2)), "5.00");
    EXPECT_EQ(Text(Decimal(1) / Decimal(3)), "0.3333333333333333333333333333");
    EXPECT_EQ(Text(Decimal(2) / Decimal(3)), "0.6666666666666666666666666667");
    EXPECT_EQ(Text(Decimal(1) / Decimal(5, 1)), "2");
    EXPECT_EQ(Text(Decimal(-7) / Decimal(2)), "-3.5");
    EXPECT_EQ(Text(Decimal(1999) / Decimal(1000) * Decimal(10)), "19.990");
    // Cuts 1.999 to one decimal: times 10 is 19.990, the floor is 19, and a tenth of that is 1.9.
    EXPECT_EQ(Text(Decimal::Floor(Decimal(1999) / Decimal(1000) * Decimal(10)) / Decimal(10)), "1.9");
    // Half of the odd maximum ends in 167.5, a tie that goes to the even 168.
    EXPECT_EQ(Text(Decimal::MaxValue() * Decimal(5, 1)), "39614081257132168796771975168");
    EXPECT_EQ(Decimal(1, 28) * Decimal(5, 1), Decimal());  // 5E-29 rounds to the even 0
    // 1.5E-28 lies midway between 1E-28 and 2E-28 and goes to the even 2.
    EXPECT_EQ(Text(Decimal(3, 28) * Decimal(5, 1)), "0.0000000000000000000000000002");
    EXPECT_EQ(Text(Decimal(5) - Decimal(5)), "0");
    EXPECT_THROW(Decimal::MaxValue() + Decimal(1), engine::OverflowError);
    EXPECT_THROW(Decimal::MaxValue() * Decimal(2), engine::OverflowError);
    EXPECT_THROW(Decimal(1) / Decimal(), engine::DivideByZeroError);
    // Dividing by 0.1 makes the value ten times larger, so a division can overflow too.
    EXPECT_THROW(Decimal::MaxValue() / Decimal(1, 1), engine::OverflowError);
}

TEST(DecimalTest, FloorTruncateAndOrder) {
    // Floor goes down and Truncate goes toward zero, so they differ for negative values such as
    // -1.5.
    EXPECT_EQ(Decimal::Floor(Decimal(-15, 1)), Decimal(-2));
    EXPECT_EQ(Decimal::Truncate(Decimal(-15, 1)), Decimal(-1));
    EXPECT_EQ(Decimal::Floor(Decimal(15, 1)), Decimal(1));
    // Equality compares values: 1.5 equals 1.50 although their texts differ.
    EXPECT_EQ(Decimal(15, 1), Decimal(150, 2));
    EXPECT_EQ(-Decimal(), Decimal());
    EXPECT_LT(Decimal(-2), Decimal(-15, 1));
    EXPECT_LT(Decimal(1, 28), Decimal(1, 27));
    EXPECT_GT(Decimal::MaxValue(), Decimal(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_LT(Decimal::MinValue(), Decimal(std::numeric_limits<std::int64_t>::min()));
}

}  // namespace
