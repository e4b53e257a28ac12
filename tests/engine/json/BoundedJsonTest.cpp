/*
 * Checks a JSON reader that takes a byte limit, a depth limit and a label for its messages.
 * Accepted texts are compared with parsed or hand-built values; refused ones must throw
 * JsonFormError with both the label and the reason in the message.
 */
#include "engine/json/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Json;
using engine::JsonFormError;
using engine::ParseBoundedJson;
using namespace std::string_literals;

TEST(BoundedJsonTest, ReadsTextsWithinTheBounds) {
    // The object, the array in it and the object in that make three levels, exactly the limit.
    EXPECT_EQ(ParseBoundedJson(R"({"a":[1,{"b":"c"}]})", 64, 3, "t"), Json::parse(R"({"a":[1,{"b":"c"}]})"));
    // The spaces count as bytes, so this text fills its limit of 4; a bare number needs no nesting
    // at all.
    EXPECT_EQ(ParseBoundedJson("  7 ", 4, 0, "t"), Json(7));
    // An escaped NUL inside a string is JSON; only a raw NUL byte is not.
    EXPECT_EQ(ParseBoundedJson(R"(["\u0000"])", 64, 1, "t"), Json::array({"\0"s}));
}

TEST(BoundedJsonTest, RefusesTextsOutsideTheBoundsOrNotJson) {
    // The texts holding a NUL need the s suffix, since a plain literal would be cut at the NUL
    // when made into a string. Offsets count from zero: {"a":1} takes bytes 0 to 6, so the NUL
    // after it is at 7. The same 7 bytes break the limit of 6 in the first case.
    const struct {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        int maxDepth;
        const char* reason;
    } cases[] = {
        {"one byte too long", R"({"a":1})", 6, 8, "exceeds the limit of 6"},
        {"one level too deep", "[[[]]]", 64, 2, "nested deeper than 2"},
        {"not JSON", "{", 64, 8, "not a JSON text"},
        {"empty", "", 64, 8, "not a JSON text"},
        // The reader would stop at the NUL and take the part before it for the whole text.
        {"NUL then more", "{\"a\":1}\0{\"b\":2}"s, 64, 8, "NUL byte at offset 7"},
        {"NUL then garbage", "{\"a\":1}\0\xff\xfe"s, 64, 8, "NUL byte at offset 7"},
        {"NUL at the end", "[1]\0"s, 64, 8, "NUL byte at offset 3"},
        {"NUL first", "\0[1]"s, 64, 8, "NUL byte at offset 0"},
        {"NUL inside a string", "[\"a\0b\"]"s, 64, 8, "NUL byte at offset 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseBoundedJson(c.text, c.maxBytes, c.maxDepth, "the stored queue");
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const JsonFormError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("the stored queue"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

}  // namespace
