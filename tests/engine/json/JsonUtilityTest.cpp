/*
 * Writes records to JSON and reads them back through JsonUtility, which finds the members through
 * each type's static JsonFields. That tuple sets the names and their order, and members left out
 * of it are not stored. Reading starts from the record's present values, so absent members keep
 * them, and a text that doesn't fit throws JsonFormError.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"

using engine::JsonFormError;
using engine::JsonUtility;

namespace {

// The one-byte underlying type sets the range accepted on reading: 300 is refused because a byte
// ends at 255.
enum class Kind : std::uint8_t { None = 0, Big = 3 };

// Counts its own hook calls. The two counters are not in JsonFields, so they never reach the text
// and reading cannot overwrite them.
struct Inner {
    int Hits = 0;
    int before = 0;
    int after = 0;
    void OnBeforeSerialize() { ++before; }
    void OnAfterDeserialize() { ++after; }
    static auto JsonFields() { return std::make_tuple(engine::Field("hits", &Inner::Hits)); }
};

// Holds one member of each kind the tests store. The defaults of count, ratio and name are not
// zero or empty, so a member that was skipped can be told from one that was cleared.
struct Record {
    int count = 7;
    float ratio = 0.5f;
    std::string name = "x";
    bool on = false;
    Kind kind = Kind::None;
    std::vector<int> ids;
    std::optional<std::vector<std::string>> tags;
    Inner inner;
    std::shared_ptr<Inner> shared;
    std::int64_t wide = 0;
    static auto JsonFields() {
        return std::make_tuple(engine::Field("count", &Record::count), engine::Field("ratio", &Record::ratio),
                               engine::Field("name", &Record::name), engine::Field("on", &Record::on),
                               engine::Field("kind", &Record::kind), engine::Field("ids", &Record::ids),
                               engine::Field("tags", &Record::tags), engine::Field("inner", &Record::inner),
                               engine::Field("shared", &Record::shared),
                               engine::Field("wide", &Record::wide));
    }
};

struct Floats {
    float f = 0;
    std::vector<float> list;
    static auto JsonFields() {
        return std::make_tuple(engine::Field("f", &Floats::f), engine::Field("list", &Floats::list));
    }
};

TEST(JsonUtilityTest, WritesStoredFieldsInDeclarationOrderCompactly) {
    Record r;
    r.ids = {3, 0, 12};
    r.kind = Kind::Big;
    r.inner.Hits = 2;
    // The two members without a value are still written: the unset optional list as [] and the
    // null shared pointer as a default Inner with hits 0. The enum goes out as its number, 3.
    EXPECT_EQ(
        JsonUtility::ToJson(r),
        R"({"count":7,"ratio":0.5,"name":"x","on":false,"kind":3,"ids":[3,0,12],"tags":[],"inner":{"hits":2},)"
        R"("shared":{"hits":0},"wide":0})");
    // The hook ran on r itself, not on a copy, so writing a record can change it.
    EXPECT_EQ(r.inner.before, 1);  // nested hooks run too
}

TEST(JsonUtilityTest, FloatsAreWrittenAsTheShortestTextOfTheSingleValue) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1.2345f, "1.2345"},
                 {0.1f, "0.1"},
                 {1.0f, "1.0"},
                 {-2.5f, "-2.5"},
                 {1e-5f, "1e-05"},
                 {0.0f, "0.0"},
                 {16777216.0f, "16777216.0"}};
    // Widening to double before writing would give 0.10000000149011612 for 0.1f; the short text is
    // enough to get the same float back.
    for (const auto& c : cases) {
        Floats f;
        f.f = c.value;
        EXPECT_EQ(JsonUtility::ToJson(f), std::string(R"({"f":)") + c.text + R"(,"list":[]})");
    }
    Floats f;
    // The largest float, the smallest one above zero, a value that needs nine digits, and the
    // negative normal value closest to zero.
    f.list = {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 3.14159274f,
              -1.17549435e-38f};
    auto back = JsonUtility::FromJson<Floats>(JsonUtility::ToJson(f));
    // Exact equality is meant here: not one bit may be lost on the way through text.
    EXPECT_EQ(back.list, f.list);
}

TEST(JsonUtilityTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The value of wide does not fit 32 bits, so it also shows that the member is read at full
    // width.
    auto r = JsonUtility::FromJson<Record>(
        R"({"name":"y","extra":{"deep":[1]},"ids":[5],"tags":["a"],"wide":-9000000000})");
    EXPECT_EQ(r.count, 7);
    EXPECT_EQ(r.ratio, 0.5f);
    EXPECT_EQ(r.name, "y");
    EXPECT_EQ(r.ids, std::vector<int>{5});
    ASSERT_TRUE(r.tags);
    EXPECT_EQ(*r.tags, std::vector<std::string>{"a"});
    // An absent member leaves the pointer null, although writing such a record would produce an
    // object for it.
    EXPECT_FALSE(r.shared);
    EXPECT_EQ(r.wide, -9000000000LL);

    Record existing;
    existing.count = 1;
    // Null is accepted for the optional list and leaves it without a value, whereas null for a
    // plain number such as ratio is refused.
    JsonUtility::FromJsonOverwrite(R"({"count":2,"tags":null})", existing);
    EXPECT_EQ(existing.count, 2);
    EXPECT_FALSE(existing.tags);
    EXPECT_EQ(existing.name, "x");
}

TEST(JsonUtilityTest, HooksRunAroundWritingAndReading) {
    // The shared pointer starts out null, so reading has to create the Inner before filling it and
    // running its hook.
    auto r = JsonUtility::FromJson<Record>(R"({"inner":{"hits":4},"shared":{"hits":6}})");
    EXPECT_EQ(r.inner.Hits, 4);
    EXPECT_EQ(r.inner.after, 1);
    ASSERT_TRUE(r.shared);
    EXPECT_EQ(r.shared->Hits, 6);
    EXPECT_EQ(r.shared->after, 1);
}

TEST(JsonUtilityTest, TextsThatDoNotFitTheRecordAreRejected) {
    // Each text has a single fault, so a missing check cannot hide behind another. The count
    // 3000000000 lies above the 32-bit maximum of 2147483647.
    const char* bad[] = {
        "",                         // not JSON
        "[1,2]",                    // not an object
        R"({"count":"7"})",         // text for a number
        R"({"count":1.5})",         // fraction for an integer
        R"({"count":3000000000})",  // beyond 32 bits
        R"({"kind":300})",          // beyond the enum's byte
        R"({"ratio":1e39})",        // beyond single precision
        R"({"ratio":null})",        // not a number
        R"({"on":1})",              // number for a flag
        R"({"ids":{"a":1}})",       // object for an array
        R"({"inner":[1]})",         // array for a record
        R"({"count":1)",            // cut off
    };
    for (const char* text : bad) EXPECT_THROW(JsonUtility::FromJson<Record>(text), JsonFormError) << text;
    // The fault is one level down; the message has to name the outer member so that it can be
    // located.
    try {
        JsonUtility::FromJson<Record>(R"({"inner":{"hits":"a"}})");
        FAIL();
    } catch (const JsonFormError& e) {
        EXPECT_NE(std::string(e.what()).find("inner"), std::string::npos);
    }
    // A number written with a point still fits an integer when its fraction is zero, unlike the
    // 1.5 refused above.
    EXPECT_EQ(JsonUtility::FromJson<Record>(R"({"count":12.0})").count, 12);
}

}  // namespace
