/*
 * Starts the chosen exercise's animation state each time the component is enabled, if an animator
 * is present.
 */
#include "game/world/characters/SportspersonBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace game {

void SportspersonBehaviour::OnEnable() {
    if (auto* animator = Object().GetComponent<engine::Animator>()) animator->Play(SportStateName(_sport));
}

}  // namespace game
