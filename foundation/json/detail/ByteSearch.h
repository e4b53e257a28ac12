#pragma once

#include <cstddef>
#include <string_view>

namespace foundation::json::detail {

// The first occurrence of `needle` in `haystack` at or after `from`, or npos; an empty needle is found at
// `from`. Candidates are picked sixteen positions at a time by the needle's first, middle and last byte, so
// that a search through digits and commas does not stop at every digit; long needles go to the C library's
// linear-time search.
std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from = 0);

}  // namespace foundation::json::detail
