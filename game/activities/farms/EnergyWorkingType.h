#pragma once

#include <string_view>

namespace game {

// The energy-drink farm's stage as a farmer sees it.
enum class EnergyWorkingType { None = 0, Powder = 1, Water = 2, Shake = 3, Collect = 4 };

// The enum's own names, which the rewarded reasons carry.
constexpr std::string_view EnergyWorkingTypeName(EnergyWorkingType type) {
    switch (type) {
        case EnergyWorkingType::None:
            return "None";
        case EnergyWorkingType::Powder:
            return "Powder";
        case EnergyWorkingType::Water:
            return "Water";
        case EnergyWorkingType::Shake:
            return "Shake";
        case EnergyWorkingType::Collect:
            return "Collect";
    }
    return "None";
}

}  // namespace game
