/*
 * Follows player properties from the server's JSON to typed reads and checked writes.
 * ReadPropertyLists turns a handshake text into an available and a current list, CopyFrom merges
 * two such lists into one map by key, and TryGetPlayerProperty and TrySetPlayerProperty work on
 * that map. Values are held as text, so reads parse them and writes format them after a check
 * against the property's data type. An accepted write also goes to a sender callback, which the
 * fixture replaces with a recorder.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/identity/ZanGmPlayerProperties.h"
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "tests/support/EngineFixture.h"

namespace {

using ZantraGM::ZanGmPlayerProperties;
using ZantraGM::ZanGmPlayerProperty;

ZanGmPlayerProperty Property(int id, std::string key, std::optional<std::string> value, std::string type) {
    return {id, std::move(key), std::move(value), std::move(type)};
}

class ZanGmPlayerPropertiesTest : public testsupport::EngineTest {
  protected:
    // The callback is handed over before sent_ is constructed, because properties_ is declared
    // first. This holds as long as the constructor only stores the callback and does not call it.
    ZanGmPlayerPropertiesTest()
        : properties_([this](int id, const std::string& value) { sent_.emplace_back(id, value); }) {}

    ZanGmPlayerProperties properties_;
    std::vector<std::pair<int, std::string>> sent_;
};

TEST_F(ZanGmPlayerPropertiesTest, CurrentComeFirstThenTheAvailableOnesWithoutValue) {
    EXPECT_TRUE(properties_.CurrentPlayerProperties().empty());
    // Key b is in both lists and takes its value from the current one, 5. Key a is only available,
    // so its text "ignored" is dropped and it is kept without a value.
    properties_.CopyFrom({Property(1, "a", "ignored", "int"), Property(2, "b", std::nullopt, "int")},
                         {Property(2, "b", "5", "int")});
    // The reference is used again after the second CopyFrom, so the map must be refilled in place
    // and not exchanged for another object.
    const auto& map = properties_.CurrentPlayerProperties();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("b"), Property(2, "b", "5", "int"));
    EXPECT_EQ(map.at("a"), Property(1, "a", std::nullopt, "int"));

    // Starts with a value to show that it is cleared. The result says whether the key exists, not
    // whether it has a value: a gives true with an empty text.
    std::optional<std::string> text = "stale";
    EXPECT_TRUE(properties_.TryGetPlayerProperty("a", text));
    EXPECT_FALSE(text.has_value());
    EXPECT_TRUE(properties_.TryGetPlayerProperty("b", text));
    EXPECT_EQ(text, "5");

    // A later answer replaces the map whole; a key listed twice keeps its last entry; keyless ones drop.
    properties_.CopyFrom({Property(9, std::string(), std::nullopt, "string")},
                         {Property(3, "c", "x", "string"), Property(4, "c", "y", "string"),
                          ZanGmPlayerProperty{5, std::nullopt, "z", "string"}});
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("c"), Property(4, "c", "y", "string"));
    // An empty key is still a key and is kept; only the entry whose key is absent is left out.
    EXPECT_EQ(map.at(""), Property(9, "", std::nullopt, "string"));
    EXPECT_FALSE(properties_.TryGetPlayerProperty("a", text));
    EXPECT_FALSE(text.has_value());
}

// A bad element costs only itself. Of the three current entries, the one with a text as its id and
// the bare 7 are each logged as an error, hence the count of 2, while the third is kept. The
// unknown member "extra" does no harm, and a null value becomes an empty optional.
TEST_F(ZanGmPlayerPropertiesTest, HandshakeListsAreReadOnlyWhenBothAreArrays) {
    const auto lists = properties_.ReadPropertyLists(
        R"({"available":[{"playerPropertyId":1,"playerPropertyKey":"a","playerPropertyValue":null,)"
        R"("playerPropertyDataType":"boolean","extra":true}],)"
        R"("current":[{"playerPropertyId":"bad"},7,{"playerPropertyId":2,"playerPropertyKey":"b",)"
        R"("playerPropertyValue":"hi","playerPropertyDataType":"string"}]})");
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ(lists->available, std::vector<ZanGmPlayerProperty>{Property(1, "a", std::nullopt, "boolean")});
    EXPECT_EQ(lists->current, std::vector<ZanGmPlayerProperty>{Property(2, "b", "hi", "string")});
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "[ZanGmPlayerProperties]"), 2u);

    // A readable object that lacks one of the two arrays gives an empty optional, whereas the next
    // loop's texts, which are broken or have no object at the top, throw.
    for (const char* text :
         {R"({"available":[]})", R"({"available":[],"current":{}})", R"({"current":[],"available":null})"})
        EXPECT_FALSE(properties_.ReadPropertyLists(text).has_value()) << text;
    for (const char* text : {"", "not json", "[]", R"({"available":[)"})
        EXPECT_THROW((void)properties_.ReadPropertyLists(text), engine::JsonFormError) << text;
}

TEST_F(ZanGmPlayerPropertiesTest, TypedReadsParseStrictly) {
    properties_.CopyFrom({Property(4, "none", std::nullopt, "int")},
                         {Property(1, "flag", " tRUE ", "boolean"), Property(2, "count", "-42", "int"),
                          Property(3, "list", "[1,2,3]", "json"), Property(5, "word", "yes", "boolean"),
                          Property(6, "big", "2147483648", "int"), Property(7, "half", "4.5", "int")});
    // The stored text is " tRUE ", so reading a boolean ignores case and surrounding spaces.
    bool flag = false;
    EXPECT_TRUE(properties_.TryGetPlayerProperty("flag", flag));
    EXPECT_TRUE(flag);
    int count = 0;
    EXPECT_TRUE(properties_.TryGetPlayerProperty("count", count));
    EXPECT_EQ(count, -42);
    std::vector<int> list;
    EXPECT_TRUE(properties_.TryGetPlayerProperty("list", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    // Unknown keys reset the out value and give false.
    flag = true;
    count = 9;
    list = {9};
    EXPECT_FALSE(properties_.TryGetPlayerProperty("missing", flag));
    EXPECT_FALSE(properties_.TryGetPlayerProperty("missing", count));
    EXPECT_FALSE(properties_.TryGetPlayerProperty("missing", list));
    EXPECT_FALSE(flag);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());

    // Texts that are not of the type reach the caller as errors.
    EXPECT_THROW(properties_.TryGetPlayerProperty("word", flag), engine::FormatError);
    EXPECT_THROW(properties_.TryGetPlayerProperty("half", count), engine::FormatError);
    // 2147483648 is one above the largest 32-bit int. It is a well-formed number, so it must be
    // reported as an overflow and not as a format error like 4.5.
    EXPECT_THROW(properties_.TryGetPlayerProperty("big", count), engine::OverflowError);
    EXPECT_THROW(properties_.TryGetPlayerProperty("word", list), engine::Json::exception);
    // The key exists but holds no value. The text overload reports that as true with an empty
    // optional; the typed ones have nothing to parse and throw.
    EXPECT_THROW(properties_.TryGetPlayerProperty("none", count), std::invalid_argument);
    EXPECT_THROW(properties_.TryGetPlayerProperty("none", list), std::invalid_argument);
}

TEST_F(ZanGmPlayerPropertiesTest, WritesAreCheckedAgainstTheDataType) {
    const struct {
        const char* dataType;
        std::any value;
        bool accepted;
        // Holds the stored text for accepted rows and the logged error for refused ones. The error
        // names the type of the value handed in, not the one the property wants: true written to
        // an int gives "not a valid boolean". Data type names match by exact case, so "Boolean"
        // and "String" refuse even a fitting value, and a null character pointer counts as no
        // valid type.
        const char* storedOrError;
    } cases[] = {
        {"int", std::int32_t{7}, true, "7"},
        {"int", std::int32_t{-2147483647 - 1}, true, "-2147483648"},
        {"int", std::string("7"), false, "Property is not a valid string."},
        {"int", true, false, "Property is not a valid boolean."},
        {"int", std::int64_t{7}, false, "Property is not a valid type."},
        {"int", 7.0f, false, "Property is not a valid type."},
        {"int", std::any(), false, "Property is not a valid type."},
        {"int", static_cast<const char*>(nullptr), false, "Property is not a valid type."},
        {"boolean", true, true, "True"},
        {"boolean", false, true, "False"},
        {"boolean", std::int32_t{1}, false, "Property is not a valid integer."},
        {"Boolean", true, false, "Property is not a valid boolean."},
        {"string", std::string("hello"), true, "hello"},
        {"string", "literal", true, "literal"},
        {"string", std::string_view("view"), true, "view"},
        {"json", std::string(R"({"a":1})"), true, R"({"a":1})"},
        {"json", std::int32_t{1}, false, "Property is not a valid integer."},
        {"String", std::string("x"), false, "Property is not a valid string."},
        {"", std::string("x"), false, "Property is not a valid string."},
    };
    for (const auto& c : cases) {
        // Each row starts again from the value "old" with an empty record and log, so nothing from
        // an earlier row can satisfy its checks.
        properties_.CopyFrom({}, {Property(31, "p", "old", c.dataType)});
        sent_.clear();
        engine::Log::ClearEntries();
        EXPECT_EQ(properties_.TrySetPlayerProperty("p", c.value), c.accepted)
            << c.dataType << " " << c.storedOrError;
        std::optional<std::string> stored;
        properties_.TryGetPlayerProperty("p", stored);
        if (c.accepted) {
            EXPECT_EQ(stored, c.storedOrError);
            // The sender gets the property's id, 31, and the same text that was stored, exactly
            // once.
            EXPECT_EQ(sent_, (std::vector<std::pair<int, std::string>>{{31, c.storedOrError}}));
            EXPECT_TRUE(engine::Log::Entries().empty());
        } else {
            // A refusal must leave the old value in place and send nothing, so the local and the
            // sent state cannot drift apart.
            EXPECT_EQ(stored, "old");
            EXPECT_TRUE(sent_.empty());
            EXPECT_EQ(engine::Log::Count(engine::LogType::Error, c.storedOrError), 1u) << c.storedOrError;
        }
    }
}

TEST_F(ZanGmPlayerPropertiesTest, WritingAnUnknownKeyIsRefused) {
    EXPECT_FALSE(properties_.TrySetPlayerProperty("nope", std::int32_t{1}));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error,
                                 "[ZanGmPlayerProperties] : User property with key nope does not exist in "
                                 "CurrentPlayerProperties."),
              1u);
    EXPECT_TRUE(sent_.empty());

    // Without a sender an accepted write changes the local value only.
    ZanGmPlayerProperties local;
    // The property comes from the available list and has no value yet; its data type alone is
    // enough for the write to be checked and accepted.
    local.CopyFrom({Property(1, "n", std::nullopt, "int")}, {});
    EXPECT_TRUE(local.TrySetPlayerProperty("n", std::int32_t{3}));
    int n = 0;
    EXPECT_TRUE(local.TryGetPlayerProperty("n", n));
    EXPECT_EQ(n, 3);
}

}  // namespace
