#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The device's advertising id, as the ad services hand it out: on Android the Play services
// advertising-id client, asked with the engine player's current activity through the native-call bridge.
class AdvertisingIdClient {
  public:
    virtual ~AdvertisingIdClient() = default;
    // The id, or none when any step fails (no bridge, no current activity, no ad services, no id). A
    // synchronous read: the services answer on the calling thread.
    virtual std::optional<std::string> GetAdvertisingId() = 0;

    // The installed implementation, else the default (DefaultAdvertisingIdClient).
    static AdvertisingIdClient& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<AdvertisingIdClient> client);
};

// The desktop stand-in. A desktop has no ad services, so the read fails unless a test scripts an id;
// every read is counted.
class DefaultAdvertisingIdClient : public AdvertisingIdClient {
  public:
    std::optional<std::string> GetAdvertisingId() override;

    // The id later reads give; none makes them fail again.
    void ScriptAdvertisingId(std::optional<std::string> id) { id_ = std::move(id); }
    std::size_t ReadCount() const { return reads_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultAdvertisingIdClient& Instance();

  private:
    std::optional<std::string> id_;
    std::size_t reads_ = 0;
};

}  // namespace platform
