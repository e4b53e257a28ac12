#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace content {

// A farm worker's animator controller: the bools "Idle", "Moving" and "Watering" its states follow, and
// the triggers "Reset", "Feeding" and "Harvesting" of its tool motions, which end back in idle.
std::shared_ptr<const engine::AnimatorController> FarmWorkerAnimatorController();

}  // namespace content
