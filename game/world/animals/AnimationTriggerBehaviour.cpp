/*
 * Ties the clip's event to its handler by name, so both spellings must match.
 */
#include "game/world/animals/AnimationTriggerBehaviour.h"

namespace game {

void AnimationTriggerBehaviour::Awake() {
    SetMessageHandler("OnEatingAnimTrigger",
                      [this](const engine::AnimationEvent&) { OnEatingAnimTrigger(); });
}

}  // namespace game
