#pragma once

namespace game {

// The kind of a pen's animals; it also keys the harvest-button art and the regional animal multiplier.
enum class AnimalType : int {
    Pig = 0,
    Cow = 1,
    Buffalo = 2,
    Gazelle = 3,
    Sheep = 4,
    Chicken = 5,
};

}  // namespace game
