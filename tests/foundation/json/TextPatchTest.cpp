#include "foundation/json/TextPatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/json/DocumentGenerator.h"

namespace {

using foundation::json::TextPatch;
using foundation::json::TextPatchError;

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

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
    // Also where both texts hold the same damage, in the part they share, and in the text a patch meets.
    const std::string damaged = std::string(100, 'a') + "\xE2\x82" + std::string(100, 'b');
    EXPECT_THROW(TextPatch::Make(damaged, damaged + "c"), TextPatchError);
    EXPECT_THROW(TextPatch::Apply(damaged, TextPatch::Make("bbbb", "bbbbc")), TextPatchError);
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

TEST(TextPatchTest, SmallEditsInLongTextsCountTheUnitsOfTheTextAroundThem) {
    // The common start and end are passed over as bytes: their UTF-16 units (two for each astral
    // character, one for each other) still place the hunks, and contexts that end inside a pair read as
    // over UTF-16 text.
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        const char* patch;
    };
    const std::string lists = Repeat("0123456789,", 300);
    std::string listsEdited = lists;
    listsEdited[500] = 'x';
    listsEdited.insert(2800, "zz");
    const Case cases[] = {
        {"after a long start", Repeat("😀é,", 600) + "x" + Repeat("ab", 600),
         Repeat("😀é,", 600) + "y" + Repeat("ab", 600),
         "@@ -2397,9 +2397,9 @@\n %F0%9F%98%80%C3%A9,\n-x\n+y\n abab\n"},
        {"before a long end", "abcx" + Repeat("😀é,", 600), "abcy" + Repeat("😀é,", 600),
         "@@ -1,8 +1,8 @@\n abc\n-x\n+y\n %F0%9F%98%80%C3%A9,\n"},
        {"two hunks in repeating text", lists, listsEdited,
         "@@ -485,33 +485,33 @@\n 0123456789,01234\n-5\n+x\n 6789,0123456789,\n"
         "@@ -2785,32 +2785,34 @@\n 123456789,012345\n+zz\n 6789,0123456789,\n"},
        {"context grown past half a pair", "b😀b😀b😀b😁😀😁😁😀bb", "b😀😁😀b😀b😁😀😁😁😀bb",
         "@@ -1,16 +1,17 @@\n b%F0%9F%98%80\n-b\n+%F0%9F%98%81\n "
         "%F0%9F%98%80b%F0%9F%98%80b%F0%9F%98%81%F0%9F%98%80%F0%9F%98%81\n"},
        {"context grown up to half a pair", "bb😁😁😀bb😁😀😀", "😁b😁😁😀bb😁😀😀",
         "@@ -1,14 +1,15 @@\n-b\n+%F0%9F%98%81\n "
         "b%F0%9F%98%81%F0%9F%98%81%F0%9F%98%80bb%F0%9F%98%81%F0%9F%98%80\n"},
    };
    for (const auto& c : cases) {
        const std::string patch = TextPatch::Make(c.before, c.after);
        EXPECT_EQ(patch, c.patch) << c.name;
        EXPECT_EQ(TextPatch::Apply(c.before, patch), c.after) << c.name;
    }
}

TEST(TextPatchTest, ATextInsideTheOtherNeedsNoSearch) {
    // A price list with a few characters cut off both ends, and back: one equality between two edits,
    // found with a budget that allows no search at all (which would give a deletion of everything and an
    // insertion of everything).
    std::string prices;
    for (int plot = 0; plot < 200; ++plot) {
        prices += std::to_string(4000 + plot) + ":" + std::to_string(150000 + 37 * plot) + "/";
    }
    const std::u16string list = TextPatch::ToUtf16(prices);
    const std::u16string piece = list.substr(5, list.size() - 12);
    using Op = TextPatch::Operation;
    const std::vector<TextPatch::Edit> shrink = {
        {Op::Delete, list.substr(0, 5)}, {Op::Equal, piece}, {Op::Delete, list.substr(list.size() - 7)}};
    EXPECT_EQ(TextPatch::Diff(list, piece, 1), shrink);
    const std::vector<TextPatch::Edit> grow = {
        {Op::Insert, list.substr(0, 5)}, {Op::Equal, piece}, {Op::Insert, list.substr(list.size() - 7)}};
    EXPECT_EQ(TextPatch::Diff(piece, list, 1), grow);
    EXPECT_EQ(TextPatch::ApplyHunks(list, TextPatch::MakeHunks(list, shrink)), piece);
    EXPECT_EQ(TextPatch::ApplyHunks(piece, TextPatch::MakeHunks(piece, grow)), list);
}

TEST(TextPatchTest, AHunkWhosePlaceFallsInsideAPairIsFoundByItsText) {
    // The hunk starts at unit 1; one emoji in front puts that unit between its two halves.
    const std::string before = "abcdefghij";
    const std::string after = "abcdeXghij";
    const std::string patch = TextPatch::Make(before, after);
    ASSERT_EQ(patch.rfind("@@ -2,", 0), 0u) << patch;
    EXPECT_EQ(TextPatch::Apply("😀" + before, patch), "😀" + after);
}

}  // namespace
