#pragma once

#include <cstdint>
#include <string>

#include "backend/remote/RemoteFloat.h"

namespace ZantraGM {

// A server-tunable length of time that paces something, in seconds. Several components read the same
// key, each with its own default and some in whole seconds, so all of them read it through this one rule:
// the server's value is read as a number (so "40.5" is 40.5, not the 0 a whole-number read would give);
// a value that is not a number, or lies below MinSeconds, is logged and the reader's default is used; a
// value above MaxSeconds is MaxSeconds. Readers that count whole seconds take the whole part of the result
// (40.5 -> 40).
class RemoteSeconds : public RemoteFloat {
  public:
    static constexpr float MinSeconds = 1.0f;
    static constexpr float MaxSeconds = 86400.0f;

    RemoteSeconds(std::string remoteKey, float defaultValue);

    float Seconds() const { return Value(); }
    std::int32_t WholeSeconds() const { return ToWholeSeconds(Value()); }

    // The rule itself: `value` in range, else `fallback` (below the range or not a number) or MaxSeconds.
    static float Clamp(float value, float fallback);
    static std::int32_t ToWholeSeconds(float seconds);

  protected:
    void UpdateValue(const ZanRemoteSettingsProvider& provider) override;

  private:
    void ClampHeldValue();
};

}  // namespace ZantraGM
