#pragma once

#include <cstdint>
#include <string>

#include "backend/remote/RemoteVariable.h"

namespace ZantraGM {

// A server-tunable whole number. The server's value is read from its text form: an optional sign and
// decimal digits inside the 32-bit range (a JSON 5.0 arrives as "5"); a fraction, an exponent, a value
// beyond the range or any other text reads as 0.
class RemoteInt : public RemoteVariable {
  public:
    RemoteInt(std::string remoteKey, std::int32_t defaultValue);

    std::int32_t Value() const { return std::get<std::int32_t>(HeldValue()); }
    std::int32_t Default() const { return std::get<std::int32_t>(HeldDefault()); }
    operator std::int32_t() const { return Value(); }

    // Decimal digits, with a minus sign in front of negatives.
    std::string ConvertToString() const override;

  protected:
    void UpdateValue(const ZanRemoteSettingsProvider& provider) override;
};

}  // namespace ZantraGM
