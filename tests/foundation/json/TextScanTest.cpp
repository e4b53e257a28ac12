// The byte loops under the text patch, which take their input in blocks (of 8, 16, 32 or 64 bytes) and
// finish byte by byte: each is checked against a plain byte-at-a-time answer over lengths and offsets on
// both sides of every block size.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/TextPatch.h"
#include "foundation/json/detail/ByteSearch.h"
#include "foundation/json/detail/Utf8.h"

namespace {

using foundation::json::TextPatch;
using foundation::json::TextPatchError;
namespace detail = foundation::json::detail;

// Mostly ASCII, with a run of other characters now and then, so that blocks are sometimes all ASCII
// and sometimes not.
std::string MixedText(std::mt19937& rng, std::size_t characters) {
    // The four characters take 2, 3, 4 and 2 bytes in UTF-8 but 1, 1, 2 and 1 units in UTF-16, so
    // byte, character and unit counts drift apart; the emoji is the one that needs a surrogate
    // pair.
    static const std::vector<std::string> others = {"é", "€", "😀", "ш"};
    std::string out;
    for (std::size_t i = 0; i < characters; ++i) {
        out += rng() % 23 == 0 ? others[rng() % others.size()]
                               : std::string(1, static_cast<char>('a' + rng() % 3));
    }
    return out;
}

// ToUtf16 builds the whole converted string, and its size is the reference for both counters. Here
// n counts characters, so the byte length can be larger than n.
TEST(TextScanTest, UnitCountsAgreeWithTheUtf16Form) {
    std::mt19937 rng(11);
    for (std::size_t n = 0; n < 300; ++n) {
        const std::string text = MixedText(rng, n);
        const std::size_t units = TextPatch::ToUtf16(text).size();
        ASSERT_EQ(detail::CheckedUnits(text), units) << text;
        ASSERT_EQ(detail::Units(text), units) << text;
    }
}

TEST(TextScanTest, DamageAnywhereIsFoundEvenAfterLongAsciiRuns) {
    // In order: a continuation byte with no lead, a lead byte with no continuation, a three-byte
    // form cut short, an encoded surrogate (U+D800) and a five-byte form. UTF-8 permits none of
    // them.
    for (const std::string damage : {"\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"}) {
        for (const std::size_t at : {0, 1, 31, 32, 63, 64, 65, 127, 128, 200}) {
            // The 70 trailing letters leave room for a full 64-byte block after the damage, and a
            // sequence cut short is broken by an ordinary letter instead of by the end of the
            // text.
            const std::string text = std::string(at, 'a') + damage + std::string(70, 'b');
            EXPECT_THROW(detail::CheckedUnits(text), TextPatchError) << at;
        }
    }
}

TEST(TextScanTest, CommonEndsAgreeWithAByteByByteComparison) {
    std::mt19937 rng(12);
    for (int round = 0; round < 400; ++round) {
        const std::string base = MixedText(rng, rng() % 260);
        std::string other = base;
        // Flipping the lowest bit of one byte gives a single difference at a random place; rounds
        // that skip it keep the common part equal, so the scan has to stop at the end of a text.
        if (!other.empty() && rng() % 5 != 0) {
            other[rng() % other.size()] ^= 0x01;
        }
        if (rng() % 3 == 0) {
            other += MixedText(rng, rng() % 5);
        }
        std::size_t prefix = 0;
        while (prefix < base.size() && prefix < other.size() && base[prefix] == other[prefix]) {
            ++prefix;
        }
        // The suffix is counted without regard to the prefix, so the two may overlap: for "aa" and
        // "aaa" both answers are 2.
        std::size_t suffix = 0;
        while (suffix < base.size() && suffix < other.size() &&
               base[base.size() - 1 - suffix] == other[other.size() - 1 - suffix]) {
            ++suffix;
        }
        ASSERT_EQ(detail::CommonPrefixBytes(base, other), prefix);
        ASSERT_EQ(detail::CommonSuffixBytes(base, other), suffix);
    }
}

TEST(TextScanTest, WalksStopAtTheUnitAskedForOrBeforeAPairItWouldCut) {
    std::mt19937 rng(13);
    for (int round = 0; round < 200; ++round) {
        const std::string text = MixedText(rng, 40 + rng() % 200);
        const std::u16string units = TextPatch::ToUtf16(text);
        // The request can exceed the text by up to two units; the walk then has to stop at the
        // end.
        const std::size_t want = rng() % (units.size() + 3);
        const detail::Walk forward = detail::WalkForward(text, 0, want);
        const std::size_t reached = std::min(want, units.size());
        // A target falls inside a pair when the unit at it is a low surrogate. For "a😀" (0061 D83D
        // DE00) and want 2, units[2] is DE00, so the walk reports Cut and 1 unit.
        const bool cut =
            reached > 0 && reached < units.size() && units[reached] >= 0xDC00 && units[reached] <= 0xDFFF;
        ASSERT_EQ(forward.Cut, cut) << want;
        ASSERT_EQ(forward.Units, cut ? reached - 1 : reached);
        ASSERT_EQ(TextPatch::ToUtf16(std::string_view(text).substr(0, forward.At)).size(), forward.Units);

        const detail::Walk back = detail::WalkBackward(text, text.size(), want);
        const std::size_t from = units.size() - std::min(want, units.size());
        const bool backCut =
            from > 0 && from < units.size() && units[from] >= 0xDC00 && units[from] <= 0xDFFF;
        ASSERT_EQ(back.Cut, backCut) << want;
        // Walking back 1 unit over the same "a😀" gives from = 2, again a low surrogate, so half an
        // emoji is not taken and Units is 3 - 2 - 1 = 0.
        ASSERT_EQ(back.Units, backCut ? units.size() - from - 1 : units.size() - from);
        ASSERT_EQ(TextPatch::ToUtf16(std::string_view(text).substr(back.At)).size(), back.Units);
    }
}

TEST(TextScanTest, FindBytesAgreesWithStringFind) {
    // A small alphabet, so that the candidate filter passes often and the comparisons decide.
    std::mt19937 rng(14);
    for (int round = 0; round < 3000; ++round) {
        std::string haystack(rng() % 300, ' ');
        for (char& c : haystack) {
            c = static_cast<char>('0' + rng() % 3);
        }
        std::string needle;
        const std::size_t length =
            std::vector<std::size_t>{1, 2, 3, 15, 16, 17, 31, 32, 33, 64, 65, 90}[rng() % 12];
        // A needle copied from the haystack does occur in it, though perhaps only before `from`,
        // in which case both searches may still miss it.
        if (haystack.size() >= length && rng() % 4 != 0) {
            needle = haystack.substr(rng() % (haystack.size() - length + 1), length);
        } else {
            needle = std::string(length, '0');
            needle[rng() % length] = '7';  // found nowhere
        }
        const std::size_t from = rng() % (haystack.size() + 2);
        ASSERT_EQ(detail::FindBytes(haystack, needle, from), std::string_view(haystack).find(needle, from))
            << "needle " << needle << " from " << from << " in " << haystack;
    }
    // An empty needle matches at the very end of the text (3 of 3) but not beyond it.
    EXPECT_EQ(detail::FindBytes("abc", "", 3), 3u);
    EXPECT_EQ(detail::FindBytes("abc", "", 4), std::string_view::npos);
}

}  // namespace
