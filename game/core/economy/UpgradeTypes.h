#pragma once

namespace game {

// What an upgrade raised.
enum class UpgradeTypes : int {
    Worker1 = 0,
    Worker2 = 1,
    SweetStorage = 2,
    MeatStorage = 3,
    EnergyStorage = 4,
    CalorieStorage = 5,
};

}  // namespace game
