#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A native call that failed on the device side (the platform's bridge reports it as an exception).
class NativeCallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The advert settings of the social network's SDK, reached through the platform's native-call bridge:
// the data-processing options (a list of option names, optionally with a country and a state number) and,
// on iOS, the advertiser-tracking flag. A call may throw NativeCallError.
class SocialAdSettings {
  public:
    virtual ~SocialAdSettings() = default;
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country,
                                          int state) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;

    // The installed implementation, else the default (DefaultSocialAdSettings).
    static SocialAdSettings& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<SocialAdSettings> settings);
};

// The stand-in: records every call; a test can make the calls fail.
class DefaultSocialAdSettings : public SocialAdSettings {
  public:
    struct DataProcessingCall {
        std::vector<std::string> Options;
        std::optional<int> Country;
        std::optional<int> State;
    };

    void SetDataProcessingOptions(const std::vector<std::string>& options) override;
    void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;

    // Every later call throws NativeCallError with the message (recorded all the same); none: calls succeed.
    void ScriptFailure(std::optional<std::string> message) { failure_ = std::move(message); }

    const std::vector<DataProcessingCall>& DataProcessingCalls() const { return dataProcessing_; }
    const std::vector<bool>& AdvertiserTrackingCalls() const { return tracking_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultSocialAdSettings& Instance();

  private:
    void FailIfScripted() const;

    std::optional<std::string> failure_;
    std::vector<DataProcessingCall> dataProcessing_;
    std::vector<bool> tracking_;
};

}  // namespace platform
