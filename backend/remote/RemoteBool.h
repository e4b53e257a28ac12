#pragma once

#include <string>

#include "backend/remote/RemoteVariable.h"

namespace ZantraGM {

// A server-tunable switch. The server's value is read from its text form: "true" or "false" in any letter
// case (a JSON true arrives as "True"); anything else, the numbers 1 and 0 among it, reads as false.
class RemoteBool : public RemoteVariable {
  public:
    RemoteBool(std::string remoteKey, bool defaultValue);

    bool Value() const { return std::get<bool>(HeldValue()); }
    bool Default() const { return std::get<bool>(HeldDefault()); }
    operator bool() const { return Value(); }

    // "True" or "False".
    std::string ConvertToString() const override;

  protected:
    void UpdateValue(const ZanRemoteSettingsProvider& provider) override;
};

}  // namespace ZantraGM
