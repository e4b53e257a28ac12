/*
 * Checks that Diff and Patch agree with each other and with fixed literals: Diff(left, right)
 * gives either no delta or one that Patch(left, delta) turns into right. Tables of small documents
 * pin the written layout and the refusal of deltas that do not fit, and single cases pin number
 * equality, 64-bit values, the switch to text patches and member order. Seeded random documents
 * and large arrays then check the round trip without a literal to compare with. Results go through
 * JsonDiffPatch::Equal where 5 and 5.0 may stand for each other, and through dump() where the
 * written form matters.
 */
#include "foundation/json/JsonDiffPatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/json/TextPatch.h"
#include "tests/foundation/json/DocumentGenerator.h"

namespace {

using foundation::json::Json;
using foundation::json::JsonDeltaError;
using foundation::json::JsonDiffPatch;
using foundation::json::TextPatch;

Json J(const char* text) {
    return Json::parse(text);
}

// One row of the layout table: Left, Right and Delta are JSON texts, and Name only labels a
// failure.
struct LayoutCase {
    const char* Name;
    const char* Left;
    const char* Right;
    const char* Delta;  // nullptr: no delta
};

TEST(JsonDiffPatchTest, WritesTheDeltaLayout) {
    // A value of [new] adds, [old,new] replaces and [old,0,0] removes. In an array delta, "_n" is
    // an index in the old array and "n" one in the new. In "lcs keeps the common run" the items
    // 1,2,3 stay, so 5 and 6 leave from old places 0 and 4, while 7, 8 and 9 arrive at new places
    // 0, 4 and 5.
    const std::vector<LayoutCase> cases = {
        {"equal", R"({"a":1,"b":[1,2]})", R"({"a":1,"b":[1,2]})", nullptr},
        {"member order is not a change", R"({"a":1,"b":2})", R"({"b":2,"a":1})", nullptr},
        {"5 equals 5.0", R"({"a":5})", R"({"a":5.0})", nullptr},
        {"added", R"({"a":1})", R"({"a":1,"b":{"c":true}})", R"({"b":[{"c":true}]})"},
        {"replaced", R"({"a":1})", R"({"a":2})", R"({"a":[1,2]})"},
        {"removed", R"({"a":1,"b":"x"})", R"({"a":1})", R"({"b":["x",0,0]})"},
        {"type change", R"({"a":[1]})", R"({"a":{"0":1}})", R"({"a":[[1],{"0":1}]})"},
        {"null to value", R"({"a":null})", R"({"a":0})", R"({"a":[null,0]})"},
        {"nested", R"({"o":{"p":{"q":1,"r":2}}})", R"({"o":{"p":{"q":1,"r":3}}})",
         R"({"o":{"p":{"r":[2,3]}}})"},
        {"root replaced", R"([1])", R"("x")", R"([[1],"x"])"},
        {"array append", R"([1,2])", R"([1,2,3,4])", R"({"_t":"a","2":[3],"3":[4]})"},
        {"array insert at head", R"([1,2])", R"([0,1,2])", R"({"_t":"a","0":[0]})"},
        {"array removal", R"([1,2,3,4])", R"([1,4])", R"({"_t":"a","_1":[2,0,0],"_2":[3,0,0]})"},
        {"array replace in middle", R"([1,2,3])", R"([1,9,3])", R"({"_t":"a","_1":[2,0,0],"1":[9]})"},
        {"move is removal plus insertion", R"([1,2,3,4])", R"([2,3,4,1])",
         R"({"_t":"a","_0":[1,0,0],"3":[1]})"},
        {"lcs keeps the common run", R"([5,1,2,3,6])", R"([7,1,2,3,8,9])",
         R"({"_t":"a","_0":[5,0,0],"_4":[6,0,0],"0":[7],"4":[8],"5":[9]})"},
        {"kept record changed inside", R"([{"id":1,"v":1},{"id":2,"v":1},{"id":3,"v":1}])",
         R"([{"id":1,"v":1},{"id":2,"v":5},{"id":3,"v":1}])", R"({"_t":"a","1":{"v":[1,5]}})"},
        {"kept list changed inside", R"([[1],[2,3],[4]])", R"([[1],[2,3,9],[4]])",
         R"({"_t":"a","1":{"_t":"a","2":[9]}})"},
        {"equal records match where they moved", R"([{"k":1},{"k":2},{"k":3}])",
         R"([{"k":2},{"k":3},{"k":1}])", R"({"_t":"a","_0":[{"k":1},0,0],"2":[{"k":1}]})"},
        {"short texts are replaced", R"({"s":"a b"})", R"({"s":"a c"})", R"({"s":["a b","a c"]})"},
    };
    const JsonDiffPatch jdp;
    for (const auto& c : cases) {
        const auto delta = jdp.Diff(J(c.Left), J(c.Right));
        if (c.Delta == nullptr) {
            // The message is evaluated only when the expectation fails, so the empty optional is
            // not dereferenced on the passing path.
            EXPECT_FALSE(delta.has_value()) << c.Name << ": " << delta->dump();
            continue;
        }
        // ASSERT leaves the test here, because the lines below dereference the delta; later rows
        // then go unchecked.
        ASSERT_TRUE(delta.has_value()) << c.Name;
        // Compared as dumped text, so the order of members counts too: "_t" first, then removals,
        // then insertions.
        EXPECT_EQ(delta->dump(), J(c.Delta).dump()) << c.Name;
        EXPECT_TRUE(JsonDiffPatch::Equal(jdp.Patch(J(c.Left), *delta), J(c.Right))) << c.Name;
    }
}

TEST(JsonDiffPatchTest, TextsLongerThanFiftyUnitsOnEitherSideBecomeTextPatches) {
    const JsonDiffPatch jdp;
    // 50 units is the longest text that is still replaced whole; adding "z" below makes 51 and
    // crosses the limit.
    const std::string fifty(50, 'x');
    // Both at 50: replaced whole.
    EXPECT_EQ(jdp.Diff(Json(fifty), Json(std::string(49, 'x') + "y"))->dump(),
              Json::array({fifty, std::string(49, 'x') + "y"}).dump());
    // One side at 51 is enough, in either direction.
    for (const auto& [a, b] :
         std::vector<std::pair<std::string, std::string>>{{"short", fifty + "z"}, {fifty + "z", "short"}}) {
        const auto delta = jdp.Diff(Json(a), Json(b));
        // A plain replacement has two entries and a text patch three: the patch text, 0 and the
        // kind 2.
        ASSERT_TRUE(delta && delta->is_array() && delta->size() == 3);
        EXPECT_EQ((*delta)[1], 0);
        EXPECT_EQ((*delta)[2], 2);
        EXPECT_EQ((*delta)[0].get<std::string>(), TextPatch::Make(a, b));
        EXPECT_EQ(jdp.Patch(Json(a), *delta), Json(b));
    }
    // The length counts UTF-16 units: 26 emoji are 52 units.
    std::string emoji;
    for (int i = 0; i < 26; ++i) {
        emoji += "😀";
    }
    // Three entries show the text-patch form. Counted by code point the sides would be 26 and 27
    // long, under the limit, and the delta would have two entries.
    EXPECT_EQ(jdp.Diff(Json(emoji), Json(emoji + "!"))->size(), 3u);
}

TEST(JsonDiffPatchTest, SixtyFourBitIntegersStayExact) {
    const JsonDiffPatch jdp;
    // Far above 2^53, so a trip through double anywhere on the way would change the last digits.
    const std::int64_t ticks = 638512345678901234LL;
    // Edge is 2^53 + 1 here and the double 2^53 on the right. Converting the integer to double
    // rounds it to 2^53, so a comparison made in doubles would find no change and leave Edge out
    // of the delta.
    const Json left = {{"LastQuit", ticks},
                       {"Max", std::numeric_limits<std::uint64_t>::max()},
                       {"Min", std::numeric_limits<std::int64_t>::min()},
                       {"Edge", 9007199254740993LL}};
    const Json right = {{"LastQuit", ticks + 1},
                        {"Max", std::numeric_limits<std::uint64_t>::max() - 1},
                        {"Min", std::numeric_limits<std::int64_t>::min() + 1},
                        {"Edge", 9007199254740992.0}};
    const auto delta = jdp.Diff(left, right);
    ASSERT_TRUE(delta.has_value());
    // Through the stored text and back, as the session queue keeps it.
    const Json stored = Json::parse(delta->dump());
    EXPECT_EQ(
        stored.dump(),
        R"({"LastQuit":[638512345678901234,638512345678901235],)"
        R"("Max":[18446744073709551615,18446744073709551614],)"
        R"("Min":[-9223372036854775808,-9223372036854775807],"Edge":[9007199254740993,9.007199254740992e+15]})");
    const Json patched = jdp.Patch(left, stored);
    // Read back as integers of the matching signedness, since a comparison in doubles could not
    // see a difference of one at this size.
    EXPECT_EQ(patched["LastQuit"].get<std::int64_t>(), ticks + 1);
    EXPECT_EQ(patched["Max"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(patched["Min"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min() + 1);
}

TEST(JsonDiffPatchTest, EqualityIsExactAcrossNumberKinds) {
    EXPECT_TRUE(JsonDiffPatch::Equal(Json(5), Json(5.0)));
    EXPECT_TRUE(JsonDiffPatch::Equal(Json(std::uint64_t{7}), Json(std::int64_t{7})));
    EXPECT_TRUE(JsonDiffPatch::Equal(Json(0), Json(-0.0)));
    // Cast to unsigned, -1 becomes exactly this maximum, so the sign has to be looked at before
    // the bits are compared.
    EXPECT_FALSE(
        JsonDiffPatch::Equal(Json(std::int64_t{-1}), Json(std::numeric_limits<std::uint64_t>::max())));
    // The same 2^53 + 1 against 2^53 pair: equal once the integer is rounded to double, different
    // in exact value.
    EXPECT_FALSE(JsonDiffPatch::Equal(Json(9007199254740993LL), Json(9007199254740992.0)));
    // 1e300 lies outside the 64-bit range, where casting a double to an integer is undefined, so
    // the range has to be settled before any cast.
    EXPECT_FALSE(JsonDiffPatch::Equal(Json(1e300), Json(std::numeric_limits<std::int64_t>::max())));
    EXPECT_FALSE(JsonDiffPatch::Equal(Json(5.5), Json(5)));
    EXPECT_FALSE(JsonDiffPatch::Equal(Json(true), Json(1)));
    EXPECT_FALSE(JsonDiffPatch::Equal(J(R"({"a":1})"), J(R"({"a":1,"b":2})")));
}

TEST(JsonDiffPatchTest, AppliesDeltasInTheLayoutsOtherWritersUse) {
    const JsonDiffPatch jdp;
    // Index members in any order, modifications applied after removals and insertions by new index.
    const Json doc = J(R"({"l":[{"a":1},{"b":2},3,4],"s":"keep"})");
    // Removing old item 2 leaves {"a":1},{"b":2},4; inserting 9 at new index 3 puts it after 4;
    // then the item at new index 1 gets b = 7. Taken in written order, 9 would go in while 3 is
    // still there and end up before 4.
    const Json delta = J(R"({"l":{"3":[9],"1":{"b":[2,7]},"_t":"a","_2":[3,0,0]}})");
    EXPECT_EQ(jdp.Patch(doc, delta), J(R"({"l":[{"a":1},{"b":7},4,9],"s":"keep"})"));
    // A member named "_t" in a player document is still an object member.
    EXPECT_EQ(jdp.Patch(J(R"({"_t":"x"})"), J(R"({"_t":["x","a"]})")), J(R"({"_t":"a"})"));
    // The inner "_t" holds an array, not the string "a", so the delta is read as a change to a
    // member and not as an array delta.
    EXPECT_EQ(jdp.Patch(J(R"({"o":{"_t":1}})"), J(R"({"o":{"_t":[1,2]}})")), J(R"({"o":{"_t":2}})"));
    // Added members go last; existing ones keep their place.
    EXPECT_EQ(jdp.Patch(J(R"({"a":1,"b":2})"), J(R"({"c":[3],"a":[1,5]})")).dump(), R"({"a":5,"b":2,"c":3})");
}

TEST(JsonDiffPatchTest, RejectsDeltasThatDoNotFitTheDocument) {
    const JsonDiffPatch jdp;
    const Json doc = J(R"({"a":{"b":[1,2,3]},"s":"some text","n":4})");
    // Each row pairs a delta with a piece of the expected message: the path to the member that
    // failed, or a word of the reason. The list "b" has three items, so the indexes 7, 9 and 5 lie
    // outside it. "01" and "_00" are refused for their form instead of being read as 1 and 0.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"missing":{"x":[1,2]}})", "/missing"},
        {R"({"n":{"x":[1,2]}})", "/n"},
        {R"({"a":{"b":{"_t":"a","_7":[1,0,0]}}})", "/a/b/_7"},
        {R"({"a":{"b":{"_t":"a","9":[1]}}})", "/a/b/9"},
        {R"({"a":{"b":{"_t":"a","5":{"x":[1,2]}}}})", "/a/b/5"},
        {R"({"a":{"b":{"_t":"a","_0":[1,1,3]}}})", "moves"},
        {R"({"a":{"b":{"_t":"a","_0":[1,0]}}})", "/a/b/_0"},
        {R"({"a":{"b":{"_t":"a","01":[1]}}})", "/a/b/01"},
        {R"({"a":{"b":{"_t":"a","x":[1]}}})", "/a/b/x"},
        {R"({"a":{"b":{"_t":"a","_0":[1,0,0],"_00":[1,0,0]}}})", "/a/b/_00"},
        {R"({"s":["@@ -1,4 +1,4 @@\n-nope\n+okay\n",0,2]})", "/s"},
        {R"({"s":["garbage",0,2]})", "/s"},
        {R"({"n":["@@ -1 +1 @@\n-4\n+5\n",0,2]})", "/n"},
        {R"({"n":[1,2,3,4]})", "/n"},
        {R"({"n":"text"})", "/n"},
        {R"([1,0,0])", "whole document"},
    };
    for (const auto& [delta, where] : cases) {
        // Only JsonDeltaError is handled, so the failing text patches in the "/s" rows have to
        // surface as that type as well; an unrelated exception would fail the test.
        try {
            (void)jdp.Patch(doc, J(delta));
            // Reached only when Patch returned normally. It records the failure without leaving
            // the loop, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << delta;
        } catch (const JsonDeltaError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

TEST(JsonDiffPatchTest, PatchOfDiffGivesTheNewDocument) {
    const JsonDiffPatch jdp;
    // The fixed seed makes a reported case number lead to the same pair of documents on the next
    // run.
    jsontest::DocumentGenerator gen(0x7E57DA7A);
    int withDelta = 0;
    for (int i = 0; i < 1500; ++i) {
        const Json a = gen.Document();
        const Json b = gen.Mutate(a);
        const auto delta = jdp.Diff(a, b);
        if (!delta) {
            // Having no delta is right only for equal documents, so a change that Diff overlooks
            // fails here.
            ASSERT_TRUE(JsonDiffPatch::Equal(a, b)) << "case " << i;
            continue;
        }
        ++withDelta;
        // Through its stored text, as the session queue keeps it.
        const Json patched = jdp.Patch(a, Json::parse(delta->dump()));
        ASSERT_TRUE(JsonDiffPatch::Equal(patched, b))
            << "case " << i << "\na: " << a.dump() << "\nb: " << b.dump() << "\ndelta: " << delta->dump()
            << "\npatched: " << patched.dump();
        // A second diff has to find nothing left, which checks Diff and Equal against each other
        // on the patched document.
        ASSERT_FALSE(jdp.Diff(patched, b).has_value()) << "case " << i;
    }
    // Keeps the test from passing on copies that hardly changed: more than 1300 of the 1500 pairs
    // must take the patch path.
    EXPECT_GT(withDelta, 1300);
}

TEST(JsonDiffPatchTest, LargeObjectsKeepMemberOrderWithAddedMembersLast) {
    const JsonDiffPatch jdp;
    Json a = Json::object();
    for (int i = 0; i < 60; ++i) {
        a["k" + std::to_string(i)] = i;
    }
    Json b = Json::object();
    // Built in step with b: surviving members in the order of a, then the new ones.
    Json expected = Json::object();
    for (int i = 0; i < 60; ++i) {
        const std::string key = "k" + std::to_string(i);
        // Drops k3, k10 and so on up to k59, nine members spread over the object.
        if (i % 7 == 3) {
            continue;  // removed
        }
        // Multiples of five change type from number to text; k10 and k45 are already gone, so ten
        // members change and 41 stay as they were.
        b[key] = i % 5 == 0 ? Json("changed") : Json(i);
        expected[key] = b[key];
    }
    for (int i = 0; i < 5; ++i) {
        const std::string key = "new" + std::to_string(i);
        b[key] = Json::array({i});
        expected[key] = b[key];
    }
    const Json patched = jdp.Patch(a, *jdp.Diff(a, b));
    // Compared as text so that a member in the wrong place fails the test.
    EXPECT_EQ(patched.dump(), expected.dump());
}

TEST(JsonDiffPatchTest, LargeArraysBeyondTheMatchBudgetStillPatchExactly) {
    const JsonDiffPatch small({50, 1000});
    Json a = Json::array();
    Json b = Json::array();
    for (int i = 0; i < 3000; ++i) {
        // Values repeat every 143 items here (143 * 7 = 1001, so item 143 is 0 again) and every
        // 997 in b. Equal items therefore occur in many places, and there are many possible ways
        // to match the two arrays.
        a.push_back(i * 7 % 1001);
        b.push_back(i * 13 % 997);
    }
    const auto delta = small.Diff(a, b);
    ASSERT_TRUE(delta.has_value());
    // No literal delta is expected: with limited matching it may be longer than needed, but it
    // still has to give b exactly.
    EXPECT_TRUE(JsonDiffPatch::Equal(small.Patch(a, *delta), b));
}

}  // namespace
