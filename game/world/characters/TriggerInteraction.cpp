/*
 * Filters trigger contacts down to the player's layer and turns them into SetEntered followed by
 * Interact. That order matters, since the zones decide by the entered flag.
 */
#include "game/world/characters/TriggerInteraction.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/flow/GameController.h"

namespace game {

void TriggerInteraction::OnTriggerEnter(engine::Collider& other) {
    Notice(other, true);
}

void TriggerInteraction::OnTriggerExit(engine::Collider& other) {
    Notice(other, false);
}

void TriggerInteraction::Notice(engine::Collider& other, bool entered) {
    if (engine::Layers::LayerToName(other.Object().Layer()) != "Player") return;
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Ref<TriggerInteraction> self(this);
    // The entered value is captured with the callback, so an entry and an exit noticed before
    // initialisation each keep their own value.
    game->DoAfterInitialized([self, entered] {
        TriggerInteraction* zone = self.Get();
        if (!zone) return;
        zone->SetEntered(entered);
        zone->Interact();
    });
}

}  // namespace game
