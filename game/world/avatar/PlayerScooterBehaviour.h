#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class AnimationBehaviour;
class Player;
class ScooterBehaviour;

// The avatar's side of the scooter: it holds the scooter it was given, mounts it and puts it back.
class PlayerScooterBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::Transform> _scooterPoint;
    engine::Ref<AnimationBehaviour> _animationBehaviour;

    // Keeps the first scooter given.
    void SetScooter(ScooterBehaviour* scooter);
    ScooterBehaviour* Scooter() const { return _scooter.Get(); }

    // Mounts the stored scooter: it rides at the scooter point and the avatar gets faster.
    void PlaceScooter();
    // Ends a ride for good: the scooter goes back to its stand and is no longer taken.
    void ResetScooter();
    // The game's scooter switch is on and the stored scooter is being ridden.
    bool IsPlayerRidingScooter() const;

    // The avatar this side belongs to: the Player on its object.
    game::Player* Avatar() const;

  private:
    engine::Ref<ScooterBehaviour> _scooter;
};

}  // namespace game
