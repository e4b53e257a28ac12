/*
 * Keeps a duration within range by clamping at each entry: the default before the base sees it,
 * then the held value after construction and after each update. TryUpdateValue raises its event
 * after UpdateValue returns, so listeners see the clamped value.
 */
#include "backend/remote/RemoteSeconds.h"

#include <cmath>
#include <utility>

#include "backend/remote/SettingValues.h"
#include "engine/core/Log.h"

namespace ZantraGM {

RemoteSeconds::RemoteSeconds(std::string remoteKey, float defaultValue)
    : RemoteFloat(std::move(remoteKey), Clamp(defaultValue, MinSeconds)) {
    // The base took a value already held while it was being made, before this class could check it.
    ClampHeldValue();
}

float RemoteSeconds::Clamp(float value, float fallback) {
    if (!std::isfinite(value) && value > 0.0f) return MaxSeconds;
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also
    // takes the fallback; 0.5 does too, while 90000 gives 86400.
    if (!(value >= MinSeconds)) return fallback;
    return value > MaxSeconds ? MaxSeconds : value;
}

std::int32_t RemoteSeconds::ToWholeSeconds(float seconds) {
    return static_cast<std::int32_t>(std::floor(Clamp(seconds, MinSeconds)));
}

void RemoteSeconds::UpdateValue(const ZanRemoteSettingsProvider& provider) {
    RemoteFloat::UpdateValue(provider);
    ClampHeldValue();
}

void RemoteSeconds::ClampHeldValue() {
    const float received = Value();
    // Default() was clamped in the constructor, so the fallback is in range.
    const float clamped = Clamp(received, Default());
    if (clamped == received) return;
    engine::Log::Warning("[RemoteSeconds] \"" + RemoteKey() + "\" = " + SettingValues::NumberText(received) +
                         " is outside " + SettingValues::NumberText(MinSeconds) + " to " +
                         SettingValues::NumberText(MaxSeconds) + " seconds; " +
                         SettingValues::NumberText(clamped) + " is used.");
    SetHeldValue(clamped);
}

}  // namespace ZantraGM
