/*
 * Feeds a table of JSON texts to the compressor and compares each result byte for byte. The table
 * covers blanks between tokens, blanks inside strings, escapes that affect where a string ends,
 * and texts that are empty or incomplete.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/core/JSONExtensions.h"

namespace {

using ZantraGM::JSONExtensions;

struct CompressCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(JSONExtensionsTest, CompressStringRemovesWhitespaceBetweenTokensOnly) {
    // The two escape cases pull in opposite directions. In \" the quote belongs to the string, so
    // the blanks after it stay. In \\" the second backslash is used up by the first, so the quote
    // closes the string and the blank before the comma goes. The unterminated case shows that the
    // text is scanned, not validated: the blank after the colon goes, while the one after b stays.
    const CompressCase cases[] = {
        {"indented delta", "{\"Energy\": [ 12.5, 14 ], \"Name\": [ \"a b\", \"a c\" ]}",
         "{\"Energy\":[12.5,14],\"Name\":[\"a b\",\"a c\"]}"},
        {"line breaks and tabs", "{\r\n\t\"a\" :\n [1,\r 2]\n}\n", "{\"a\":[1,2]}"},
        {"blanks inside strings stay", "[\"  x  \", \"\\n\"]", "[\"  x  \",\"\\n\"]"},
        {"escaped quote does not end the string", "[\"say \\\" a b \\\"\" , 1]", "[\"say \\\" a b \\\"\",1]"},
        {"escaped backslash before the closing quote", "[\"a\\\\\" , \" b \"]", "[\"a\\\\\",\" b \"]"},
        {"raw line break inside a string stays", "[\"a\nb\" ]", "[\"a\nb\"]"},
        {"text patch payload keeps its blanks", "[\"@@ -1,3 +1,4 @@\\n a b\\n+c\\n\", 0, 2]",
         "[\"@@ -1,3 +1,4 @@\\n a b\\n+c\\n\",0,2]"},
        {"empty text", "", ""},
        {"already compact", "{\"a\":{\"b\":[]}}", "{\"a\":{\"b\":[]}}"},
        {"unterminated string is copied as it stands", "{\"a\": \"b c", "{\"a\":\"b c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONExtensions::CompressString(c.input), c.expected) << c.name;
    }
}

}  // namespace
