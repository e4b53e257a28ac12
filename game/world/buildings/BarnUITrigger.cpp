/*
 * Switches the canvas on and off as colliders on the Player layer enter and leave; it starts
 * hidden, and colliders on other layers change nothing.
 */
#include "game/world/buildings/BarnUITrigger.h"

#include "engine/core/Layers.h"

namespace game {

void BarnUITrigger::Start() {
    if (engine::SceneObject* canvas = _canvas.Get()) canvas->SetActive(false);
}

void BarnUITrigger::OnTriggerEnter(engine::Collider& other) {
    Show(other, true);
}

void BarnUITrigger::OnTriggerExit(engine::Collider& other) {
    Show(other, false);
}

void BarnUITrigger::Show(const engine::Collider& other, bool shown) {
    if (other.Object().Layer() != engine::Layers::NameToLayer("Player")) return;
    if (engine::SceneObject* canvas = _canvas.Get()) canvas->SetActive(shown);
}

}  // namespace game
