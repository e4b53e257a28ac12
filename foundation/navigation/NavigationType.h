#pragma once

#include <cstdint>

namespace ZantraNavigation {

// Where a waiting popup or overlay goes in its wait list: Stack at the front (out first), Queue at the back.
enum class NavigationType : std::uint8_t {
    Queue = 0,
    Stack = 1,
};

}  // namespace ZantraNavigation
