#pragma once

#include <cstdint>

namespace game {

// The four walls of a plot.
enum class ColliderTypes : std::int32_t { West = 0, East = 1, North = 2, South = 3 };

}  // namespace game
