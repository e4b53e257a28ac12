#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

// Holds the scene point where picked food gathers; it has no behaviour of its own.
class FoodPickController : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> PickerTransform;
};

}  // namespace game
