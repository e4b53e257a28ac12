#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The native calls the game makes into the Android side: haptic feedback of the player view, the plain
// device vibration and the secure settings.
class AndroidBridge {
  public:
    virtual ~AndroidBridge() = default;
    // performHapticFeedback on the view that the current activity holds; true when the view performed it.
    virtual bool PerformHapticFeedback(int feedbackConstant) = 0;
    // The device's plain vibration.
    virtual void Vibrate() = 0;
    // Settings.Secure.getString over the current activity's content resolver; empty when the setting is
    // absent.
    virtual std::string GetSecureSetting(const std::string& name) = 0;

    // The installed implementation, else the default (DefaultAndroidBridge).
    static AndroidBridge& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<AndroidBridge> bridge);
};

// Android's haptic-feedback constants that the game uses.
struct HapticFeedbackConstants {
    static constexpr int LongPress = 0;
    static constexpr int VirtualKey = 1;
};

// The desktop stand-in: records every call. The secure setting "android_id" is a device id made for this
// machine and this application (DeriveDeviceId); other settings are empty unless a test scripts them.
class DefaultAndroidBridge : public AndroidBridge {
  public:
    bool PerformHapticFeedback(int feedbackConstant) override;
    void Vibrate() override;
    std::string GetSecureSetting(const std::string& name) override;

    // Scripts a secure setting (the "android_id" among them).
    void SetSecureSetting(const std::string& name, std::string value) { scripted_[name] = std::move(value); }

    const std::vector<int>& HapticFeedbacks() const { return haptics_; }
    std::size_t VibrateCount() const { return vibrations_; }
    const std::vector<std::string>& SecureSettingReads() const { return reads_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultAndroidBridge& Instance();

  private:
    std::vector<int> haptics_;
    std::size_t vibrations_ = 0;
    std::vector<std::string> reads_;
    std::map<std::string, std::string> scripted_;
};

// A device id in the form of Android's, 16 lower-case hex digits, stable for one machine and one
// application and different between applications. It is the head of HMAC-SHA256 keyed with the machine id
// over the application id, so the machine id itself never leaves this function and ids of two
// applications cannot be linked to each other.
std::string DeriveDeviceId(std::string_view machineId, std::string_view applicationId);

// The machine's id (/etc/machine-id, else /var/lib/dbus/machine-id), else its host name; empty when none
// is to be had.
std::string ReadMachineId();

}  // namespace platform
