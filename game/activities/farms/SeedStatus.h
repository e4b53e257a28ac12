#pragma once

namespace game {

// Where a planting spot stands: Empty, then sown, then grown, and empty again once harvested.
enum class SeedStatus { Empty = 0, Seed = 1, Plant = 2 };

constexpr bool IsSeedStatus(int value) {
    return value >= static_cast<int>(SeedStatus::Empty) && value <= static_cast<int>(SeedStatus::Plant);
}

}  // namespace game
