#pragma once

#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class InGamePanel;
class MovingCoinAnimator;

// What every food pickup shows when it goes: a puff taken from the pool under the food's parent, at the
// food's position with the given local scale, playing.
void PlayFoodPuff(const engine::Template& puff, engine::Transform* parent, engine::Vector3 position,
                  engine::Vector3 localScale);

// Puts a food's icon (already under the panel) at the food's place on the screen, aims it at the panel's
// calorie icon and, one fixed-step length later, flies it there; its last arrival hands it back to the pool
// (which destroys a copy that did not come from the pool).
void FlyFoodIcon(MovingCoinAnimator& icon, const InGamePanel& panel, engine::Vector3 foodPosition);

}  // namespace game
