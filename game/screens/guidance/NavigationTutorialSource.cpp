/*
 * Reads a marker's position from its transform on each call.
 */
#include "game/screens/guidance/NavigationTutorialSource.h"

#include "engine/core/Transform.h"

namespace game {

engine::Vector3 NavigationTutorialSource::GetSourcePosition() const {
    return GetTransform().Position();
}

}  // namespace game
