/*
 * Clears the routine slots and looks up the scene's player once, when the component awakes.
 */
#include "game/world/avatar/SpecialEffectsController.h"

#include "engine/core/SceneObject.h"
#include "game/world/avatar/Player.h"

namespace game {

void SpecialEffectsController::Awake() {
    _routines = {};
    _player = engine::SceneObject::FindObjectOfType<Player>();
}

}  // namespace game
