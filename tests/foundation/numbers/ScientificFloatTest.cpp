/*
 * Tests a number type held as a float prefix times a power of ten, from construction and
 * arithmetic to ordering, rounding, conversion, text and JSON. Values travel as shared pointers to
 * mutable objects, so several checks compare addresses as well as contents, to tell a new object
 * from an operand handed back. The constructor and the arithmetic bring the prefix into the range
 * from one to ten, while the setters, JSON loading and Round leave it as it falls. The current
 * culture is process-wide, and with no fixture to clean up, the text test resets it itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/json/JsonUtility.h"
#include "engine/text/NumberFormat.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/ScientificFloat.h"

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;
using Tamvira::FloatingPoint::ScientificFloatPtr;

namespace {

ScientificFloatPtr S(float prefix, int power) {
    return std::make_shared<ScientificFloat>(prefix, power);
}

// A value as loaded from storage: fields set directly, not normalised.
ScientificFloatPtr Loaded(float prefix, int power) {
    // The constructor would turn prefix 0 with power 7 into plain zero and would refuse NaN, so
    // cases that need such values have to be built through the setters.
    auto v = std::make_shared<ScientificFloat>();
    v->SetPrefix(prefix);
    v->SetPower(power);
    return v;
}

// The ASSERT leaves this helper before a null pointer is read, but the calling test goes on.
// Prefixes are compared within a few float steps, powers exactly.
void ExpectValue(const ScientificFloatPtr& v, float prefix, int power) {
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->Prefix(), prefix);
    EXPECT_EQ(v->Power(), power);
}

// Listens to PropertyChanged. It is subscribed by address, so it has to stay alive as long as the
// value can still raise the event.
struct Counter {
    int Count = 0;
    void Hit() { ++Count; }
};

// The power of ten inside the prefix moves into the power: 1234.5 with power 2 becomes 1.2345 with
// power 5. Below one, the prefixes accepted here are 0.1, 0.01 and -0.001, exact powers of ten as
// far as a float can hold them; the other fractions tried further down are refused.
TEST(ScientificFloatTest, ConstructorNormalisesIntoOneToTen) {
    struct Case {
        float prefix;
        int power;
        float wantPrefix;
        int wantPower;
    } cases[] = {
        {1234.5f, 2, 1.2345f, 5},
        {-25.0f, 0, -2.5f, 1},
        {1.0f, 0, 1.0f, 0},
        {9.99f, -3, 9.99f, -3},
        {0.1f, 4, 1.0f, 3},
        {0.01f, 0, 1.0f, -2},
        {-0.001f, 0, -1.0f, -3},
        {3.0e38f, 0, 3.0f, 38},
        // just below a power of ten, where the single-precision logarithm already reads the power itself
        {99999.99f, 0, 9.999999f, 4},
        {99.99999f, 1, 9.999999f, 2},
        // zero has one form whatever the power
        {0.0f, 5, 0.0f, 0},
        {-0.0f, -2, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        ExpectValue(S(c.prefix, c.power), c.wantPrefix, c.wantPower);
        // Negative zero compares equal to zero, so the value check can't see it; the sign bit
        // shows that -0.0 was stored as plain zero.
        EXPECT_FALSE(std::signbit(S(c.prefix, c.power)->Prefix()) && c.wantPrefix == 0.0f);
    }
    // These are fractions that are no power of ten, the smallest float above zero, NaN and the
    // infinities. ADD_FAILURE is reached when the constructor lets one of them through.
    for (float bad : {0.5f, -0.5f, 0.999f, 0.02f, 1.0e-45f, NAN, INFINITY, -INFINITY}) {
        try {
            S(bad, 1);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Prefix of a scientific expression should be higher than 1!");
        }
    }
}

// A fresh object per call matters because values can be changed in place: with one shared zero, a
// setter call by one holder would alter it for the others.
TEST(ScientificFloatTest, StaticValuesAreNewObjects) {
    EXPECT_NE(ScientificFloat::Zero().get(), ScientificFloat::Zero().get());
    ExpectValue(ScientificFloat::Zero(), 0.0f, 0);
    ExpectValue(ScientificFloat::MaxValue(), 9.99999f, std::numeric_limits<int>::max());
    ExpectValue(ScientificFloat::MinValue(), 9.99999f, std::numeric_limits<int>::min());
    // MinValue is a positive number with the lowest power, not a large negative one. It still
    // ranks below zero, because ordering looks at the power first and zero has power 0.
    EXPECT_TRUE(ScientificFloat::MinValue() < ScientificFloat::Zero());
    EXPECT_TRUE(ScientificFloat::MaxValue() > S(9.99999f, 2147483646));
}

TEST(ScientificFloatTest, AdditionAndSubtraction) {
    // The smaller operand is brought to the larger power before adding: 2.5E2 counts as 0.25E3,
    // giving 1.75E3.
    auto a = S(1.5f, 3), b = S(2.5f, 2);
    auto sum = a + b;
    ExpectValue(sum, 1.75f, 3);
    EXPECT_NE(sum.get(), a.get());
    ExpectValue(a, 1.5f, 3);  // operands unchanged

    ExpectValue(S(9.0f, 0) + S(2.0f, 0), 1.1f, 1);
    ExpectValue(S(-5.0f, 1) + S(2.0f, 0), -4.8f, 1);
    // 1 - 0.9 leaves 0.1, which is normalised to 1.0E-1.
    ExpectValue(S(1.0f, 0) - S(9.0f, -1), 1.0f, -1);
    ExpectValue(S(9.99f, 30) + S(9.99f, 30), 1.998f, 31);

    // Operands that cancel out give the one plain form of zero, with power 0, instead of keeping
    // the power of the operands.
    auto zero = S(5.0f, 0) - S(5.0f, 0);
    ExpectValue(zero, 0.0f, 0);
    EXPECT_TRUE(zero == ScientificFloat::Zero());
}

// When the powers differ by more than 30, the smaller operand can't change a float prefix, so the
// larger pointer itself comes back. The result then shares its object with the operand, and a
// later in-place change such as Round shows in both.
TEST(ScientificFloatTest, ThirtyPowerRuleReturnsTheLargerOperandItself) {
    auto big = S(1.0f, 40), small = S(1.0f, 5);
    EXPECT_EQ((big + small).get(), big.get());
    EXPECT_EQ((small + big).get(), big.get());
    EXPECT_EQ((big - small).get(), big.get());
    // With the larger value on the right of a minus, its sign has to flip. That takes a new
    // object, and the operand keeps its own sign.
    auto negBig = small - big;
    EXPECT_NE(negBig.get(), big.get());
    ExpectValue(negBig, -1.0f, 40);
    // exactly 30 apart still adds
    auto near = S(1.0f, 35) + small;
    EXPECT_NE(near.get(), S(1.0f, 35).get());
    // 35 - 5 is exactly 30, so the sum is worked out, yet 1E-30 is far below the precision of a
    // float and the prefix stays 1.
    ExpectValue(near, 1.0f, 35);
    // powers far apart at the ends of the range do not overflow the distance
    auto top = ScientificFloat::MaxValue(), bottom = ScientificFloat::MinValue();
    // The distance here is 2147483647 + 2147483648 = 4294967295, which doesn't fit a 32-bit int.
    EXPECT_EQ((top + bottom).get(), top.get());
    EXPECT_EQ((top - bottom).get(), top.get());
}

// Prefixes multiply and powers add, then the result is normalised: 3.0E4 times -4.0E-2 is -12E2,
// stored as -1.2E3. In a division the powers subtract, and 1 / 4 = 0.25 becomes 2.5E-1.
TEST(ScientificFloatTest, MultiplicationAndDivision) {
    ExpectValue(S(2.0f, 0) * S(5.0f, 0), 1.0f, 1);
    ExpectValue(S(3.0f, 4) * S(-4.0f, -2), -1.2f, 3);
    ExpectValue(S(7.0f, 2) * ScientificFloat::Zero(), 0.0f, 0);
    ExpectValue(ScientificFloat::Zero() * S(7.0f, 2), 0.0f, 0);
    ExpectValue(S(1.0f, 0) / S(4.0f, 0), 2.5f, -1);
    ExpectValue(S(9.0f, 6) / S(3.0f, 2), 3.0f, 4);
    // A zero dividend gives zero even over a zero divisor; the error is kept for a nonzero
    // dividend.
    ExpectValue(ScientificFloat::Zero() / ScientificFloat::Zero(), 0.0f, 0);
    EXPECT_THROW(S(1.0f, 0) / ScientificFloat::Zero(), engine::DivideByZeroError);
    // powers wrap as 32-bit values do
    ExpectValue(S(2.0f, std::numeric_limits<int>::max()) * S(5.0f, 1), 1.0f,
                std::numeric_limits<int>::min() + 1);
    // the top power keeps its place when divided by a value below one
    ExpectValue(S(1.0f, std::numeric_limits<int>::max()) / S(1.0f, -1), 1.0f,
                std::numeric_limits<int>::max());
}

// Arithmetic and ordering need two real values and throw when a pointer is null. Equality accepts
// null: two nulls are equal, and a null differs from a value.
TEST(ScientificFloatTest, AbsentOperandsAreErrorsExceptForEquality) {
    ScientificFloatPtr none;
    auto one = S(1.0f, 0);
    EXPECT_THROW(none + one, std::invalid_argument);
    EXPECT_THROW(one - none, std::invalid_argument);
    EXPECT_THROW(none * one, std::invalid_argument);
    EXPECT_THROW(one / none, std::invalid_argument);
    EXPECT_THROW((void)(one < none), std::invalid_argument);
    EXPECT_THROW((void)(none >= one), std::invalid_argument);
    EXPECT_TRUE(none == ScientificFloatPtr());
    EXPECT_FALSE(none == one);
    EXPECT_TRUE(one != none);
    EXPECT_FALSE(ScientificFloatPtr() != none);
}

// Prefixes are compared when the powers are equal; otherwise the power alone decides. So zero,
// with power 0, ranks above 5.0E-1, and -50, with power 1, ranks above 5. This differs from
// numeric order, which matters to code that sorts or picks a maximum.
TEST(ScientificFloatTest, OrderComparesThePowerFirstAndEqualityIgnoresThePowerOfZero) {
    auto zero = ScientificFloat::Zero();
    struct Case {
        ScientificFloatPtr a, b;
        bool less, greater, equal;
    } cases[] = {
        {zero, S(5.0f, -1), false, true, false},        // zero above 0.5
        {S(-5.0f, 1), S(5.0f, 0), false, true, false},  // -50 above 5
        {S(-5.0f, 0), S(5.0f, 0), true, false, false},
        {S(1.0f, 3), S(1.0f, 3), false, false, true},  // two objects, one value
        {zero, Loaded(0.0f, 7), true, false, true},    // prefix 0 with a power: still zero
        {S(2.0f, 3), S(1.5f, 3), false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a > c.b, c.greater);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // Less and equal can both hold for one pair: plain zero against a zero with power 7 is
        // lower by power and equal by value. That is why the expected result joins the two flags
        // and isn't the opposite of greater.
        EXPECT_EQ(c.a <= c.b, c.equal || c.less);
        EXPECT_EQ(c.a >= c.b, c.equal || c.greater);
    }
    auto x = S(1.0f, 3), y = S(1.0f, 3);
    // Max and Min hand back one of the operands, not a copy, so the address shows which one wins a
    // tie.
    EXPECT_EQ(ScientificFloat::Max(x, y).get(), y.get());  // not greater: the second
    EXPECT_EQ(ScientificFloat::Min(x, y).get(), x.get());
    EXPECT_EQ(ScientificFloat::Max(zero, S(5.0f, -1)).get(), zero.get());
}

// Both calls edit the object they are given and return the same pointer, so other holders of the
// value see the change. A caller who needs the old value has to copy it first.
TEST(ScientificFloatTest, RoundAndFloorChangeTheObjectInPlace) {
    auto v = S(1.234567f, 6);
    Counter c;
    v->PropertyChanged().Subscribe(&c, &Counter::Hit);
    EXPECT_EQ(Extensions::Round(v).get(), v.get());
    // Without a count, three decimals of the prefix are kept.
    ExpectValue(v, 1.235f, 6);
    EXPECT_EQ(c.Count, 1);
    Extensions::Round(v);  // nothing left to round: no event
    EXPECT_EQ(c.Count, 1);

    // The decimals kept are also limited by how far the power is from zero. Power 0 leaves a whole
    // number, power 1 keeps one decimal, and power -2 keeps two although three are asked for, so
    // 1.2345 becomes 1.23.
    ExpectValue(Extensions::Round(S(1.5f, 0), 3), 2.0f, 0);  // halves to even
    ExpectValue(Extensions::Round(S(2.5f, 0), 3), 2.0f, 0);
    ExpectValue(Extensions::Round(S(1.25f, 1), 3), 1.2f, 1);     // 12.5 -> 12
    // 9.9996 rounds up to 10.0 and the power stays 5, so a rounded value can lie outside the
    // normal range of the prefix.
    ExpectValue(Extensions::Round(S(9.9996f, 5), 3), 10.0f, 5);  // not renormalised
    ExpectValue(Extensions::Round(S(1.2345f, -2), 3), 1.23f, -2);
    ExpectValue(Extensions::Round(S(1.2345f, 6), 50), 1.2345f, 6);  // more places than a float holds

    auto f = S(1.2349f, 6);
    Counter fc;
    f->PropertyChanged().Subscribe(&fc, &Counter::Hit);
    EXPECT_EQ(Extensions::FloorToInt(f).get(), f.get());
    // Flooring works on the third decimal of the prefix: 1.2349 becomes 1.234, where rounding
    // would give 1.235.
    ExpectValue(f, 1.234f, 6);
    EXPECT_EQ(fc.Count, 1);
    // The floor goes down, not toward zero, so -1.5 becomes -2.
    ExpectValue(Extensions::FloorToInt(S(-1.5f, 0)), -2.0f, 0);
}

// Conversion keeps six decimals of the prefix: 12345678 is 1.2345678E7 and becomes 1.234568E7.
TEST(ScientificFloatTest, ConversionsIntoTheType) {
    ExpectValue(Extensions::Scientify(12345678), 1.234568f, 7);
    ExpectValue(Extensions::Scientify(12345665), 1.234567f, 7);  // exact digits, halves away from zero
    // The smallest int has no positive counterpart in 32 bits, so its digits can't be had by
    // simply negating it in that width.
    ExpectValue(Extensions::Scientify(-2147483647 - 1), -2.147484f, 9);
    ExpectValue(Extensions::Scientify(std::numeric_limits<std::uint64_t>::max()), 1.844674f, 19);
    ExpectValue(Extensions::Scientify(std::uint64_t{9000000000000000000ULL}), 9.0f, 18);
    // The decimal stands for 12345 with two places, that is 123.45.
    ExpectValue(Extensions::Scientify(engine::Decimal(12345, 2)), 1.2345f, 2);
    ExpectValue(Extensions::Scientify(1234.5678f), 1.234568f, 3);
    ExpectValue(Extensions::Scientify(0.00015), 1.5f, -4);
    ExpectValue(Extensions::Scientify(-1e300), -1.0f, 300);
    // Rounding to six decimals turns 9.9999999 into 10, and here, unlike in Round, the result is
    // normalised again to 1.0E1.
    ExpectValue(Extensions::Scientify(9.9999999), 1.0f, 1);
    // The smallest float above zero also converts to zero; twice that value, checked below, is the
    // first to keep its digits.
    for (auto zero : {Extensions::Scientify(0), Extensions::Scientify(0.0f), Extensions::Scientify(-0.0),
                      Extensions::Scientify(std::numeric_limits<float>::denorm_min()),
                      Extensions::Scientify(std::uint64_t{0}), Extensions::Scientify(engine::Decimal())})
        ExpectValue(zero, 0.0f, 0);
    ExpectValue(Extensions::Scientify(2.0f * std::numeric_limits<float>::denorm_min()), 2.802597f, -45);
    // NaN and infinity have no prefix and power, so they are refused with an exception, not turned
    // into zero.
    EXPECT_THROW(Extensions::Scientify(std::numeric_limits<float>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(Extensions::Scientify(-std::numeric_limits<double>::infinity()), std::out_of_range);
    // plain numbers mix in as if converted first
    ExpectValue(S(1.5f, 3) + 500, 2.0f, 3);
    EXPECT_TRUE(S(1.0f, 3) == 1000);
    EXPECT_TRUE(S(1.0f, 3) > 999.0);
}

// Integer conversions cut off the fraction and stop at the ends of the target type instead of
// wrapping. A negative value becomes 0 in the unsigned type, and 1.0E19 gives the largest int64,
// which is about 9.22E18.
TEST(ScientificFloatTest, ConversionsOutOfTheTypeStopAtTheirLimits) {
    EXPECT_DOUBLE_EQ(Extensions::ToDouble(S(1.5f, 3)), 1500.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(*S(2.5f, -4)), 2.5e-4);
    EXPECT_EQ(static_cast<std::uint64_t>(*S(1.5f, 3)), 1500u);
    EXPECT_EQ(static_cast<std::uint64_t>(*S(9.0f, 18)), 9000000000000000000u);
    EXPECT_EQ(static_cast<std::uint64_t>(*S(2.0f, 19)), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(static_cast<std::uint64_t>(*ScientificFloat::MaxValue()),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(static_cast<std::uint64_t>(*S(-1.5f, 3)), 0u);
    EXPECT_EQ(static_cast<std::uint64_t>(*S(9.99f, -1)), 0u);
    // The trailing 110 comes from the prefix: the float nearest to 2.147483 is slightly larger,
    // and multiplying by 1E9 makes the difference visible.
    EXPECT_EQ(static_cast<std::int32_t>(*S(2.147483f, 9)), 2147483110);
    EXPECT_EQ(static_cast<std::int32_t>(*S(3.0f, 9)), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(static_cast<std::int32_t>(*S(-3.0f, 9)), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(static_cast<std::int32_t>(*S(-1.9f, 0)), -1);
    EXPECT_EQ(static_cast<std::int64_t>(*S(1.0f, 19)), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(static_cast<std::int64_t>(*S(-1.0f, 19)), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(static_cast<std::int64_t>(*S(-1.5f, 3)), -1500);
    // Float is the exception to the clamping: past its range the result is infinity, not the
    // largest float.
    EXPECT_EQ(static_cast<float>(*S(1.0f, 39)), std::numeric_limits<float>::infinity());
    // NaN passes no range comparison, so it needs an answer of its own, which is 0.
    EXPECT_EQ(static_cast<std::int32_t>(*Loaded(NAN, 0)), 0);
}

// ToString writes prefix, E, a signed power. ParseScientificFloatString reads that form back and
// needs the exponent, so "1500" is an error. ParseScientificFloat takes plain digits and answers
// text it can't use with zero instead of an exception.
TEST(ScientificFloatTest, TextInBothCulturesAndBothParsers) {
    EXPECT_EQ(S(1.5f, 3)->ToString(), "1.5E+3");
    EXPECT_EQ(S(1.5f, -4)->ToString(), "1.5E-4");
    EXPECT_EQ(ScientificFloat::Zero()->ToString(), "0E+0");
    EXPECT_EQ(S(-1.5f, 3)->ToString(), "-1.5E+3");
    EXPECT_EQ(S(1.234567f, 12)->ToString(), "1.234567E+12");

    ExpectValue(Extensions::ParseScientificFloatString("1.5E+3"), 1.5f, 3);
    ExpectValue(Extensions::ParseScientificFloatString("-2.5e-4"), -2.5f, -4);
    ExpectValue(Extensions::ParseScientificFloatString("0E+0"), 0.0f, 0);
    ExpectValue(Extensions::ParseScientificFloatString("0e5"), 0.0f, 0);
    // Parsed text is normalised too: 12e1 is 120, stored as 1.2E2.
    ExpectValue(Extensions::ParseScientificFloatString("12e1"), 1.2f, 2);
    EXPECT_THROW(Extensions::ParseScientificFloatString("1500"), std::out_of_range);
    EXPECT_THROW(Extensions::ParseScientificFloatString("xe5"), engine::FormatError);
    EXPECT_THROW(Extensions::ParseScientificFloatString("1e99999999999"), engine::OverflowError);
    // The text has to carry enough digits to rebuild an equal value, including a negative power
    // and the largest one.
    for (auto v : {S(1.5f, 3), S(-9.87654f, -20), S(1.0f, 2147483647)})
        EXPECT_TRUE(Extensions::ParseScientificFloatString(v->ToString()) == v) << v->ToString();

    // The power is the digit count less one. Digits past the sixth are cut, not rounded, so
    // 1234567 gives 1.23456.
    ExpectValue(Extensions::ParseScientificFloat("1234567"), 1.23456f, 6);
    ExpectValue(Extensions::ParseScientificFloat("5"), 5.0f, 0);
    ExpectValue(Extensions::ParseScientificFloat("42"), 4.2f, 1);
    ExpectValue(Extensions::ParseScientificFloat("0"), 0.0f, 0);
    ExpectValue(Extensions::ParseScientificFloat("000"), 0.0f, 0);
    ExpectValue(Extensions::ParseScientificFloat("abc"), 0.0f, 0);
    ExpectValue(Extensions::ParseScientificFloat(""), 0.0f, 0);
    // Float texts that are no number (found by fuzzing; they threw from the constructor before).
    for (const char* text : {"NaN", "Infinity", "-Infinity", "+Infinity"})
        ExpectValue(Extensions::ParseScientificFloat(text), 0.0f, 0);

    // Writing and reading use the same current culture, so a text written under one culture has to
    // be read under a matching one.
    engine::Culture::SetCurrent(engine::Culture(",", ".", "-"));
    EXPECT_EQ(S(1.5f, 3)->ToString(), "1,5E+3");
    ExpectValue(Extensions::ParseScientificFloatString("1,5E+3"), 1.5f, 3);
    engine::Culture::SetCurrent(engine::Culture(".", ",", "\u2212"));
    // The culture's minus sign replaces the ASCII one in both places, before the prefix and in the
    // exponent, and the parser has to accept it in both.
    EXPECT_EQ(S(-2.5f, -4)->ToString(), "\u22122.5E\u22124");
    ExpectValue(Extensions::ParseScientificFloatString(S(-2.5f, -4)->ToString()), -2.5f, -4);
    // Puts the default culture back; otherwise later tests in this process would inherit the
    // changed signs.
    engine::ProcessState::ResetAll();
    EXPECT_EQ(S(1.5f, 3)->ToString(), "1.5E+3");
}

// A setter compares with the stored value first, so writing the same value raises nothing.
// Changing prefix and power raises two events, and a listener runs between them while just the
// prefix is new.
TEST(ScientificFloatTest, SettersRaiseOnlyOnAChange) {
    auto v = S(1.5f, 3);
    Counter c;
    v->PropertyChanged().Subscribe(&c, &Counter::Hit);
    v->SetPrefix(1.5f);
    v->SetPower(3);
    EXPECT_EQ(c.Count, 0);
    v->SetPrefix(2.0f);
    v->SetPower(4);
    EXPECT_EQ(c.Count, 2);
    ExpectValue(v, 2.0f, 4);
}

TEST(ScientificFloatTest, StoredFormReadsBackAndRejectsWhatIsNotANumber) {
    auto v = S(1.5f, 3);
    // The two key names are the stored format; renaming them would leave existing data unread.
    EXPECT_EQ(engine::JsonUtility::ToJson(*v), R"({"_prefix":1.5,"_power":3})");
    for (auto x : {S(1.2345f, -7), S(-9.99999f, 2147483647), ScientificFloat::MinValue(),
                   ScientificFloat::Zero(), S(3.3333333f, 12)}) {
        auto back = engine::JsonUtility::FromJsonShared<ScientificFloat>(engine::JsonUtility::ToJson(*x));
        // Exact comparison here, not the tolerance of ExpectValue: storing and loading must not
        // change the float at all.
        EXPECT_EQ(back->Prefix(), x->Prefix());
        EXPECT_EQ(back->Power(), x->Power());
    }
    // An absent field keeps its default and an unknown key is ignored. The result is a zero that
    // holds power 3, still equal to plain zero.
    auto loaded = engine::JsonUtility::FromJsonShared<ScientificFloat>(R"({"_power":3,"other":1})");
    ExpectValue(loaded, 0.0f, 3);
    EXPECT_TRUE(loaded == ScientificFloat::Zero());
    // loading does not normalise
    ExpectValue(engine::JsonUtility::FromJsonShared<ScientificFloat>(R"({"_prefix":25.0,"_power":1})"), 25.0f,
                1);
    // One case per way to fail: a number past the float range, a null, a text, a power one above
    // the largest int, and a power with a fraction.
    for (const char* bad : {R"({"_prefix":1e39,"_power":1})", R"({"_prefix":null})", R"({"_prefix":"NaN"})",
                            R"({"_power":2147483648})", R"({"_power":1.5})"})
        EXPECT_THROW(engine::JsonUtility::FromJsonShared<ScientificFloat>(bad), engine::JsonFormError) << bad;
}

TEST(ScientificFloatTest, RandomSpreadsAroundTheValue) {
    // A fixed seed makes the 50 draws the same on each run.
    engine::Random::InitState(7);
    auto base = S(1.0f, 6);
    for (int i = 0; i < 50; ++i) {
        auto r = Extensions::Random(base, 0.1f, 0.2f);
        // The two spreads are fractions below and above the base: 1E6 * (1 - 0.1) = 9E5 up to 1E6
        // * (1 + 0.2) = 1.2E6.
        EXPECT_TRUE(r >= S(9.0f, 5) && r <= S(1.2f, 6)) << r->ToString();
    }
    ExpectValue(Extensions::Random(base, 0.0f, 0.0f), 1.0f, 6);
}

}  // namespace
