#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the crash-reporting family's dependency check found on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// The member's name ("Available", "UnavailableMissing").
std::string_view DependencyStatusName(DependencyStatus status);

// The family's application handle, which its services hang off.
struct CrashReportingAppHandle {
    std::string Name;
};

// The crash-reporting family's entry point: checks (and where it can, fixes) what its services need on the
// device, and hands out the default application once they are there. The check answers on the main thread.
class CrashReportingApp {
  public:
    virtual ~CrashReportingApp() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onChecked) = 0;
    virtual std::shared_ptr<CrashReportingAppHandle> DefaultInstance() = 0;

    // The installed implementation, else the default (DefaultCrashReportingApp).
    static CrashReportingApp& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<CrashReportingApp> app);
};

// The stand-in: the check answers Available at the start of the next frame unless scripted otherwise or held.
class DefaultCrashReportingApp : public CrashReportingApp {
  public:
    DefaultCrashReportingApp();
    DefaultCrashReportingApp(const DefaultCrashReportingApp&) = delete;
    DefaultCrashReportingApp& operator=(const DefaultCrashReportingApp&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onChecked) override;
    std::shared_ptr<CrashReportingAppHandle> DefaultInstance() override;

    void ScriptStatus(DependencyStatus status) { status_ = status; }
    // Later checks stay open until CompletePending (true), or answer at the next frame (false).
    void HoldChecks(bool hold) { hold_ = hold; }
    std::size_t CompletePending();

    std::size_t CheckCount() const { return checks_; }

    static DefaultCrashReportingApp& Instance();

  private:
    std::shared_ptr<bool> alive_;
    DependencyStatus status_ = DependencyStatus::Available;
    bool hold_ = false;
    std::size_t checks_ = 0;
    std::vector<std::function<void()>> pending_;
    std::shared_ptr<CrashReportingAppHandle> app_;
};

}  // namespace platform
