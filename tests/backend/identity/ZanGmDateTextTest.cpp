/*
 * Pins the text form of ZanGmDateText in both directions: Format must give one fixed spelling, and
 * Parse must accept that spelling and a few looser ones but return an empty optional for near
 * misses.
 */
#include <gtest/gtest.h>

#include "backend/identity/ZanGmDateText.h"

namespace {

using engine::DateTime;
using ZantraGM::ZanGmDateText;

TEST(ZanGmDateTextTest, WritesDayMonthNameAndFourDigitYear) {
    EXPECT_EQ(ZanGmDateText::Format(DateTime(2024, 3, 5, 23, 59, 59)), "05 March 2024");
    EXPECT_EQ(ZanGmDateText::Format(DateTime(1999, 12, 31)), "31 December 1999");
    // Year 99 is padded to four digits, which lets Parse read it back as year 99.
    EXPECT_EQ(ZanGmDateText::Format(DateTime(99, 1, 1)), "01 January 0099");
}

TEST(ZanGmDateTextTest, ReadsItsOwnTextsAndLenientVariants) {
    const struct {
        const char* text;
        DateTime expected;
    } good[] = {{"05 March 2024", DateTime(2024, 3, 5)},
                {"5 march 2024", DateTime(2024, 3, 5)},
                {"  29 Feb 2024 ", DateTime(2024, 2, 29)},
                {"01 JANUARY 0099", DateTime(99, 1, 1)}};
    for (const auto& c : good) {
        const auto read = ZanGmDateText::Parse(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.expected) << c.text;
    }
    // 2023 is no leap year, so its 29 February is refused although the 2024 one is read.
    for (const char* bad :
         {"", "March 2024", "05 Mar", "05 Marc 2024", "29 February 2023", "00 May 2024", "05 March 24",
          "05 March 2024 10:00", "2024-03-05", "123 March 2024", "05March 2024"}) {
        EXPECT_FALSE(ZanGmDateText::Parse(bad).has_value()) << bad;
    }
}

}  // namespace
