#pragma once

namespace game {

// The candy a tree grows.
enum class CandyTreeType { GummyBear = 0, Oreo = 1, JellyBean = 2, ProteinBar = 3, Cupcake = 4 };

}  // namespace game
