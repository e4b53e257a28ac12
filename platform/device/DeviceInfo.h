#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The system-information texts the engine reports about the device.
class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    virtual std::string OperatingSystem() = 0;
    virtual std::string DeviceModel() = 0;

    // The installed implementation, else the default (DefaultDeviceInfo).
    static DeviceInfo& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<DeviceInfo> info);
};

// The default: reads the system (os-release and the kernel for the operating system; the firmware's vendor
// and product names, else the device tree's model, else the processor architecture for the model), unless
// a test has scripted the texts. Counts its readings.
class DefaultDeviceInfo : public DeviceInfo {
  public:
    std::string OperatingSystem() override;
    std::string DeviceModel() override;

    void ScriptOperatingSystem(std::string text) { os_ = std::move(text); }
    void ScriptDeviceModel(std::string text) { model_ = std::move(text); }
    std::size_t ReadCount() const { return reads_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultDeviceInfo& Instance();

  private:
    std::optional<std::string> os_;
    std::optional<std::string> model_;
    std::size_t reads_ = 0;
};

// The system's own texts, as the default reports them.
std::string ReadSystemOperatingSystem();
std::string ReadSystemDeviceModel();

}  // namespace platform
