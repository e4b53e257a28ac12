#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace content {

// A farm worker's animator controller: the bools "Idle", "Moving" and "Watering" its states follow, and
// the triggers "Reset", "Feeding" and "Harvesting" of its tool motions, which end back in idle.
std::shared_ptr<const engine::AnimatorController> FarmWorkerAnimatorController();

// A pen worker's body: standing and walking on the bools its state machine sets ("Idle", "Moving",
// "Watering", "Harvesting", "Feeding", "Poking": bools here, where the farm worker has triggers).
std::shared_ptr<const engine::AnimatorController> AttackerBodyAnimatorController();
// A pen worker's arms, apart from its body because the tool holder fires triggers of the names the body
// has as bools: while the bucket is out the arms throw food at every swing ("OnFeedingAnimTrigger").
std::shared_ptr<const engine::AnimatorController> AttackerArmsAnimatorController();

// A storage worker's: walking while the bool "Moving" is on, standing otherwise.
std::shared_ptr<const engine::AnimatorController> StorageWorkerAnimatorController();

}  // namespace content
