/*
 * Forwards device questions to the platform layer; the identifier comes from a stored preference
 * first and from a system setting otherwise.
 */
#include "foundation/device/DeviceUtility.h"

#include "engine/prefs/Prefs.h"
#include "platform/android/AndroidBridge.h"
#include "platform/device/DeviceInfo.h"

namespace ZantraUtils {

std::string DeviceUtility::GetDeviceOs() {
    return platform::DeviceInfo::Get().OperatingSystem();
}

std::string DeviceUtility::GetDeviceModel() {
    return platform::DeviceInfo::Get().DeviceModel();
}

std::string DeviceUtility::DeviceUniqueId() {
    std::string stored = engine::Prefs::GetString("gmDeviceId");
    // The fallback is returned without being stored, so this call leaves an empty preference
    // empty.
    return stored.empty() ? GetDeviceUniqueId() : stored;
}

std::string DeviceUtility::GetDeviceUniqueId() {
    return platform::AndroidBridge::Get().GetSecureSetting("android_id");
}

}  // namespace ZantraUtils
