/*
 * Puts the stored scooter on the avatar and ends its ride, leaving the way back to the stand to
 * ScooterBehaviour::ResetScooter. ScooterBehaviour::SetUp hands the scooter over through
 * SetScooter; until then mounting and resetting do nothing. The ridden and taken flags live on the
 * scooter, so both classes read and write the same state.
 */
#include "game/world/avatar/PlayerScooterBehaviour.h"

#include "game/core/flow/GameController.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/ScooterBehaviour.h"

namespace game {

void PlayerScooterBehaviour::SetScooter(ScooterBehaviour* scooter) {
    if (!_scooter) _scooter = scooter;
}

game::Player* PlayerScooterBehaviour::Avatar() const {
    return Object().GetComponent<game::Player>();
}

void PlayerScooterBehaviour::PlaceScooter() {
    ScooterBehaviour* scooter = _scooter.Get();
    if (!scooter) return;
    AnimationBehaviour* animations = _animationBehaviour.Get();
    if (animations) animations->ResetFeedingAndHarvesting();
    engine::Transform& t = scooter->GetTransform();
    t.SetParent(&GetTransform());
    if (const engine::Transform* point = _scooterPoint.Get()) {
        t.SetPosition(point->Position());
        t.SetRotation(point->Rotation());
    }
    scooter->IsRiding = true;
    if (animations) animations->ToggleScooter(true);
    scooter->PlayPuffParticle();
    // The collider stays off during the ride; ScooterBehaviour::ResetScooter turns it on again.
    if (engine::Collider* collider = scooter->_collider.Get()) collider->SetEnabled(false);
    scooter->ToggleSteamParticle(true);
    // SetMounted returns true only for a scooter that was not mounted yet. A second call therefore
    // repeats the placing but not the factor; 1.5 twice would give 2.25, which a single return
    // could not undo.
    if (scooter->SetMounted()) ScooterBehaviour::AddSpeedEffect(this, ScooterBehaviour::MountSpeedFactor);
}

void PlayerScooterBehaviour::ResetScooter() {
    ScooterBehaviour* scooter = _scooter.Get();
    if (!scooter) return;
    scooter->IsRiding = false;
    scooter->ResetScooter(true);
    scooter->IsScooterTaken = false;
}

bool PlayerScooterBehaviour::IsPlayerRidingScooter() const {
    const GameController* game = GameController::Instance();
    const ScooterBehaviour* scooter = _scooter.Get();
    return game && game->ScooterEnabled && scooter && scooter->IsRiding;
}

}  // namespace game
