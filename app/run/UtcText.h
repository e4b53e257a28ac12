#pragma once

#include <optional>
#include <string_view>

#include "engine/core/DateTime.h"

namespace app {

// An ISO 8601 UTC time: "YYYY-MM-DDTHH:MM:SS", an optional fraction of up to seven digits, then "Z" or a
// zero offset ("+00:00", "+0000", "+00"). None for anything else, a date that does not exist included.
std::optional<engine::DateTime> ParseUtcTime(std::string_view text);

}  // namespace app
