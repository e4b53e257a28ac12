#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzzsupport {

// A property that must hold for every input. A breach aborts, so libFuzzer keeps the input that broke it.
inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at NUL bytes into at most `parts` pieces (the last one keeps any further NULs). Texts that
// the targets take apart this way (JSON, patch text) have no NUL of their own, so the seeds stay readable.
inline std::vector<std::string_view> Pieces(std::string_view input, std::size_t parts) {
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < parts) {
        const std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) break;
        pieces.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    pieces.push_back(input);
    return pieces;
}

// Numbers beyond a double's range read as infinities, which JSON cannot write back: round trips through
// text hold only for values without them.
inline bool AllFinite(const nlohmann::ordered_json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured())
        for (const auto& item : value)
            if (!AllFinite(item)) return false;
    return true;
}

}  // namespace fuzzsupport
