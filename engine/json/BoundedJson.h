#pragma once

#include <cstddef>
#include <string_view>

#include "engine/json/JsonUtility.h"

namespace engine {

// Parses a JSON text that came from outside (a server answer, a stored preference text) with its size and
// nesting bounded before anything is built from it. A text longer than maxBytes, containers nested deeper
// than maxDepth, or a text that is not JSON (a NUL byte anywhere included) throw JsonFormError naming
// `what`.
Json ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth, std::string_view what);

}  // namespace engine
