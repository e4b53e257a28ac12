#pragma once

#include <string>

#include "engine/routine/Routine.h"

namespace game {

// The continuous haptic pulse while the player holds an action (paying for a plot, the walking pad, the
// barbell). The routine runs on the routine scheduler under the caller's key, "hapticRoutine{0}" with
// the caller's hash code.
class HapticController {
  public:
    // Stops the routine under the key, if any, and starts the pulse under it.
    static void StartContinuousHaptic(const std::string& routineKey);
    static void StopContinuousHaptic(const std::string& routineKey);

  private:
    // Soft and Normal pulses in turn, from Soft, until stopped.
    static engine::Routine HapticRoutine();
};

}  // namespace game
