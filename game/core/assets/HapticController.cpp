/*
 * Runs an endless vibration routine on the scheduler for each key; the key is the only handle for
 * stopping it, so a start needs a stop with the same key.
 */
#include "game/core/assets/HapticController.h"

#include "foundation/device/ZanVibrationController.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/config/GameConfig.h"

namespace game {

namespace {
using ZantraCoroutine::CoroutineController;
using ZantraVibration::ZanVibrationController;
using ZantraVibration::Models::VibrationIntensity;
}  // namespace

void HapticController::StartContinuousHaptic(const std::string& routineKey) {
    // Stopping the old routine first keeps a repeated start from leaving two loops under one key;
    // the pulse begins again from Soft.
    if (CoroutineController::IsCoroutineRunning(routineKey)) CoroutineController::StopCoroutine(routineKey);
    CoroutineController::StartCoroutine(HapticRoutine(), routineKey, false);
}

void HapticController::StopContinuousHaptic(const std::string& routineKey) {
    if (CoroutineController::IsCoroutineRunning(routineKey)) CoroutineController::StopCoroutine(routineKey);
}

engine::Routine HapticController::HapticRoutine() {
    bool soft = true;
    while (true) {
        ZanVibrationController::Vibrate(soft ? VibrationIntensity::Soft : VibrationIntensity::Normal);
        soft = !soft;
        // The wait hands control back to the scheduler; without it the loop would never return.
        co_await engine::WaitForSeconds(GameConfig::ContinuousHapticInterval);
    }
}

}  // namespace game
