#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/engine/AdResults.h"
#include "ads/engine/ZanAd.h"
#include "backend/remote/RemoteInt.h"
#include "backend/remote/RemoteSeconds.h"
#include "backend/reporting/Stopwatch.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/device/AdFormat.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// The result texts of ZanAdController::StartInterstitial.
struct StartInterstitialResult {
    static constexpr std::string_view OnCooldown = "OnCooldown";
    // Never returned; kept for the callers that compare against it.
    static constexpr std::string_view RateUs = "RateUs";
    static constexpr std::string_view AdFailed = "AdFailed";
    static constexpr std::string_view AdStarted = "AdStarted";
};

// The one entry point through which the game uses adverts. It sits on the advert engine's object, starts
// the engine with the formats the stored switches allow, forwards requests to it and relays all of its
// events as static events. On top it keeps the interstitial pacing (a remote cooldown, a longer first wait
// in the install's first session, an optional extension by each rewarded video's length), the count of
// watched interstitials and a stored date before which banner and interstitial adverts stay off, and it
// tells the backend's session report when a full-screen advert starts and ends.
//
// "Now" is the UTC wall clock throughout, so the pacing follows the device's clock.
class ZanAdController : public ZantraUtils::SingletonBehaviour<ZanAdController> {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    using Parameters = ZantraAds::ZanAd::Parameters;

    static constexpr std::string_view _isFirstSessionKey = "gmAdIsFirstTime";
    static constexpr std::string_view _isAdsActiveKey = "gmIsAdsActive";
    static constexpr std::string_view _shownInterstitialCountKey = "gmShownInterstitialCount";
    static constexpr std::string_view _adsDisabledUntilDateKey = "gmAdsDisabledUntil";

    ZanAdController();

    // ---- static events

    // StartInterstitial found the cooldown running.
    static engine::Event<>& InterstitialCantBeWatched();
    static engine::Event<AdFormat, AdNetworkResult>& AdRequestResult();
    static engine::Event<AdFormat>& AdStarted();
    // Raised after the pacing has taken the result into account.
    static engine::Event<AdFormat, AdUserResult>& AdFinished();
    static engine::Event<const std::string&, AdUserResult, const Parameters&>& RewardedVideoFinished();
    static engine::Event<bool>& BannerVisibilityStateChanged();
    static engine::Event<bool>& RewardedVideoWatchableStateChanged();
    static engine::Event<>& RewardedVideoStartRequestReceivedLocally();
    static engine::Event<>& InterstitialStartAttempted();
    static engine::Event<>& StartedToWaitForRewardedVideo();
    static engine::Event<>& StoppedToWaitForRewardedVideo();
    // The ads-disabled period has run out and the engine has its switches back.
    static engine::Event<>& DisableForcedAdTimerFinished();
    // The engine's RewardedAttempted.
    static engine::Event<>& RewardedStartAttempted();
    static engine::Event<bool>& IsForcedAdsActiveChanged();

    // ---- the engine and its state

    // The engine component of this object, found on first use; null when the object has none (or it is
    // gone).
    ZantraAds::ZanAd* ZanAd();

    bool IsBannerReady();
    bool IsInterstitialReady();
    bool IsRewardedVideoReady();
    // A connection exists and rewarded videos are enabled.
    bool IsRewardedVideoCaching();
    // False without a connection; else ready or caching.
    bool IsRewardedVideoWatchable();
    bool IsBannerVisible();

    // "gmIsAdsActive" reads 1 (or is absent) and no ads-disabled period is running.
    bool IsForcedAdsActive() const;
    // Banner and interstitial follow the switch (rewarded videos stay on); stored, then announced.
    void SetIsForcedAdsActive(bool value);

    const engine::DateTime& AdsDisabledUntilDate() const { return _adsDisabledUntilDate; }
    void SetAdsDisabledUntilDate(const engine::DateTime& date) { _adsDisabledUntilDate = date; }
    std::int32_t ShownInterstitialCount() const;
    void SetShownInterstitialCount(std::int32_t count);

