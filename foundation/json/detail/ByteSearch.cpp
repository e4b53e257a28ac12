/*
 * Finds the first occurrence of a byte string by testing three bytes of the needle at many starts
 * at once and comparing in full just where all three agree. FindBytes settles impossible, empty,
 * one-byte and long needles first, then moves one cursor through up to three loops: 32 starts at a
 * time where the processor has AVX2, then 16, then one. Each loop begins where the one before it
 * stopped, and starts are tried in rising order, so the first hit is the answer.
 */
#include "foundation/json/detail/ByteSearch.h"

#include <string.h>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TONDERA_SEARCH_AVX2 1
#endif

namespace foundation::json::detail {

namespace {

// Past this length a candidate's comparison may cost more than the filter saves on repetitive text.
constexpr std::size_t kFilteredNeedleLimit = 64;

// Offsets count from the start of the haystack, not from the position where the search began.
std::size_t Found(const char* hit, const char* h) {
    return hit == nullptr ? std::string_view::npos : static_cast<std::size_t>(hit - h);
}

#if defined(TONDERA_SEARCH_AVX2)
// The filter 32 positions at a time, on processors that have the instructions for it. Moves `i` past the
// positions it has ruled out; npos when none of them matched.
__attribute__((target("avx2"))) std::size_t FilterWide(const char* h, std::size_t& i, std::size_t end,
                                                       std::string_view needle, std::size_t mid) {
    const std::size_t m = needle.size();
    const __m256i firsts = _mm256_set1_epi8(needle[0]);
    const __m256i mids = _mm256_set1_epi8(needle[mid]);
    const __m256i lasts = _mm256_set1_epi8(needle[m - 1]);
    // The bound counts starts, yet it also keeps the loads inside the haystack: the furthest byte
    // read is i + 31 + m - 1. With n = 100 and m = 5, end is 96, so the block at i = 64 still runs
    // and its last load covers bytes 68 to 99.
    for (; i + 32 <= end; i += 32) {
        // No helper lambda: it would not take the function's instruction set.
        const __m256i heads = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i));
        const __m256i middles = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + mid));
        const __m256i tails = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + m - 1));
        const __m256i hits = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(heads, firsts), _mm256_cmpeq_epi8(middles, mids)),
            _mm256_cmpeq_epi8(tails, lasts));
        // Bit k stands for start i + k, and taking the lowest bit first returns the earliest
        // match. The mask is unsigned because a match at k = 31 sets the sign bit of the int.
        for (auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits)); mask != 0;
             mask &= mask - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(mask));
            if (std::memcmp(h + i + k + 1, needle.data() + 1, m - 1) == 0) {
                return i + k;
            }
        }
    }
    return std::string_view::npos;
}

// Must hold before FilterWide is called: that function uses AVX2 instructions whatever the rest of
// the build targets. The processor is asked once.
bool HasWideFilter() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

}  // namespace

std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    const std::size_t n = haystack.size();
    const std::size_t m = needle.size();
    // Testing from > n first keeps n - from from wrapping.
    if (from > n || n - from < m) {
        return std::string_view::npos;
    }
    if (m == 0) {
        return from;
    }
    const char* h = haystack.data();
    if (m == 1) {
        return Found(static_cast<const char*>(std::memchr(h + from, needle[0], n - from)), h);
    }
    if (m > kFilteredNeedleLimit) {
        return Found(static_cast<const char*>(memmem(h + from, n - from, needle.data(), m)), h);
    }
    // A candidate start must match the needle's first, middle and last byte.
    const std::size_t mid = m / 2;
    const char* rest = needle.data() + 1;
    // The first byte has already matched by the time the rest is compared.
    const std::size_t restLength = m - 1;
    // Candidate starts are [from, end).
    const std::size_t end = n - m + 1;
    std::size_t i = from;
#if defined(TONDERA_SEARCH_AVX2)
    if (HasWideFilter()) {
        if (const std::size_t hit = FilterWide(h, i, end, needle, mid); hit != std::string_view::npos) {
            return hit;
        }
    }
#endif
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(needle[0]);
    const __m128i mids = _mm_set1_epi8(needle[mid]);
    const __m128i lasts = _mm_set1_epi8(needle[m - 1]);
    for (; i + 16 <= end; i += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(h + i);
        const __m128i hits = _mm_and_si128(
            _mm_and_si128(
                _mm_cmpeq_epi8(_mm_loadu_si128(at), firsts),
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + mid)), mids)),
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1)), lasts));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(mask));
            if (std::memcmp(h + i + k + 1, rest, restLength) == 0) {
                return i + k;
            }
        }
    }
#endif
    // Takes the starts too few to fill a block, or all of them in a build without SSE2.
    for (; i < end; ++i) {
        if (h[i] == needle[0] && h[i + mid] == needle[mid] && h[i + m - 1] == needle[m - 1] &&
            std::memcmp(h + i + 1, rest, restLength) == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace foundation::json::detail
