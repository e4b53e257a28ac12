#pragma once

namespace game {

// The three older storage buildings.
enum class BuildingTypes { SweetStorage = 0, EnergyCenter = 1, MeatStorage = 2 };

}  // namespace game
