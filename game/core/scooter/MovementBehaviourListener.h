#pragma once

#include "engine/core/Component.h"

namespace game {

// A marker that scenes may carry; it has no behaviour of its own.
class MovementBehaviourListener : public engine::Behaviour {};

}  // namespace game