    bool IsInterstitialInCooldown() const;
    // Seconds from now to NextInterstitalDate; negative once it has passed.
    double RemainingInterstitialCooldown() const;
    const engine::DateTime& NextInterstitalDate() const { return _nextInterstitalDate; }
    // The cooldown in force, in seconds; -1 until the first frame.
    int CurrentInterstitialCooldown() const { return _currentInterstitialCooldown; }
    const engine::DateTime& InterstitialLastShownAt() const { return _interstitialLastShownAt; }
    const std::string& LastStartInterstitialResult() const { return _lastStartInterstitialResult; }
    bool IsFirstSession() const { return _isFirstSession; }
    // The remote settings, made on the first frame (null before).
    ZantraGM::RemoteSeconds* InterstitialCooldown() const { return _interstitialCooldown.get(); }
    ZantraGM::RemoteInt* InterstitialCooldownForFirstSession() const {
        return _interstitialCooldownForFirstSession.get();
    }

    // ---- operations

    // Starts the engine's formats as the forced-ads switch allows, rewarded videos always.
    virtual void InitializeAds();
    virtual void StartBanner();
    // "OnCooldown" (and InterstitialCantBeWatched) inside the cooldown, else "AdStarted" when the engine
    // scheduled a show and "AdFailed" when it did not.
    virtual std::string StartInterstitial();
    // The outcome comes through the events.
    virtual void StartRewarded(const std::string& reason, const Parameters& parameters = Parameters());

    // The engine's RemoveAds with the same arguments.
    void ToggleAds(bool shouldRemoveBanner, bool shouldRemoveInterstitial, bool shouldRemoveRewarded);
    // Offline a banner is only ever hidden.
    void ToggleBannerVisibility(bool toggle);
    // Turns banner and interstitial adverts off for that many minutes, counted from the end of a running
    // period or else from now.
    void DisableForcedAdsFor(int minutes);
    // The next interstitial waits that many seconds past now or the end of the ads-disabled period.
    void DelayInterstitialAdsFor(float seconds);
    void ResetInterstitialCooldown();
    void RemoveInterstitialCooldown();
    void DisableAllAds();
    // The player's consent, stored as the decision.
    void SetContent(bool isAllowed);
    // No cooldown or ready test.
    void ForceShowInterstitial();

    const ZantraLog::ZanLog& Log() const { return _log; }

  protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnAdRequestResult(AdFormat format, AdNetworkResult result);
    void OnAdStarted(AdFormat format);
    void OnAdFinished(AdFormat format, AdUserResult result);
    void OnRewardedVideoFinished(const std::string& reason, AdUserResult result,
                                 const Parameters& parameters);
    void OnBannerVisibilityStateChanged(bool visible);
    void OnRewardedVideoWatchableStateChanged(bool watchable);
    void OnRewardedVideoStartRequestReceivedLocally();
    void OnInterstitialStartAttempted();
    void OnStartedToWaitForRewardedVideo();
    void OnStoppedToWaitForRewardedVideo();
    void OnRewardedAttempted();

    void OnChosenCooldownUpdated();
    // The chosen setting's seconds: the first-session postponement as sent, the regular cooldown through
    // the shared rule of cooldown settings.
    int ChosenCooldownSeconds(const ZantraGM::RemoteVariable& chosen) const;
    void StartAdsDisabledTimer();
    void OnAdsDisabledTimer(std::uint64_t timer);
    void StartRewardedStopwatch();
    static engine::DateTime SafeAddSeconds(const engine::DateTime& date, double seconds);

    std::string _lastStartInterstitialResult;
    engine::DateTime _adsDisabledUntilDate = engine::DateTime::MinValue();
    engine::Ref<ZantraAds::ZanAd> _zanAd;
    std::unique_ptr<ZantraGM::RemoteSeconds> _interstitialCooldown;
    std::unique_ptr<ZantraGM::RemoteInt> _interstitialCooldownForFirstSession;
    engine::DateTime _interstitialLastShownAt = engine::DateTime::MinValue();
    int _currentInterstitialCooldown = -1;
    engine::DateTime _nextInterstitalDate = engine::DateTime::MinValue();
    // Measures a rewarded video; kept only while that option is on.
    std::optional<ZantraGM::Stopwatch> _rewardedVideoStopwatch;
    bool _isFirstSession = false;
    int _initialInterstitialCooldown = 0;
    ZantraLog::ZanLog _log;

    // The remote cooldown whose late server value still moves the pacing (none once it has, or once a
    // watched interstitial has replaced the first-session postponement).
    ZantraGM::RemoteVariable* _chosenCooldown = nullptr;
    // Numbers each ads-disabled timer: only the latest one ends the period.
    std::uint64_t _adsDisabledTimer = 0;
};

}  // namespace ZantraAds
