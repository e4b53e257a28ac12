#pragma once

#include "backend/client/ZanGmControllerBase.h"

namespace ZantraGM {

// The backend controller placed in the boot scene. Each override only calls the base, so that a game
// can hook into the controller's steps here.
class ZanGmController : public ZanGmControllerBase {
  public:
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool hasFocus) override;

  protected:
    void OnAwake() override;
    void OnQualitySettingsApplied(int qualitySetting) override;
};

}  // namespace ZantraGM
