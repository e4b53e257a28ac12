#include "game/core/scooter/WalkingPadScooterBlocker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/flow/GameController.h"
#include "game/core/scooter/IPlayerScooter.h"

namespace game {

namespace {
// The avatar's scooter component sits on the body that entered or on one of its parents.
IPlayerScooter* FindScooter(engine::SceneObject& object) {
    for (engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (IPlayerScooter* scooter = t->Object().GetComponent<IPlayerScooter>()) return scooter;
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
    IPlayerScooter* scooter = FindScooter(body);
    if (!scooter || !scooter->HasScooter()) return;
    ToggleBlocker(scooter->IsRiding());
}

}  // namespace game
