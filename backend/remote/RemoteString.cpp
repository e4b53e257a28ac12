/*
 * Holds a text setting: the constructor registers it, and UpdateValue stores the provider's text,
 * falling back to the empty text rather than the default.
 */
#include "backend/remote/RemoteString.h"

#include <utility>

#include "backend/remote/ZanRemoteSettingsProvider.h"

namespace ZantraGM {

RemoteString::RemoteString(std::string remoteKey, std::string defaultValue)
    : RemoteVariable(std::move(remoteKey), std::move(defaultValue)) {
    Register();
}

void RemoteString::UpdateValue(const ZanRemoteSettingsProvider& provider) {
    SetHeldValue(provider.GetString(RemoteKey(), ""));
}

}  // namespace ZantraGM
