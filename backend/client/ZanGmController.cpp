/*
 * Hands the awake, pause, focus and quality steps on to the base controller unchanged; an override
 * that dropped its base call would lose that step's guards and events.
 */
#include "backend/client/ZanGmController.h"

namespace ZantraGM {

void ZanGmController::OnAwake() {
    ZanGmControllerBase::OnAwake();
}

void ZanGmController::OnApplicationPause(bool pauseStatus) {
    ZanGmControllerBase::OnApplicationPause(pauseStatus);
}

void ZanGmController::OnApplicationFocus(bool hasFocus) {
    ZanGmControllerBase::OnApplicationFocus(hasFocus);
}

void ZanGmController::OnQualitySettingsApplied(int qualitySetting) {
    ZanGmControllerBase::OnQualitySettingsApplied(qualitySetting);
}

}  // namespace ZantraGM
