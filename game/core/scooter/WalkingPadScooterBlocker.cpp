/*
 * Raises or lowers the pad's blocker to match the avatar's riding state, which Check reads anew on
 * each trigger enter and stay. When a step of the lookup fails, the blocker keeps its last state.
 */
#include "game/core/scooter/WalkingPadScooterBlocker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/flow/GameController.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"

namespace game {

namespace {
// The avatar's scooter component sits on the body that entered or on one of its parents.
PlayerScooterBehaviour* FindScooter(engine::SceneObject& object) {
    // The climb starts at the body itself, so the nearest component wins.
    for (engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* scooter = t->Object().GetComponent<PlayerScooterBehaviour>()) return scooter;
    return nullptr;
}
}  // namespace

void WalkingPadScooterBlocker::ToggleBlocker(bool active) {
    if (engine::SceneObject* blocker = ScooterBlocker.Get()) blocker->SetActive(active);
}

void WalkingPadScooterBlocker::Check(engine::Collider& other) {
    engine::SceneObject& body = other.Object();
    if (!body.CompareTag("Player")) return;
    GameController* game = GameController::Instance();
    if (!game || !game->ScooterEnabled) return;
    PlayerScooterBehaviour* side = FindScooter(body);
    ScooterBehaviour* scooter = side ? side->Scooter() : nullptr;
    if (!scooter) return;
    // Passing the state straight through covers both directions: true raises the blocker, false
    // lowers it.
    ToggleBlocker(scooter->IsRiding);
}

}  // namespace game
