/*
 * Spins the object by lowering x in its own copy of the angles, read once in Start; y and z keep
 * their starting values.
 */
#include "game/world/feedback/WindPanelBehaviour.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void WindPanelBehaviour::Start() {
    _localRotation = GetTransform().LocalEulerAngles();
}

void WindPanelBehaviour::Update() {
    _localRotation.x -= DegreesPerSecond * engine::Time::DeltaTime();
    GetTransform().SetLocalEulerAngles(_localRotation);
}

}  // namespace game
