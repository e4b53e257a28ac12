#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/finish/IShipPath.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CrossfadeBehaviour;
class GridController;
class Player;

// The journey end: the avatar runs aboard the ship, the ship sails off along its path and, behind the
// full-screen fade, the world goes back to its first state while the coins and the player level stay.
// Idle -> running to the boarding point (1.5 s) -> aboard and sailing (1 s, then the fade) -> reset behind
// the fade -> idle, with WasReset true for 5 s.
class FinishController : public engine::Behaviour {
  public:
    // Raised at the end of the world reset; the regions, workers, trees, farms and counters reset their
    // own state on it.
    static engine::Event<>& Reset();
    // True for 5 s of real time after a reset; seeds thrown meanwhile plant nothing.
    static bool WasReset();

    // Starts the journey end; the finish popup's continue button calls it.
    void MovePlayerToShip();
    // The ride; called once the avatar is aboard.
    void MoveShip();

    bool IsShipMoving() const { return _shipMoving; }
    float Duration() const { return _duration; }

    // Scene data.
    engine::Vector3 PlayerShipMovementPosition;
    engine::Vector3 PlayerInShipForwardPosition;
    engine::Ref<engine::SceneObject> Ship;
    // The ship's wake, on during the ride.
    engine::Ref<engine::ParticleSystem> ShipParticle;
    engine::Ref<IShipPath> ShipPath;
    engine::Ref<game::Player> Player;
    engine::Ref<game::GridController> GridController;

    void Start() override;
    void FixedUpdate() override;

  private:
    // The game controller's crossfade, which covers the reset; without one the reset runs uncovered.
    static CrossfadeBehaviour* Crossfade();
    void OnArrivedAtShip();
    void ResetWorld();

    bool _shipMoving = false;
    float _duration = 0.0f;
    engine::Vector3 _shipInitialPos;
    engine::Quaternion _shipInitialRotation = engine::Quaternion::Identity();
};

}  // namespace game
