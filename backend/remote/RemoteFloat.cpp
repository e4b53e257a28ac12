/*
 * Holds a float setting that registers itself on construction; a derived class's UpdateValue
 * override is not yet reached from that Register call.
 */
#include "backend/remote/RemoteFloat.h"

#include <utility>

#include "backend/remote/SettingValues.h"
#include "backend/remote/ZanRemoteSettingsProvider.h"

namespace ZantraGM {

RemoteFloat::RemoteFloat(std::string remoteKey, float defaultValue)
    : RemoteVariable(std::move(remoteKey), defaultValue) {
    Register();
}

std::string RemoteFloat::ConvertToString() const {
    return SettingValues::NumberText(Value());
}

void RemoteFloat::UpdateValue(const ZanRemoteSettingsProvider& provider) {
    SetHeldValue(provider.GetFloat(RemoteKey(), 0.0f));
}

}  // namespace ZantraGM
