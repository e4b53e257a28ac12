#pragma once

#include <string>

#include "backend/remote/RemoteVariable.h"

namespace ZantraGM {

// A server-tunable text: the value's text form (a number as its decimal text, true and false as "True"
// and "False"). A nested object or array has no text form and reads as the empty text.
class RemoteString : public RemoteVariable {
  public:
    RemoteString(std::string remoteKey, std::string defaultValue);

    const std::string& Value() const { return std::get<std::string>(HeldValue()); }
    const std::string& Default() const { return std::get<std::string>(HeldDefault()); }

    // The text itself; the base's conversion to text gives it as the plain value.
    std::string ConvertToString() const override { return Value(); }

  protected:
    void UpdateValue(const ZanRemoteSettingsProvider& provider) override;
};

}  // namespace ZantraGM
