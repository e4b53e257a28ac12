#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace game {

// The two animations every building of the plots plays on its model: the drop into place when it appears
// and the squash after an upgrade, both around the model's rest placement.
class BuildingAnimations {
  public:
    // Up to height 5, a squash, back down to the rest position, then a wobble back to the rest scale.
    static engine::Sequence Spawn(engine::Transform& model, engine::Vector3 restPosition,
                                  engine::Vector3 restScale);
    static engine::Sequence Upgrade(engine::Transform& model, engine::Vector3 restScale);
};

}  // namespace game
