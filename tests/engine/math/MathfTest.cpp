/*
 * Checks the engine's float helpers for near equality and for turning floating-point values into
 * whole numbers, at the edges where a plain comparison or cast gives the wrong answer or none at
 * all. Each test walks a table of inputs and expected results, so a new edge case is one more row.
 * The tests share the three constants and keep no state between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Mathf.h"

namespace {

using engine::Mathf;

// Small multiples of this step are exact, so the table can pin the limit near zero to one step: a
// difference of seven steps still counts as equal, eight does not.
constexpr float kTiniest = std::numeric_limits<float>::denorm_min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathfTest, ApproximatelyScalesWithTheOperandsDownToTheTiniestFloats) {
    struct Case {
        const char* name;
        float a, b;
        bool equal;
    };
    // Around a million, neighbouring floats are 0.0625 apart, so half more and two more are
    // distinct inputs and the tolerance there must lie between them. Around one, a thousandth is
    // already too much.
    const Case cases[] = {
        {"zero and zero", 0.0f, 0.0f, true},
        {"zero and the tiniest float", 0.0f, kTiniest, true},
        {"zero and seven tiniest floats", 0.0f, 7 * kTiniest, true},
        {"zero and eight tiniest floats", 0.0f, 8 * kTiniest, false},
        {"zero and half a millionth", 0.0f, 5e-7f, false},
        {"zero and the smallest normal float", 0.0f, std::numeric_limits<float>::min(), false},
        {"tiny values of opposite sign", -kTiniest, kTiniest, true},
        {"one and one plus a tenth of a millionth", 1.0f, 1.0f + 1e-7f, true},
        {"one and one plus a thousandth", 1.0f, 1.001f, false},
        {"a million and half more", 1e6f, 1e6f + 0.5f, true},
        {"a million and two more", 1e6f, 1e6f + 2.0f, false},
        {"minus one and one", -1.0f, 1.0f, false},
        {"not a number", kNaN, kNaN, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.name;
        // The result may not depend on the order of the operands.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.name << " (swapped)";
    }
}

TEST(MathfTest, ConversionsToWholeNumbersSaturateAndReadNotANumberAsZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    // The largest double below 2^63, which still converts exactly.
    constexpr double kLargestBelow63 = 9223372036854774784.0;
    struct Case {
        const char* name;
        // A double, because a float cannot hold 2147483646.5, which has to be cut to 2147483646
        // and not saturated.
        double value;
        int toInt;
        std::int64_t toInt64;
    };
    const Case cases[] = {
        {"positive fraction", 1.9, 1, 1},
        {"negative fraction", -1.9, -1, -1},
        {"just below the int limit", 2147483646.5, 2147483646, 2147483646},
        {"the int limit's fraction", 2147483647.5, kMax, 2147483647},
        {"past the int range", 3e9, kMax, 3000000000},
        {"the int minimum's fraction", -2147483648.9, kMin, -2147483648},
        {"below the int range", -3e9, kMin, -3000000000},
        {"largest double below 2^63", kLargestBelow63, kMax, 9223372036854774784},
        {"2^63", 9223372036854775808.0, kMax, kMax64},
        {"-2^63", -9223372036854775808.0, kMin, kMin64},
        {"below the 64-bit range", -1e19, kMin, kMin64},
        {"infinity", kInf, kMax, kMax64},
        {"minus infinity", -kInf, kMin, kMin64},
        {"not a number", kNaN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::SaturatingToInt(c.value), c.toInt) << c.name;
        EXPECT_EQ(Mathf::SaturatingToInt64(c.value), c.toInt64) << c.name;
    }
}

TEST(MathfTest, RoundingToIntTakesHalvesToEvenAndSaturates) {
    struct Case {
        float value;
        int rounded;
    };
    // 0.49999997 is the float just below a half: adding 0.5 in float arithmetic gives 1, so adding
    // and cutting would fail this row. The minimum is written as a subtraction because 2147483648
    // does not fit an int.
    const Case cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-0.5f, 0},
        {0.49999997f, 0},
        {3e9f, 2147483647},
        {-3e9f, -2147483647 - 1},
        {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
}

}  // namespace
