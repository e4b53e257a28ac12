#pragma once

#include "game/activities/farms/FarmWorkingType.h"

namespace game {

// Where a planting spot stands: Empty, then sown, then grown, and empty again once harvested.
enum class SeedStatus { Empty = 0, Seed = 1, Plant = 2 };

constexpr bool IsSeedStatus(int value) {
    return value >= static_cast<int>(SeedStatus::Empty) && value <= static_cast<int>(SeedStatus::Plant);
}

// The status a point has while it still needs the step, which is what the step's tool works on.
constexpr SeedStatus StepSource(FarmWorkingType step) {
    switch (step) {
        case FarmWorkingType::Sow:
            return SeedStatus::Empty;
        case FarmWorkingType::Water:
            return SeedStatus::Seed;
        case FarmWorkingType::Harvest:
            return SeedStatus::Plant;
    }
    return SeedStatus::Empty;
}

}  // namespace game
