#pragma once

namespace game {

// What a food pickup is; the kind decides its calories.
enum class FoodType {
    Apple = 0,
    Burger = 1,
    CupCake = 2,
    Donut = 3,
    GummyBear = 4,
    JellyBean = 5,
    Orao = 6,
    Pizza = 7,
    Tatorade = 8,
    ProteinBar = 9,
    CowMeat = 10,
    PigMeat = 11,
    BullMeat = 12,
    SheepMeat = 13,
    GoatMeat = 14,
    ChickenEgg = 15,
};

}  // namespace game
