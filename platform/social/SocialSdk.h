#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The social network's SDK: initialised once with a callback for the outcome and one for when the SDK's own
// screens hide the game (false) or give it back (true); then its data-processing options, the advertiser-
// tracking flag and the app's activation. Callbacks come on the main thread.
class SocialSdk {
  public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() = 0;
    virtual void Init(InitCallback onInitComplete, HideCallback onHideUnity) = 0;
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void ActivateApp() = 0;

    // The installed implementation, else the default (DefaultSocialSdk).
    static SocialSdk& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<SocialSdk> sdk);
};

// The stand-in: Init answers at the start of the next frame, initialised unless scripted to fail; a test
// hides and shows the game through the hide callback kept from Init.
class DefaultSocialSdk : public SocialSdk {
  public:
    DefaultSocialSdk();
    DefaultSocialSdk(const DefaultSocialSdk&) = delete;
    DefaultSocialSdk& operator=(const DefaultSocialSdk&) = delete;

    bool IsInitialized() override { return initialized_; }
    void Init(InitCallback onInitComplete, HideCallback onHideUnity) override;
    void SetDataProcessingOptions(const std::vector<std::string>& options) override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    void ActivateApp() override;

    void ScriptInitFailure(bool fail) { failInit_ = fail; }
    // As if another part had initialised the SDK already.
    void ScriptInitialized(bool initialized) { initialized_ = initialized; }
    // Calls the kept hide callback at once (main thread); false when there is none.
    bool HideGame(bool isGameShown);

    // "Init", "SetDataProcessingOptions", "SetAdvertiserTrackingEnabled(true)", "ActivateApp" in call order.
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<std::vector<std::string>>& DataProcessingOptions() const { return options_; }
    const std::vector<bool>& AdvertiserTracking() const { return tracking_; }
    std::size_t Activations() const { return activations_; }

    static DefaultSocialSdk& Instance();

  private:
    std::shared_ptr<bool> alive_;
    bool initialized_ = false;
    bool failInit_ = false;
    HideCallback onHide_;
    std::vector<std::string> calls_;
    std::vector<std::vector<std::string>> options_;
    std::vector<bool> tracking_;
    std::size_t activations_ = 0;
};

}  // namespace platform
