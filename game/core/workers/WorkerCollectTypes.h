#pragma once

#include <string>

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

// The member's name, which the barns' stored keys carry; a value outside the list gives its number.
inline std::string WorkerCollectTypeName(WorkerCollectTypes type) {
    static const char* const names[] = {
        "Pig",     "Cow",       "Sheep", "Bull", "Goat", "Donut", "Pizza", "Burger", "GatoradeCauldron",
        "Chicken", "Strawberry"};
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(sizeof(names) / sizeof(names[0]))) return std::to_string(i);
    return names[i];
}

}  // namespace game
