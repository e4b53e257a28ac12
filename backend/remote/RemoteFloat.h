#pragma once

#include <string>

#include "backend/remote/RemoteVariable.h"

namespace ZantraGM {

// A server-tunable single-precision number. Any JSON number reads as its value; a number sent as text is
// read with a point before the decimals on every device (groups and an exponent allowed). A text that is
// not such a number, or lies beyond the single-precision range, reads as 0.
class RemoteFloat : public RemoteVariable {
  public:
    RemoteFloat(std::string remoteKey, float defaultValue);

    float Value() const { return std::get<float>(HeldValue()); }
    float Default() const { return std::get<float>(HeldDefault()); }
    operator float() const { return Value(); }

    // The shortest text that reads back to the value, with a point before the decimals ("0.5").
    std::string ConvertToString() const override;

  protected:
    void UpdateValue(const ZanRemoteSettingsProvider& provider) override;
};

}  // namespace ZantraGM
