/*
 * Measures, decodes, encodes and compares UTF-8 text for code that counts positions in UTF-16
 * units. CheckedUnits and AppendCodePoints decode through DecodeChecked and throw on malformed
 * input; Units, DecodeAt and the two walks make no such check, so text has to be known as
 * well-formed before it reaches them. Counting and forward walking skip runs of ASCII with
 * AsciiBlocks, where a byte is one unit, and go by word or character elsewhere. No state is kept
 * between calls: positions travel in the caller's index or in the returned Walk.
 */
#include "foundation/json/detail/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/json/TextPatch.h"

namespace foundation::json::detail {

namespace {

// The top bit of each byte in a word; a byte is ASCII exactly when that bit is clear.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Copying through memcpy lets p have any alignment. The word is in native byte order, which
// matters to the prefix and suffix searches.
std::uint64_t Load(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The bytes at the start of [p, p + n), in whole blocks of 64, that are all ASCII.
std::size_t AsciiBlocks(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    auto load = [&](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)); };
    for (; i + 64 <= n; i += 64) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(load(i), load(i + 16)), _mm_or_si128(load(i + 32), load(i + 48)));
        // The mask gathers the top bits of the 16 merged bytes, so one non-ASCII byte anywhere in
        // the 64 ends the run before this block.
        if (_mm_movemask_epi8(any) != 0) {
            break;
        }
    }
#else
    for (; i + 64 <= n; i += 64) {
        std::uint64_t any = 0;
        for (std::size_t k = 0; k < 64; k += 8) {
            any |= Load(p + i + k);
        }
        if ((any & kHighBits) != 0) {
            break;
        }
    }
#endif
    // A multiple of 64, so ASCII may remain: for n = 100 the result is at most 64 and the caller
    // handles the other 36 bytes.
    return i;
}

// Whether the 64 bytes at `a` and `b` are the same.
bool Same64(const unsigned char* a, const unsigned char* b) {
#if defined(__SSE2__)
    auto eq = [&](std::size_t at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)));
    };
    const __m128i all = _mm_and_si128(_mm_and_si128(eq(0), eq(16)), _mm_and_si128(eq(32), eq(48)));
    // Equal bytes compare to 0xFF, and the ANDs keep that only where all four lanes matched, so 16
    // set bits mean 64 equal bytes.
    return _mm_movemask_epi8(all) == 0xFFFF;
#else
    std::uint64_t diff = 0;
    for (std::size_t k = 0; k < 64; k += 8) {
        diff |= Load(a + k) ^ Load(b + k);
    }
    return diff == 0;
#endif
}

