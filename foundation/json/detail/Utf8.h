#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation::json::detail {

// UTF-8 text measured in UTF-16 code units, the unit of text patches. The loops take eight ASCII bytes at
// a time, so that texts of plain ASCII (the player data's lists and numbers) cost little more than a copy.

inline bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes of the sequence that `lead` starts (1 for a byte that starts none).
inline std::size_t SequenceLength(unsigned char lead) {
    return lead < 0xE0 ? (lead < 0xC0 ? 1 : 2) : (lead < 0xF0 ? 3 : 4);
}

// UTF-16 units of the well-formed text; throws TextPatchError for anything that is not well-formed
// (overlong forms, surrogates, values past U+10FFFF, stray or missing continuation bytes).
std::size_t CheckedUnits(std::string_view text);
// The same count for text already known to be well-formed.
std::size_t Units(std::string_view text);

// Decodes the well-formed sequence at `i` and moves past it.
char32_t DecodeAt(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
void AppendUtf16(std::u16string& out, char32_t cp);

// Appends the code points of the text; throws TextPatchError for text that is not well-formed.
void AppendCodePoints(std::u32string& out, std::string_view text);

// Bytes that two texts share at their start, and at their end.
std::size_t CommonPrefixBytes(std::string_view a, std::string_view b);
std::size_t CommonSuffixBytes(std::string_view a, std::string_view b);

// Walks `units` UTF-16 units forward from byte `at` of well-formed text (not past its end). `cut` is set
// when the walk ends inside a character of two units (a surrogate pair); `at` then stays before it.
struct Walk {
    std::size_t At;
    std::size_t Units;
    bool Cut;
};
Walk WalkForward(std::string_view text, std::size_t at, std::size_t units);
// The same backward from byte `at` (a character boundary), not past the start; on a cut `at` stays after
// the pair.
Walk WalkBackward(std::string_view text, std::size_t at, std::size_t units);

}  // namespace foundation::json::detail
