// The bounded parse of JSON texts from outside. Only JsonFormError may come out; what it accepts keeps its
// bounds, holds no NUL byte, and reads back to itself from its own compact text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/json/BoundedJson.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t kMaxBytes = 1 << 16;
constexpr int kMaxDepth = 8;

int Depth(const engine::Json& value) {
    int deepest = 0;
    if (value.is_structured())
        for (const auto& item : value) deepest = std::max(deepest, Depth(item));
    return value.is_structured() ? deepest + 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzsupport::Text(data, size);
    engine::Json value;
    try {
        value = engine::ParseBoundedJson(input, kMaxBytes, kMaxDepth, "fuzz input");
    } catch (const engine::JsonFormError&) {
        return 0;
    }
    fuzzsupport::Require(input.size() <= kMaxBytes, "an accepted text is within the size bound");
    fuzzsupport::Require(input.find('\0') == std::string_view::npos, "an accepted text holds no NUL byte");
    fuzzsupport::Require(Depth(value) <= kMaxDepth, "an accepted text is within the depth bound");
    // Numbers beyond a double's range read as infinities, which JSON cannot write back.
    if (fuzzsupport::AllFinite(value)) {
        const std::string compact = value.dump();
        fuzzsupport::Require(engine::ParseBoundedJson(compact, compact.size(), kMaxDepth, "again") == value,
                             "an accepted value reads back from its compact text");
    }
    return 0;
}
