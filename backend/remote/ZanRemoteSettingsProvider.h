#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// Holds the server's settings object and answers typed questions about it; every remote variable reads
// through it. Each receipt of settings (or the decision that none will come for now) raises
// RemoteSettingsReceived at once and Initialized one fixed-step length of scaled time later.
class ZanRemoteSettingsProvider : public std::enable_shared_from_this<ZanRemoteSettingsProvider> {
  public:
    using Notification = engine::Event<bool>;

    virtual ~ZanRemoteSettingsProvider() = default;
    ZanRemoteSettingsProvider(const ZanRemoteSettingsProvider&) = delete;
    ZanRemoteSettingsProvider& operator=(const ZanRemoteSettingsProvider&) = delete;

    // (isSuccess) one fixed-step length after each receipt; the flag tells whether settings are held
    // when it is raised.
    Notification& Initialized() { return initialized_; }
    // (isSuccess) at once on each receipt, after the settings have been taken.
    Notification& RemoteSettingsReceived() { return remoteSettingsReceived_; }

    const ZantraLog::ZanLog& Log() const { return log_; }
    // False until the first Initialized notification has run, then true for good.
    bool IsInitialized() const { return isInitialized_; }
    // Whether a settings map is held; set on every receipt.
    bool IsRemoteSettingsReceived() const { return isRemoteSettingsReceived_; }

    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, std::string defaultValue) const = 0;
    virtual std::vector<std::int32_t> GetArray(const std::string& key,
                                               const std::vector<std::int32_t>& defaultValue) const = 0;
    virtual std::vector<float> GetArray(const std::string& key,
                                        const std::vector<float>& defaultValue) const = 0;
    virtual std::vector<bool> GetArray(const std::string& key,
                                       const std::vector<bool>& defaultValue) const = 0;
    virtual std::vector<std::string> GetArray(const std::string& key,
                                              const std::vector<std::string>& defaultValue) const = 0;

    // GetArray<T>(key, defaultValue) for the element types above.
    template <class T>
    requires(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
             std::is_same_v<T, std::string>) std::vector<T> GetArray(const std::string& key,
                                                                     const std::vector<T>& defaultValue = {})
    const {
        // The overload for T, which a non-template function wins over this template.
        return GetArray(key, defaultValue);
    }

    // Runs the action at once when IsInitialized; otherwise once, at the next Initialized notification
    // whatever its flag. An empty action is ignored.
    void DoAfterInitialized(std::function<void()> action);

    // Records whether settings are held, lets every remote variable update itself (in the order they were
    // made), and schedules the Initialized notification one fixed-step length of scaled time later under
    // the key "gmRemoteSettingsInitialization". While one is pending, a second receipt schedules no other:
    // the pending notification reports the flag held when it runs.
    void SetRemoteSettingsReceived(bool isSuccess);

  protected:
    ZanRemoteSettingsProvider();

  private:
    void RaiseInitialized();

    Notification initialized_;
    Notification remoteSettingsReceived_;
    ZantraLog::ZanLog log_;
    bool isInitialized_ = false;
    bool isRemoteSettingsReceived_ = false;
    // The one-shot waits on initialized_, held here so that a wait that never runs does not keep itself.
    std::vector<std::shared_ptr<Notification::Handler>> pendingWaits_;
};

}  // namespace ZantraGM
