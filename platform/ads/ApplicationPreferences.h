#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The application's default preference store on the device: not the game's own preference store, but the
// one that outside SDKs write to (the consent SDK keeps its consent-framework strings there). Read only.
class ApplicationPreferences {
  public:
    virtual ~ApplicationPreferences() = default;
    // The text under the key; none when there is no such entry.
    virtual std::optional<std::string> GetString(const std::string& key) = 0;

    // The installed implementation, else the default (DefaultApplicationPreferences).
    static ApplicationPreferences& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<ApplicationPreferences> preferences);
};

// The stand-in: empty until a test writes entries, as an SDK would. Records every read key.
class DefaultApplicationPreferences : public ApplicationPreferences {
  public:
    std::optional<std::string> GetString(const std::string& key) override;

    void SetString(const std::string& key, std::string value) { entries_[key] = std::move(value); }
    void DeleteKey(const std::string& key) { entries_.erase(key); }
    const std::vector<std::string>& Reads() const { return reads_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultApplicationPreferences& Instance();

  private:
    std::map<std::string, std::string> entries_;
    std::vector<std::string> reads_;
};

}  // namespace platform
