#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace foundation::json {

// Malformed patch text, a hunk that does not fit the text, or text that is not valid UTF-8.
class TextPatchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Character-level text diff and patch in the diff-match-patch patch text format:
//
//   @@ -start1,length1 +start2,length2 @@
//    context
//   -deleted
//   +inserted
//
// with each line's text %-encoded as encodeURI does (spaces kept literal) and four characters of context.
// Positions and lengths count UTF-16 code units, as the backend and every other reader of the format do;
// the texts handed in and out are UTF-8. Edits and contexts never split a surrogate pair, so every line
// encodes to valid UTF-8.
class TextPatch {
  public:
    enum class Operation { Delete, Insert, Equal };

    struct Edit {
        Operation Op;
        std::u16string Text;
        bool operator==(const Edit&) const = default;
    };

    // One "@@" block: its edits with their context, and where it sits in the text before and after it.
    struct Hunk {
        std::vector<Edit> Edits;
        std::size_t Start1 = 0;
        std::size_t Start2 = 0;
        std::size_t Length1 = 0;
        std::size_t Length2 = 0;
        bool operator==(const Hunk&) const = default;
    };

    static constexpr std::size_t Margin = 4;
    // Context grows past the margin until it is unique in the text, up to this many characters of pattern.
    static constexpr std::size_t MaxPatternLength = 32;
    // Bounds the diff's work (diagonal steps); past it the remaining region becomes one deletion and one
    // insertion, which is still a correct patch.
    static constexpr std::int64_t DefaultDiffBudget = std::int64_t{1} << 24;

    // The patch text that turns `before` into `after`; empty when they are equal. The work follows the edit,
    // not the texts: their common start and end are passed over byte by byte.
    static std::string Make(std::string_view before, std::string_view after,
                            std::int64_t budget = DefaultDiffBudget);
    // Applies patch text to `text`. Each hunk must find its context and deletions exactly, at its own
    // position (shifted by the hunks before it) or, failing that, at the nearest place they occur; a hunk
    // that fits nowhere throws, so that a patch made against another text never corrupts this one.
    static std::string Apply(std::string_view text, std::string_view patchText);

    // The steps of Make and Apply, for callers that hold UTF-16 text. A lone surrogate in the text handed
    // in is an error, as it is for ToUtf8.
    static std::vector<Edit> Diff(std::u16string_view before, std::u16string_view after,
                                  std::int64_t budget = DefaultDiffBudget);
    static std::vector<Hunk> MakeHunks(std::u16string_view before, const std::vector<Edit>& edits);
    static std::string ToText(const std::vector<Hunk>& hunks);
    static std::vector<Hunk> FromText(std::string_view patchText);
    static std::u16string ApplyHunks(std::u16string text, const std::vector<Hunk>& hunks);

    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    // Length in UTF-16 code units, the unit the format and the text-length rule of deltas count in.
    static std::size_t Utf16Length(std::string_view utf8);
};

}  // namespace foundation::json
