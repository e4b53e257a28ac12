#include "foundation/json/TextPatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/json/DocumentGenerator.h"

namespace {

using foundation::json::TextPatch;
using foundation::json::TextPatchError;

TEST(TextPatchTest, WritesHunksWithFourCharactersOfContextAndRollingPositions) {
    const std::string before = "The quick brown fox jumps over the lazy dog.";
    const std::string after = "That quick brown fox jumped over a lazy dog.";
    const std::string patch = TextPatch::Make(before, after);
    EXPECT_EQ(patch,
              "@@ -1,11 +1,12 @@\n Th\n-e\n+at\n  quick b\n"
              "@@ -22,18 +22,17 @@\n jump\n-s\n+ed\n  over \n-the\n+a\n  laz\n");
    EXPECT_EQ(TextPatch::Apply(before, patch), after);
}

TEST(TextPatchTest, EqualTextsMakeAnEmptyPatchThatChangesNothing) {
    EXPECT_EQ(TextPatch::Make("same text", "same text"), "");
    EXPECT_EQ(TextPatch::Apply("anything", ""), "anything");
}

TEST(TextPatchTest, EncodesLinesAsEncodeUriDoesAndCountsUtf16Units) {
    // Space and the URI marks stay; %, line breaks and non-ASCII are %-encoded UTF-8; the astral
    // character counts two units in the header.
    EXPECT_EQ(TextPatch::Make("", "a b%\n€+#😀"), "@@ -0,0 +1,10 @@\n+a b%25%0A%E2%82%AC+#%F0%9F%98%80\n");
    EXPECT_EQ(TextPatch::Make("x", ""), "@@ -1 +0,0 @@\n-x\n");
    EXPECT_EQ(TextPatch::Utf16Length("a€😀"), 4u);
}

TEST(TextPatchTest, NeverCutsASurrogatePair) {
    // The two emoji share their high surrogate; a diff of UTF-16 units would keep it as context and
    // leave lines that no UTF-8 reader can decode.
    const std::string before = "aaaa😀bbbb";
    const std::string after = "aaaa😁bbbb";
    const std::string patch = TextPatch::Make(before, after);
    EXPECT_EQ(patch, "@@ -1,10 +1,10 @@\n aaaa\n-%F0%9F%98%80\n+%F0%9F%98%81\n bbbb\n");
    EXPECT_EQ(TextPatch::Apply(before, patch), after);

    // Context that would end inside a pair takes the whole pair.
    const std::string emojiContext = "x😀😀😀yz";
    const std::string changed = "xQ😀😀😀yz";
    EXPECT_EQ(TextPatch::Apply(emojiContext, TextPatch::Make(emojiContext, changed)), changed);
    for (const auto& hunk : TextPatch::FromText(TextPatch::Make(emojiContext, changed))) {
        for (const auto& edit : hunk.Edits) {
            EXPECT_NO_THROW(TextPatch::ToUtf8(edit.Text));
        }
    }
}

TEST(TextPatchTest, ReadsHeadersInEveryForm) {
    const auto hunks = TextPatch::FromText("@@ -3 +3,2 @@\n-x\n+yz\n@@ -0,0 +1 @@\n+q\n");
    ASSERT_EQ(hunks.size(), 2u);
    EXPECT_EQ(hunks[0].Start1, 2u);
    EXPECT_EQ(hunks[0].Length1, 1u);
    EXPECT_EQ(hunks[0].Start2, 2u);
    EXPECT_EQ(hunks[0].Length2, 2u);
    EXPECT_EQ(hunks[1].Start1, 0u);
    EXPECT_EQ(hunks[1].Length1, 0u);
    EXPECT_EQ(hunks[1].Start2, 0u);
    EXPECT_EQ(hunks[1].Length2, 1u);
    EXPECT_EQ(TextPatch::ToText(hunks), "@@ -3 +3,2 @@\n-x\n+yz\n@@ -0,0 +1 @@\n+q\n");
}

TEST(TextPatchTest, RejectsMalformedPatchText) {
    const std::vector<std::string> bad = {
        "@@ -1,2 +1,2 @\n x\n",       // header
        "@@ -a,2 +1,2 @@\n x\n",      // header number
        "@@ -0 +1 @@\n x\n",          // position 0 with a length of 1
        "@@ -1 +1 @@\n*x\n",          // line mode
        "@@ -1 +1 @@\n-%G1\n",        // escape
        "@@ -1 +1 @@\n-%E2%82\n",     // truncated UTF-8
        "@@ -1 +1 @@\n-%ED%A0%80\n",  // an encoded surrogate
        "plain text\n",
    };
    for (const auto& patch : bad) {
        EXPECT_THROW(TextPatch::Apply("x", patch), TextPatchError) << patch;
    }
}

TEST(TextPatchTest, AHunkThatFitsNowhereFailsInsteadOfGuessing) {
    const std::string patch = TextPatch::Make("opened 101,102,103 plots", "opened 101,102,103,104 plots");
    EXPECT_THROW(TextPatch::Apply("opened 201,202 plots", patch), TextPatchError);
    EXPECT_THROW(TextPatch::Apply("", patch), TextPatchError);
}

TEST(TextPatchTest, FindsItsContextWhereTheTextHasShifted) {
    const std::string before = "energy 10, coins 20, plots 1,2,3";
    const std::string after = "energy 10, coins 25, plots 1,2,3";
    const std::string patch = TextPatch::Make(before, after);
    EXPECT_EQ(TextPatch::Apply("level 7; " + before, patch), "level 7; " + after);
}

TEST(TextPatchTest, InvalidUtf8InputIsAnError) {
    EXPECT_THROW(TextPatch::Make("ok", "\xC3"), TextPatchError);
    EXPECT_THROW(TextPatch::Make("\xC0\xAF", "ok"), TextPatchError);  // overlong "/"
    EXPECT_THROW(TextPatch::Utf16Length("\xF5\x80\x80\x80"), TextPatchError);
}

TEST(TextPatchTest, ABudgetTooSmallForTheDiffStillGivesAnExactPatch) {
    jsontest::DocumentGenerator gen(7);
    const std::u16string a = TextPatch::ToUtf16(gen.Text(300, 300));
    const std::u16string b = TextPatch::ToUtf16(gen.Text(300, 300));
    const auto hunks = TextPatch::MakeHunks(a, TextPatch::Diff(a, b, 10));
    EXPECT_EQ(TextPatch::ApplyHunks(a, TextPatch::FromText(TextPatch::ToText(hunks))), b);
}

TEST(TextPatchTest, RoundTripsGeneratedTexts) {
    jsontest::DocumentGenerator gen(20240611);
    for (int i = 0; i < 600; ++i) {
        const std::string a = gen.Text(0, i % 3 == 0 ? 600 : 90);
        const std::string b = gen.Chance(15) ? gen.Text(0, 200) : gen.EditText(a);
        const std::string patch = TextPatch::Make(a, b);
        ASSERT_EQ(TextPatch::Apply(a, patch), b) << "case " << i << "\npatch:\n" << patch;
        // The text form reads back to the same hunks.
        ASSERT_EQ(TextPatch::ToText(TextPatch::FromText(patch)), patch);
    }
}

}  // namespace
