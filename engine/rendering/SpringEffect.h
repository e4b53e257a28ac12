#pragma once

#include "engine/core/Component.h"

namespace engine {

// The springy wobble of a model as it moves. Only its switch matters here: nothing is drawn.
class SpringEffect : public Behaviour {};

}  // namespace engine
