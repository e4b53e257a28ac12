/*
 * Puts a food into a slot, replacing the one held before.
 */
#include "game/world/animals/SpawnPointBehaviour.h"

#include "game/world/animals/FoodBehaviour.h"

namespace game {

void SpawnPointBehaviour::Fill(game::FoodBehaviour* foodBehaviour) {
    _foodBehaviour = foodBehaviour;
}

}  // namespace game
