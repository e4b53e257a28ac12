#include <gtest/gtest.h>

#include <string>

#include "engine/text/Ascii.h"

namespace {

using engine::Ascii;

TEST(AsciiTest, CaseFoldsOnlyTheAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"True", "true", true},
        {"CONTENT-TYPE", "content-type", true},
        {"", "", true},
        {"Jan", "January", false},
        // '@' and '`' sit next to the letters; folding by offset alone would match them with '`' and 'A'.
        {"@", "`", false},
        {"[", "{", false},
        // Bytes past ASCII are compared as they are, whatever the machine's locale says about them.
        {"\xC4", "\xE4", false},
        {"\xC4x", "\xC4X", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii::EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;

    EXPECT_EQ(Ascii::ToLower("en-US_Zz@[`{\xC4"), "en-us_zz@[`{\xC4");
    EXPECT_EQ(Ascii::ToUpper("en-us_zz@[`{\xE4"), "EN-US_ZZ@[`{\xE4");
}

}  // namespace
