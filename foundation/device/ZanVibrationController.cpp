/*
 * Checks a stored preference, then routes a vibration request by intensity: the default goes
 * straight to the bridge, while the others are looked up as Android constants and pass through
 * Feedback. Feedback remembers when it last performed one and drops requests that follow too
 * closely. Calling Feedback directly bypasses the preference, which is tested in Vibrate.
 */
#include "foundation/device/ZanVibrationController.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "platform/android/AndroidBridge.h"

namespace ZantraVibration {
namespace {
using Models::VibrationIntensity;

constexpr const char* kEnabledKey = "zantraVibrationEnabled";
// A tick is 100 ns, so this is 1,000,000 ticks.
constexpr std::int64_t kSpacingTicks = 100 * engine::TimeSpan::TicksPerMillisecond;

struct VibrationState {
    // Soft and Normal map to the same constant and so request the same effect. An intensity
    // without an entry is ignored by Vibrate.
    std::map<VibrationIntensity, int> androidFeedbackKey = {
        {VibrationIntensity::Soft, platform::HapticFeedbackConstants::LongPress},
        {VibrationIntensity::Normal, platform::HapticFeedbackConstants::LongPress},
        {VibrationIntensity::Hard, platform::HapticFeedbackConstants::VirtualKey},
    };
    // Monotonic time of the last performed feedback, in 100 ns ticks; none before the first.
    std::optional<std::int64_t> lastVibrateTicks;
    ZantraLog::ZanLog log{"ZanVibrationController", ZantraLog::DebugLevels::Info};
};

VibrationState& State() {
    static engine::ProcessLocal<VibrationState> state;
    return *state;
}

// Whole ticks, so that two requests exactly 100 ms apart are not split by a rounding error.
std::int64_t MonotonicTicks() {
    return std::llround(engine::Time::GetClock().RealSeconds() * engine::TimeSpan::TicksPerSecond);
}
}  // namespace

bool ZanVibrationController::VibrationEnabled() {
    // Any stored value other than 1 reads as off.
    return engine::Prefs::GetInt(kEnabledKey, 1) == 1;
}

void ZanVibrationController::SetVibrationEnabled(bool enabled) {
    engine::Prefs::SetInt(kEnabledKey, enabled ? 1 : 0);
}

void ZanVibrationController::Vibrate(VibrationIntensity vibrationIntensity) {
    if (!VibrationEnabled()) return;
    if (vibrationIntensity == VibrationIntensity::Default) {
        platform::AndroidBridge::Get().Vibrate();
        return;
    }
    const auto& keys = State().androidFeedbackKey;
    if (auto it = keys.find(vibrationIntensity); it != keys.end()) Feedback(it->second);
}

void ZanVibrationController::Feedback(int key) {
    auto& s = State();
    const std::int64_t now = MonotonicTicks();
    if (s.lastVibrateTicks && now - *s.lastVibrateTicks < kSpacingTicks) return;
    // Dropped requests do not move this time, so a steady stream of them still lets one through
    // after each 100 ms gap.
    s.lastVibrateTicks = now;
    (void)platform::AndroidBridge::Get().PerformHapticFeedback(key);
}

const ZantraLog::ZanLog& ZanVibrationController::Log() {
    return State().log;
}

}  // namespace ZantraVibration
