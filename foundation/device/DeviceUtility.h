#pragma once

#include <string>

namespace ZantraUtils {

// Device facts and the device identifier.
struct DeviceUtility {
    static std::string GetDeviceOs();
    static std::string GetDeviceModel();
    // The preference "gmDeviceId" when it holds a text, else GetDeviceUniqueId(). Read afresh each time.
    static std::string DeviceUniqueId();
    // The secure setting "android_id", through the native-call bridge.
    static std::string GetDeviceUniqueId();
};

}  // namespace ZantraUtils
