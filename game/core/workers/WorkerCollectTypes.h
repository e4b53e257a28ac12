#pragma once

namespace game {

// A worker's product. The values are stored with the barns' stock, so they never change.
enum class WorkerCollectTypes : int {
    Pig = 0,
    Cow = 1,
    Sheep = 2,
    Bull = 3,
    Goat = 4,
    Donut = 5,
    Pizza = 6,
    Burger = 7,
    GatoradeCauldron = 8,
    Chicken = 9,
    Strawberry = 10,
};

}  // namespace game
