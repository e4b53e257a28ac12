#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace platform {

// What the advert-mediation SDK reports once it has started: whether that went well and the country the
// SDK places the device in.
struct AdSdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string CountryCode;
};

enum class BannerPosition { BottomCenter };

// How one network of an advert's waterfall answered the load.
enum class AdLoadState { NotAttempted, Loaded, FailedToLoad };

struct AdNetworkResponse {
    AdLoadState LoadState = AdLoadState::NotAttempted;
    bool IsBidding = false;
};

// One served advert, as the SDK describes it in its events.
struct AdInfo {
    std::string AdUnitIdentifier;
    // The SDK's own format text: "BANNER", "LEADER", "INTER", "REWARDED".
    std::string AdFormat;
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0.0;
    std::vector<AdNetworkResponse> Waterfall;
};

struct AdErrorInfo {
    int Code = 0;
};

struct AdReward {
    std::string Label;
    int Amount = 0;
};

// Error codes of the SDK that callers tell apart.
struct AdErrorCodes {
    // No network had an advert to give.
    static constexpr int NoFill = 204;
    // A show was asked for while nothing was loaded.
    static constexpr int AdNotReady = -24;
    // Any other load failure the stand-in reports unless told otherwise.
    static constexpr int Unspecified = -1;
};

// The events of one advert format. Handlers receive the ad unit id first.
struct AdLoadEvents {
    engine::Event<const std::string&, const AdInfo&> RevenuePaid;
    engine::Event<const std::string&, const AdInfo&> Loaded;
    engine::Event<const std::string&, const AdErrorInfo&> LoadFailed;
};

struct FullscreenAdEvents : AdLoadEvents {
    engine::Event<const std::string&, const AdInfo&> Displayed;
    engine::Event<const std::string&, const AdErrorInfo&, const AdInfo&> DisplayFailed;
    engine::Event<const std::string&, const AdInfo&> Hidden;
};

struct RewardedAdEvents : FullscreenAdEvents {
    engine::Event<const std::string&, const AdInfo&> Clicked;
    engine::Event<const std::string&, const AdReward&, const AdInfo&> RewardReceived;
};

// The advert-mediation SDK: one process-wide service that starts the advert networks, loads and shows
// banner, interstitial and rewarded adverts by ad unit id and reports through events.
class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // Set-up.
    virtual void SetInvokeEventsOnMainThread(bool onMainThread) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // With a list, only those ad units are prepared; with none, every unit of the application.
    virtual void Initialize(const std::optional<std::vector<std::string>>& adUnitIds) = 0;
    virtual AdSdkConfiguration GetSdkConfiguration() = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;

    // Privacy.
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetIsAgeRestrictedUser(bool isAgeRestricted) = 0;

    // Banner.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void LoadBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Interstitial.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    // Rewarded video.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // Events, raised on the main thread.
    engine::Event<const AdSdkConfiguration&>& SdkInitialized() { return sdkInitialized_; }
    AdLoadEvents& Banner() { return banner_; }
    FullscreenAdEvents& Interstitial() { return interstitial_; }
    RewardedAdEvents& Rewarded() { return rewarded_; }

    // The installed implementation, else the default (DefaultAdMediation).
    static AdMediation& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<AdMediation> mediation);

  private:
    engine::Event<const AdSdkConfiguration&> sdkInitialized_;
    AdLoadEvents banner_;
    FullscreenAdEvents interstitial_;
    RewardedAdEvents rewarded_;
};

enum class MediatedAdType { Banner, Interstitial, Rewarded };

// The stand-in. It records every call in order (with the real time of the call) and answers as a quick,
// well-stocked SDK would: initialisation succeeds and every load fills, each answer arriving on the main
// thread at the start of the next frame. Tests script failures, held answers and the user's actions.
// The explicit test actions (Complete..., CloseAd, GrantReward, PayRevenue, ClickAd) raise their events
// at once, from the calling (main) thread.
class DefaultAdMediation : public AdMediation {
  public:
    struct Call {
        std::string Method;
        std::string AdUnitId;
        double RealTime = 0.0;
    };

    // How the stand-in answers a load.
    struct LoadOutcome {
        enum class Kind { Fill, Fail, Hold };
        Kind Result = Kind::Fill;
        int ErrorCode = 0;

        static LoadOutcome Fill() { return {Kind::Fill, 0}; }
        static LoadOutcome Fail(int errorCode) { return {Kind::Fail, errorCode}; }
        // No answer until CompleteLoad.
        static LoadOutcome Hold() { return {Kind::Hold, 0}; }
    };

    DefaultAdMediation();
    DefaultAdMediation(const DefaultAdMediation&) = delete;
    DefaultAdMediation& operator=(const DefaultAdMediation&) = delete;

    void SetInvokeEventsOnMainThread(bool onMainThread) override;
    void SetUserId(const std::string& userId) override;
    void Initialize(const std::optional<std::vector<std::string>>& adUnitIds) override;
    AdSdkConfiguration GetSdkConfiguration() override;
    void SetCreativeDebuggerEnabled(bool enabled) override;
    void SetVerboseLogging(bool enabled) override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetIsAgeRestrictedUser(bool isAgeRestricted) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void LoadBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    // ---- scripts

