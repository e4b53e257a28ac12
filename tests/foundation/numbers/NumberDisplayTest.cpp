/*
 * Checks two ways of turning numbers into short display text against tables of expected strings.
 * Beautify takes a prefix with a power of ten and rounds it, using letter suffixes like those
 * PresentationPostFix gives; KiloFormat takes 32-bit or 64-bit integers and cuts surplus digits
 * off instead. Both depend on the process-wide current culture, so the fixture resets that state
 * after a test and a switched culture can't reach the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/ProcessState.h"
#include "engine/text/Culture.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/numbers/KiloFormatter.h"

using Game::Scripts::Helpers::Extensions::KiloFormatter;
using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;

namespace {

// Goes through the normalising constructor, so a nonzero prefix has to be one that constructor
// accepts.
std::string B(float prefix, int power, int places = 2) {
    return Extensions::Beautify(std::make_shared<ScientificFloat>(prefix, power), places);
}

class NumberDisplayTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::ProcessState::ResetAll(); }
};

TEST_F(NumberDisplayTest, BeautifyTable) {
    struct Case {
        float prefix;
        int power;
        const char* text;
    } cases[] = {
        {0.0f, 0, "0"},
        {1.0f, 2, "100"},
        {9.99f, 2, "999"},
        {1.26f, 1, "13"},
        {-1.2f, 1, "-12"},
        {1.5f, 0, "2"},
        {5.0f, -1, "1"},
        {4.0f, -3, "0"},
        {1.0f, 3, "1k"},
        {1.5f, 3, "1.5k"},
        {1.2345f, 4, "12.35k"},
        {2.5f, 8, "250m"},
        {1.0f, 9, "1b"},
        {7.77f, 12, "7.77t"},
        {2.25f, 15, "2.25aa"},
        {-1.5f, 6, "-1.5m"},
        {9.99999f, 5, "1000k"},
        {1.0f, 17, "100aa"},
        {1.0f, 18, "1ab"},
        {1.0f, 95, "100ba"},
        {9.999f, 3, "10k"},
        {1.005f, 3, "1.01k"},
        {3.3333333f, 10, "33.33b"},
    };
    for (const auto& c : cases) EXPECT_EQ(B(c.prefix, c.power), c.text) << c.prefix << "E" << c.power;
    EXPECT_EQ(B(1.2345f, 4, 0), "12k");
    EXPECT_EQ(B(1.2345f, 4, 3), "12.345k");
    // A negative number of places acts like zero places.
    EXPECT_EQ(B(1.2345f, 4, -1), "12k");
    EXPECT_EQ(Extensions::Beautify(ScientificFloat::Zero()), "0");
}

TEST_F(NumberDisplayTest, BeautifyFollowsTheCurrentCulture) {
    engine::Culture::SetCurrent(engine::Culture(",", ".", "-"));
    EXPECT_EQ(B(1.2345f, 4), "12,35k");
    EXPECT_EQ(B(-1.5f, 6), "-1,5m");
    EXPECT_EQ(B(1.0f, 2), "100");
    EXPECT_EQ(Extensions::Beautify(std::make_shared<ScientificFloat>(1.234f, 2)), "123");
    engine::Culture::SetCurrent(engine::Culture(".", " ", "-"));
    EXPECT_EQ(B(1.2345f, 4), "12.35k");
}

// A suffix covers three powers. Letter pairs start at 15, so 92 is pair (92 - 15) / 3 = 25, az,
// and 93 begins ba. The 676 pairs end at 15 + 3 * 676 - 1 = 2042, which is why 2043 starts aaa.
// Negative powers get no suffix.
TEST_F(NumberDisplayTest, PresentationPostFixTable) {
    struct Case {
        int power;
        const char* suffix;
    } cases[] = {{0, ""},      {2, ""},      {3, "k"},      {6, "m"},      {9, "b"},   {12, "t"},
                 {14, "t"},    {15, "aa"},   {17, "aa"},    {18, "ab"},    {92, "az"}, {93, "ba"},
                 {2040, "zz"}, {2042, "zz"}, {2043, "aaa"}, {2046, "aab"}, {-3, ""},   {-300, ""}};
    for (const auto& c : cases) EXPECT_EQ(Extensions::PresentationPostFix(c.power), c.suffix) << c.power;
    // the largest power still gets letters only
    for (char ch : Extensions::PresentationPostFix(std::numeric_limits<int>::max()))
        EXPECT_TRUE(ch >= 'a' && ch <= 'z');
}

// Digits after the first decimal are dropped, not rounded: 1999 gives 1.9K and 999999 stays
// 999.9K. Negative values shorten later than positive ones, from -10000 on; -9999 is still written
// out with a group mark.
TEST_F(NumberDisplayTest, KiloFormatTable) {
    struct Case {
        std::int64_t num;
        const char* text32;
        const char* text64;
    } cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1K", "1K"},
        {1999, "1.9K", "1.9K"},
        {999999, "999.9K", "999.9K"},
        {1000000, "1M", "1M"},
        {12345678, "12.3M", "12.3M"},
        {1000000000, "1B", "1B"},
        {2147483647, "2.1B", "2.1B"},
        {-5, "-5", "-5"},
        {-9999, "-9.999", "-9.999"},
        {-10000, "-10K", "-10K"},
        {-12345, "-12.3K", "-12.3K"},
        {-2147483647, "-2.1B", "-2.1B"},
        // the smallest value has no positive counterpart in its width
        {-2147483647 - 1, "-2.1B", "-2.1B"},
    };
    for (const auto& c : cases) {
        // The cast picks the 32-bit overload; the next line passes the same value to the 64-bit
        // one.
        EXPECT_EQ(KiloFormatter::KiloFormat(static_cast<std::int32_t>(c.num)), c.text32) << c.num;
        EXPECT_EQ(KiloFormatter::KiloFormat(c.num), c.text64) << c.num;
    }
    EXPECT_EQ(KiloFormatter::KiloFormat(std::int64_t{999999999999}), "999.9B");
    EXPECT_EQ(KiloFormatter::KiloFormat(std::int64_t{1000000000000}), "1T");
    EXPECT_EQ(KiloFormatter::KiloFormat(std::int64_t{4500000000000}), "4.5T");
    // T is the last suffix, so the count in front of it simply grows, here to seven digits.
    EXPECT_EQ(KiloFormatter::KiloFormat(std::numeric_limits<std::int64_t>::max()), "9223372T");
    EXPECT_EQ(KiloFormatter::KiloFormat(std::numeric_limits<std::int64_t>::min()), "-9223372T");
}

TEST_F(NumberDisplayTest, KiloFormatTurnsADecimalCommaIntoAPoint) {
    engine::Culture::SetCurrent(engine::Culture(",", ".", "-"));
    EXPECT_EQ(KiloFormatter::KiloFormat(1999), "1.9K");
    EXPECT_EQ(KiloFormatter::KiloFormat(-1234), "-1.234");
    engine::Culture::SetCurrent(engine::Culture(".", " ", "-"));
    // A group mark that is not a comma, here a space, reaches the text as it is.
    EXPECT_EQ(KiloFormatter::KiloFormat(-1234), "-1 234");
}

}  // namespace
