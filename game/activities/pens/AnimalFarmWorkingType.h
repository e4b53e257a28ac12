#pragma once

#include <string_view>

namespace game {

// The job a pen asks of its farmers, and the job a farmer's tool does.
enum class AnimalFarmWorkingType : int {
    None = 99,
    Feeding = 100,
    Harvest = 101,
};

constexpr std::string_view AnimalFarmWorkingTypeName(AnimalFarmWorkingType type) {
    switch (type) {
        case AnimalFarmWorkingType::Feeding:
            return "Feeding";
        case AnimalFarmWorkingType::Harvest:
            return "Harvest";
        case AnimalFarmWorkingType::None:
            break;
    }
    return "None";
}

}  // namespace game
