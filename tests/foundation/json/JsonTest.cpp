/*
 * Pins what Json::Deserialize makes of a text: a generic value with members in written order and
 * numbers typed by their notation and range, or null instead of an exception when the text does
 * not parse or nests too deeply.
 */
#include "foundation/json/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZantraUtils::Json;

TEST(JsonTest, ObjectsListsAndScalarsBecomeGenericValues) {
    const auto v = Json::Deserialize(R"( {"b":[1,"x",true,false,null],"a":{"n":-7},"s":"\u00e9\n","b2":2} )");
    ASSERT_TRUE(v.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : v.items()) keys.push_back(key);
    // Sorted keys would read a, b, b2, s; this order shows that members stay as written.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "s", "b2"}));
    ASSERT_TRUE(v["b"].is_array());
    EXPECT_EQ(v["b"].size(), 5u);
    EXPECT_TRUE(v["b"][2].is_boolean());
    EXPECT_TRUE(v["b"][4].is_null());
    EXPECT_TRUE(v["a"]["n"].is_number_integer());
    EXPECT_EQ(v["a"]["n"].get<std::int64_t>(), -7);
    EXPECT_EQ(v["s"], "\xC3\xA9\n");
    // For a repeated key the last value wins.
    EXPECT_EQ(Json::Deserialize(R"({"k":1,"k":2})")["k"], 2);
}

TEST(JsonTest, NumbersAreTypedByHowTheyAreWritten) {
    struct Case {
        const char* text;
        bool integer;
        double value;
    };
    // A number becomes an integer when it has no decimal point and its value is whole and fits a
    // signed 64-bit integer. So 1e5 is one, while 1.5e3 is not although it equals 1500, and 2^63
    // falls to floating point.
    const Case cases[] = {
        {"5", true, 5},
        {"-0", true, 0},
        {"5.0", false, 5},
        {"1.5e3", false, 1500},
        {"1e5", true, 100000},
        {"-2E2", true, -200},
        {"1e-3", false, 0.001},
        {"9223372036854775807", true, 9223372036854775807.0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"9223372036854775808", false, 9223372036854775808.0},
        {"1e300", false, 1e300},
    };
    for (const auto& c : cases) {
        const auto v = Json::Deserialize(c.text);
        if (c.integer) {
            // is_number_integer also holds for unsigned values, so the second check pins the
            // signed kind.
            ASSERT_TRUE(v.is_number_integer() && !v.is_number_unsigned()) << c.text;
            EXPECT_EQ(static_cast<double>(v.get<std::int64_t>()), c.value) << c.text;
        } else {
            ASSERT_TRUE(v.is_number_float()) << c.text;
            EXPECT_DOUBLE_EQ(v.get<double>(), c.value) << c.text;
        }
    }
    // The table compares as double, where this value rounds to 2^63; only this line checks its
    // last digit.
    EXPECT_EQ(Json::Deserialize("9223372036854775807").get<std::int64_t>(), INT64_MAX);
}

TEST(JsonTest, TextThatDoesNotParseGivesNone) {
    for (const char* text : {"", " ", "{", "[1,]", "{'a':1}", "{\"a\":1} x", "nul", "01", "\"open", "NaN"})
        EXPECT_TRUE(Json::Deserialize(text).is_null()) << text;
    EXPECT_TRUE(Json::Deserialize(static_cast<const char*>(nullptr)).is_null());
    // The explicit length keeps the NUL in the text, where it counts as trailing garbage after the
    // 1.
    EXPECT_TRUE(Json::Deserialize(std::string_view("1\0", 2)).is_null());

    // Exactly MaxDepth levels are accepted and one more is refused.
    const std::string deepest = std::string(Json::MaxDepth, '[') + std::string(Json::MaxDepth, ']');
    EXPECT_TRUE(Json::Deserialize(deepest).is_array());
    const std::string tooDeep = "[" + deepest + "]";
    EXPECT_TRUE(Json::Deserialize(tooDeep).is_null());
    EXPECT_TRUE(Json::Deserialize(std::string(100000, '[')).is_null());
}

}  // namespace
