#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class FoodBehaviour;

// One slot of a candy tree: holds at most one food.
class SpawnPointBehaviour : public engine::Behaviour {
  public:
    // A food sits in the slot and has not been destroyed.
    bool HasASpawn() const { return static_cast<bool>(_foodBehaviour); }
    game::FoodBehaviour* FoodBehaviour() const { return _foodBehaviour.Get(); }
    void Fill(game::FoodBehaviour* foodBehaviour);
    void Empty() { _foodBehaviour.Reset(); }

  private:
    engine::Ref<game::FoodBehaviour> _foodBehaviour;
};

}  // namespace game
