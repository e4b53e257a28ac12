#pragma once

#include <string_view>

namespace game {

// The crop step a farm waits for; the cycle is Sow, Water, Harvest and back to Sow.
enum class FarmWorkingType { Sow = 0, Water = 1, Harvest = 2 };

// The step's name as texts carry it ("Farm-Water", "UITutorialAnimalFarm_Sow").
constexpr std::string_view FarmWorkingTypeName(FarmWorkingType type) {
    switch (type) {
        case FarmWorkingType::Sow:
            return "Sow";
        case FarmWorkingType::Water:
            return "Water";
        case FarmWorkingType::Harvest:
            return "Harvest";
    }
    return "Sow";
}

constexpr bool IsFarmWorkingType(int value) {
    return value >= static_cast<int>(FarmWorkingType::Sow) &&
           value <= static_cast<int>(FarmWorkingType::Harvest);
}

}  // namespace game
