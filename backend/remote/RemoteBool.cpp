/*
 * Connects a bool setting to the provider: the constructor registers it, and UpdateValue stores
 * the provider's reading, with false as the fallback, not the variable's default.
 */
#include "backend/remote/RemoteBool.h"

#include <utility>

#include "backend/remote/ZanRemoteSettingsProvider.h"

namespace ZantraGM {

RemoteBool::RemoteBool(std::string remoteKey, bool defaultValue)
    : RemoteVariable(std::move(remoteKey), defaultValue) {
    Register();
}

std::string RemoteBool::ConvertToString() const {
    return Value() ? "True" : "False";
}

void RemoteBool::UpdateValue(const ZanRemoteSettingsProvider& provider) {
    SetHeldValue(provider.GetBool(RemoteKey(), false));
}

}  // namespace ZantraGM