    // The configuration the SDK reports at initialisation and from GetSdkConfiguration.
    void ScriptConfiguration(AdSdkConfiguration configuration) { configuration_ = std::move(configuration); }
    // Initialisation answers only when CompleteInitialization is called.
    void HoldInitialization(bool hold) { holdInitialization_ = hold; }
    // The answers to the next loads of the unit, in order; once used up, the default outcome applies.
    void ScriptLoad(const std::string& adUnitId, LoadOutcome outcome) {
        scripted_[adUnitId].push_back(outcome);
    }
    void SetDefaultLoadOutcome(LoadOutcome outcome) { defaultOutcome_ = outcome; }
    // The next show of the unit fails to display with the code.
    void ScriptDisplayFailure(const std::string& adUnitId, int errorCode) {
        displayFailures_[adUnitId] = errorCode;
    }
    // What the events of the unit report about its advert (the unit id is always the unit's own).
    void ScriptAdInfo(const std::string& adUnitId, AdInfo info);

    // ---- test actions (main thread, raise at once)

    // Reports a held initialisation; false when none is waiting.
    bool CompleteInitialization();
    // Answers the oldest held load of the unit; false when none is waiting.
    bool CompleteLoad(const std::string& adUnitId, LoadOutcome outcome);
    // The user closes the full-screen advert on show: its hidden event.
    bool CloseAd(const std::string& adUnitId);
    // The SDK grants the reward of the rewarded video on show.
    bool GrantReward(const std::string& adUnitId);
    bool ClickAd(const std::string& adUnitId);
    // A paid impression of the unit, reported on the events of the format.
    void PayRevenue(MediatedAdType type, const std::string& adUnitId, const AdInfo& info);

    // ---- records

    const std::vector<Call>& Calls() const { return calls_; }
    // The calls of that method (for the unit, when one is given), in order.
    std::vector<Call> CallsOf(const std::string& method,
                              const std::optional<std::string>& adUnitId = {}) const;
    // Index of the first call of the method in Calls(), or none.
    std::optional<std::size_t> IndexOf(const std::string& method) const;

    std::optional<bool> InvokeEventsOnMainThread() const { return onMainThread_; }
    const std::string& UserId() const { return userId_; }
    const std::vector<std::optional<std::vector<std::string>>>& Initializations() const {
        return initializations_;
    }
    std::optional<bool> CreativeDebuggerEnabled() const { return creativeDebugger_; }
    std::optional<bool> VerboseLogging() const { return verboseLogging_; }
    std::optional<bool> HasUserConsent() const { return hasUserConsent_; }
    std::optional<bool> DoNotSell() const { return doNotSell_; }
    std::optional<bool> IsAgeRestrictedUser() const { return ageRestricted_; }
    std::optional<BannerPosition> BannerPositionOf(const std::string& adUnitId) const;
    std::optional<engine::Color> BannerBackgroundOf(const std::string& adUnitId) const;
    bool IsBannerShown(const std::string& adUnitId) const;
    // A full-screen advert of the unit is on screen (displayed and not yet closed).
    bool IsShowing(const std::string& adUnitId) const;
    // The units whose full-screen advert is on screen, in the order of their ids.
    std::vector<std::string> ShowingAdUnits() const;

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultAdMediation& Instance();

  private:
    struct Unit {
        MediatedAdType type = MediatedAdType::Banner;
        bool ready = false;
        bool showing = false;
        bool bannerShown = false;
        std::optional<BannerPosition> position;
        std::optional<engine::Color> background;
        std::size_t held = 0;
    };

    void Record(const std::string& method, const std::string& adUnitId = {});
    Unit& UnitOf(const std::string& adUnitId, MediatedAdType type);
    AdInfo InfoOf(const std::string& adUnitId, MediatedAdType type) const;
    AdLoadEvents& EventsOf(MediatedAdType type);
    FullscreenAdEvents& FullscreenEventsOf(MediatedAdType type);
    void Load(const std::string& adUnitId, MediatedAdType type, const std::string& method);
    void Deliver(const std::string& adUnitId, MediatedAdType type, LoadOutcome outcome);
    void Show(const std::string& adUnitId, MediatedAdType type, const std::string& method);
    // Runs the work at the start of the next frame, unless this stand-in is gone by then.
    void Later(std::function<void(DefaultAdMediation&)> work);

    std::shared_ptr<bool> alive_;
    std::vector<Call> calls_;
    std::optional<bool> onMainThread_;
    std::string userId_;
    std::vector<std::optional<std::vector<std::string>>> initializations_;
    std::optional<bool> creativeDebugger_, verboseLogging_, hasUserConsent_, doNotSell_, ageRestricted_;
    AdSdkConfiguration configuration_{true, ""};
    bool holdInitialization_ = false;
    std::size_t heldInitializations_ = 0;
    std::map<std::string, Unit> units_;
    std::map<std::string, std::deque<LoadOutcome>> scripted_;
    std::map<std::string, int> displayFailures_;
    std::map<std::string, AdInfo> infos_;
    LoadOutcome defaultOutcome_ = LoadOutcome::Fill();
};

}  // namespace platform
