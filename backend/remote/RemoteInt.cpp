/*
 * Holds a whole-number setting. Register comes last, in the constructor body, because it may call
 * UpdateValue, which the base cannot dispatch while it is being constructed.
 */
#include "backend/remote/RemoteInt.h"

#include <utility>

#include "backend/remote/ZanRemoteSettingsProvider.h"

namespace ZantraGM {

RemoteInt::RemoteInt(std::string remoteKey, std::int32_t defaultValue)
    : RemoteVariable(std::move(remoteKey), defaultValue) {
    Register();
}

std::string RemoteInt::ConvertToString() const {
    return std::to_string(Value());
}

void RemoteInt::UpdateValue(const ZanRemoteSettingsProvider& provider) {
    SetHeldValue(provider.GetInt(RemoteKey(), 0));
}

}  // namespace ZantraGM
