#pragma once

#include "foundation/device/VibrationIntensity.h"
#include "foundation/log/ZanLog.h"

namespace ZantraVibration {

// Haptic feedback and its on/off switch (the preference "zantraVibrationEnabled", 1 = on, on when absent).
class ZanVibrationController {
  public:
    // Read from the preference store on every call.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);

    // Nothing while switched off. Default is the device's plain vibration, with no spacing; Soft, Normal and
    // Hard are haptic feedback of the view (Feedback). None does nothing.
    static void Vibrate(Models::VibrationIntensity vibrationIntensity = Models::VibrationIntensity::Default);

    // One haptic feedback with the Android constant, at most one per 100 ms whatever the intensity: a
    // request sooner than that after the last performed one is dropped. The spacing is measured on the
    // monotonic clock, so a wall clock set back cannot silence haptics.
    static void Feedback(int key);

    static const ZantraLog::ZanLog& Log();
};

}  // namespace ZantraVibration
