#pragma once

namespace game {

// What a farm grows: it picks a crop farm's yield and the regional multiplier that reaches it.
enum class FarmType { Burger = 0, Gatorade = 1, Pizza = 2, Donut = 3, Strawberry = 4 };

}  // namespace game