// Decodes one sequence at `i` of text that may be malformed.
char32_t DecodeChecked(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // extra counts the continuation bytes, and min is the smallest value that needs this length.
    // The bytes C0 80 decode to 0, below 0x80, and are refused as overlong.
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // Left here are 0x80 to 0xBF, continuation bytes without a lead, and 0xF8 to 0xFF, which
        // start no sequence.
        throw TextPatchError("text is not valid UTF-8");
    }
    // The last byte needed is at i + extra. This test has to come before the loop, which indexes s
    // without a check.
    if (i + extra >= s.size()) {
        throw TextPatchError("text is not valid UTF-8 (truncated sequence)");
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            throw TextPatchError("text is not valid UTF-8");
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        throw TextPatchError("text is not valid UTF-8");
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::size_t CheckedUnits(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t units = 0;
    while (i < n) {
        const std::size_t ascii = AsciiBlocks(p + i, n - i);
        i += ascii;
        units += ascii;
        // Up to a block's worth one character at a time, then blocks again.
        for (const std::size_t stop = std::min(n, i + 64); i < stop;) {
            if (p[i] < 0x80) {
                ++i;
                ++units;
            } else {
                units += DecodeChecked(text, i) >= 0x10000 ? 2 : 1;
            }
        }
    }
    return units;
}

std::size_t Units(std::string_view text) {
    // Every byte but a continuation byte starts a character; a four-byte lead starts two units.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t units = 0;
    while (i + 8 <= n) {
        const std::size_t ascii = AsciiBlocks(p + i, n - i);
        i += ascii;
        units += ascii;
        for (const std::size_t stop = std::min(n, i + 64); i + 8 <= stop; i += 8) {
            const std::uint64_t w = Load(p + i);
            // The shift brings bit 6 of each byte up to bit 7, so this marks bytes of the form
            // 10xxxxxx. Bits that cross into a neighbouring byte land below its top bit and are
            // masked away.
            const std::uint64_t continuation = w & ~(w << 1) & kHighBits;
            // Bits 7 to 4 all set mark a four-byte lead. F0 9F 98 80 and four ASCII letters give 8
            // - 3 + 1 = 6 units: two for the pair, four for the letters.
            const std::uint64_t fourByteLead = w & (w << 1) & (w << 2) & (w << 3) & kHighBits;
            units += 8 - static_cast<std::size_t>(std::popcount(continuation)) +
                     static_cast<std::size_t>(std::popcount(fourByteLead));
        }
    }
    // A character may be split between the last word and this tail; the count still holds because
    // each byte is judged alone.
    for (; i < n; ++i) {
        units += (IsContinuation(p[i]) ? 0 : 1) + (p[i] >= 0xF0 ? 1 : 0);
    }
    return units;
}

char32_t DecodeAt(std::string_view text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = SequenceLength(c);
    if (length == 1) {
        ++i;
        return c;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4. The loop
    // has no bounds check, so the text must hold the whole sequence.
    char32_t cp = c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    return cp;
}

// Picks the shortest form, as DecodeChecked demands: U+20AC becomes E2 82 AC. cp must be a code
// point other than a surrogate, since nothing here checks it.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The remaining 20 bits go ten to each half: U+1F600 leaves 0xF600, which gives 0xD83D and
        // 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

void AppendCodePoints(std::u32string& out, std::string_view text) {
    // Sized for one code point a byte, then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    // A code point takes at least one byte, so o stays inside the enlarged string, and it stays
    // valid because the string is not resized again until the end.
    char32_t* o = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        if (p[i] < 0x80) {
            *o++ = p[i++];
        } else {
            *o++ = DecodeChecked(text, i);
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

// The shared bytes may end inside a character: C3 A9 and C3 A8 share one byte. A caller that needs
// whole characters has to step back to a boundary.
std::size_t CommonPrefixBytes(std::string_view a, std::string_view b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (i + 64 <= n && Same64(pa + i, pb + i)) {
            i += 64;
        }
        for (; i + 8 <= n; i += 8) {
            if (const std::uint64_t x = Load(pa + i) ^ Load(pb + i); x != 0) {
                // In little-endian order the lowest set bit lies in the first differing byte: x =
                // 0x10000 has 16 trailing zeros, so two bytes are equal.
                return i + static_cast<std::size_t>(std::countr_zero(x)) / 8;
            }
        }
    }
    while (i < n && pa[i] == pb[i]) {
        ++i;
    }
    return i;
}

// Measured independently of the prefix, so the two can overlap: for "aa" and "aaa" both are 2. A
// caller that uses both has to cut the prefix off first or limit the sum.
std::size_t CommonSuffixBytes(std::string_view a, std::string_view b) {
    const auto* ea = reinterpret_cast<const unsigned char*>(a.data()) + a.size();
    const auto* eb = reinterpret_cast<const unsigned char*>(b.data()) + b.size();
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (i + 64 <= n && Same64(ea - i - 64, eb - i - 64)) {
            i += 64;
        }
        for (; i + 8 <= n; i += 8) {
            if (const std::uint64_t x = Load(ea - i - 8) ^ Load(eb - i - 8); x != 0) {
                // The last byte in memory is the highest of the word here, so leading zeros count
                // the equal bytes at the end.
                return i + static_cast<std::size_t>(std::countl_zero(x)) / 8;
            }
        }
    }
    while (i < n && ea[-1 - static_cast<std::ptrdiff_t>(i)] == eb[-1 - static_cast<std::ptrdiff_t>(i)]) {
        ++i;
    }
    return i;
}

Walk WalkForward(std::string_view text, std::size_t at, std::size_t units) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    Walk w{at, 0, false};
    while (w.Units < units && w.At < n) {
        if (units - w.Units >= 64) {
            // ASCII has one unit a byte, so one limit covers both the bytes and the units left.
            const std::size_t ascii = AsciiBlocks(p + w.At, std::min(n - w.At, units - w.Units));
            w.At += ascii;
            w.Units += ascii;
            if (ascii != 0) {
                continue;
            }
        }
        if (units - w.Units >= 8 && n - w.At >= 8 && (Load(p + w.At) & kHighBits) == 0) {
            w.At += 8;
            w.Units += 8;
            continue;
        }
        const std::size_t length = SequenceLength(p[w.At]);
        const std::size_t u = length == 4 ? 2 : 1;
        // With "a" and then a four-byte character, a walk of 2 units stops after the "a" with
        // Units 1 and Cut set.
        if (w.Units + u > units) {
            w.Cut = true;
            break;
        }
        w.At = std::min(n, w.At + length);
        w.Units += u;
    }
    return w;
}

Walk WalkBackward(std::string_view text, std::size_t at, std::size_t units) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    Walk w{at, 0, false};
    while (w.Units < units && w.At > 0) {
        std::size_t start = w.At - 1;
        // Steps back over continuation bytes to the lead, which alone tells whether the character
        // has one unit or two.
        while (start > 0 && IsContinuation(p[start])) {
            --start;
        }
        const std::size_t u = p[start] >= 0xF0 ? 2 : 1;
        if (w.Units + u > units) {
            w.Cut = true;
            break;
        }
        w.At = start;
        w.Units += u;
    }
    return w;
}

}  // namespace foundation::json::detail
