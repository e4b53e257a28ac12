#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/engine/AdResults.h"
#include "ads/engine/ZanImpressionData.h"
#include "ads/settings/AdUnit.h"
#include "ads/settings/ZantraAdSettings.h"
#include "backend/identity/IDFAAuthorizationStatus.h"
#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/device/AdFormat.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "foundation/log/ZanLog.h"
#include "platform/ads/AdMediation.h"

namespace ZantraAds {

// The advert engine: the one component that drives the advert-mediation SDK. Once the facade switches it
// on it waits for a connection, then for the backend's handshake, decides the player's consent, starts
// the SDK under the backend's player id, sets up and loads the enabled formats, retries failed loads and
// shows adverts on request, turning the SDK's callbacks into its own events.
//
// The game goes through the facade (ZanAdController), which sits on the same object and relays these
// events as static ones.
class ZanAd : public ZantraUtils::SingletonBehaviour<ZanAd> {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    // The parameters of a rewarded request: a JSON object from text to value, or null for none.
    using Parameters = engine::Json;

    // The SDK's no-fill error code; every other load error is a failure.
    static constexpr int NoFillErrorCode = platform::AdErrorCodes::NoFill;

    ZanAd();

    // ---- events

    engine::Event<InitializationStatus>& StatusChanged() { return statusChanged_; }
    // A load ended; also (RewardedVideo, NoFill) when a rewarded request's wait runs out.
    engine::Event<AdFormat, AdNetworkResult>& AdRequestResult() { return adRequestResult_; }
    // An interstitial or rewarded video is on screen.
    engine::Event<AdFormat>& AdStarted() { return adStarted_; }
    // An interstitial or rewarded video ended, failed to display, or a rewarded wait ran out.
    engine::Event<AdFormat, AdUserResult>& AdFinished() { return adFinished_; }
    // (reason, result, parameters) 0.2 s after a rewarded video closed, right after its AdFinished.
    engine::Event<const std::string&, AdUserResult, const Parameters&>& RewardedVideoFinished() {
        return rewardedVideoFinished_;
    }
    engine::Event<bool>& BannerVisibilityStateChanged() { return bannerVisibilityStateChanged_; }
    // IsRewardedVideoWatchable() at every connectivity change once the SDK is being started, and when a
    // rewarded wait runs out.
    engine::Event<bool>& RewardedVideoWatchableStateChanged() { return rewardedVideoWatchableStateChanged_; }
    // Just before a rewarded video that was ready at the request is shown.
    engine::Event<>& RewardedVideoStartRequestReceivedLocally() {
        return rewardedVideoStartRequestReceivedLocally_;
    }
    // An interstitial start found interstitials enabled and one ready.
    engine::Event<>& InterstitialStartAttempted() { return interstitialStartAttempted_; }
    // Every rewarded request while rewarded videos are enabled, before the ready test.
    engine::Event<>& RewardedAttempted() { return rewardedAttempted_; }
    engine::Event<>& StartedToWaitForRewardedVideo() { return startedToWaitForRewardedVideo_; }
    // The waited-for video has loaded and is about to be shown.
    engine::Event<>& StoppedToWaitForRewardedVideo() { return stoppedToWaitForRewardedVideo_; }
    // Every paid impression of any format.
    static engine::Event<const ZanImpressionData&>& ImpressionTracked();

    // ---- state

    // The settings asset, loaded on first use; throws when the application ships none.
    const ZantraAdSettings& Settings();
    InitializationStatus Status() const { return _status; }
    // Raises StatusChanged when the value changes.
    void SetStatus(InitializationStatus status);

    bool IsBannerActive() const { return _isBannerEnabled; }
    bool IsInterstitialActive() const { return _isInterstitialEnabled; }
    bool IsRewardedVideoActive() const { return _isRewardedVideoEnabled; }
    bool IsBannerVisible() const { return _isBannerVisible; }
    // The ad unit ids of the running application and platform; none when the settings have no entry.
    const std::optional<AdUnit>& GetAdUnit() const { return _adUnit; }

    // Seconds before a failed banner load is tried again: 10, 15, ... up to 30 with each failure in a row.
    int BannerRequestDelay() const;
    int BannerFailCount() const { return _bannerFailCount; }
    bool IsBannerReady() const { return _isBannerLoaded; }
    bool IsInterstitialReady() const;
    bool IsRewardedVideoReady() const;
    // A connection exists and rewarded videos are enabled.
    bool IsRewardedVideoWatchable() const;
    bool IsWaitingForRewardedVideo() const { return _isWaitingForRewardedVideo; }

    // ---- operations

    // Sets the three enable flags; the first call starts the engine.
    void ToggleAds(bool enableBanner, bool enableInterstitial, bool enableRewardedVideo);
    // Each flag becomes the negation of its argument; removing the banner also drops a pending banner
    // show and hides a loaded or visible banner.
    void RemoveAds(bool banner, bool interstitial, bool rewardedVideo);
    void DisableAllAds();

    // Shows the banner once the engine is initialised and a banner has loaded.
    void StartBannerAd();
    void ToggleBannerVisibility(bool show);
    // True when a show was scheduled (one fixed-step length from now).
    bool StartInterstitialAd();
    // Asks the SDK to show the interstitial at once, without any test.
    void ForceShowInterstitial();
    // The outcome comes through the events.
    void StartRewardedVideo(const std::string& reason, const Parameters& parameters = Parameters());

    // Runs the action now when initialised, else once, when the status becomes Initialized.
    void DoAfterInitialized(std::function<void()> action);

    // Tells the SDK the player's consent, stores it as the decision when `save`, then runs the start-up's
    // consent callback (which starts the SDK unless that has happened).
    void SetConsent(bool value, bool save);
    // Decides consent from the stored decision, the consent SDK and the handshake's country code, then
    // runs the callback through SetConsent; leaves the decision open when nothing decides it. Throws
    // std::out_of_range when the stored decision is a number that is no status.
    void HandleConsent(std::function<void()> callback, const std::string& region);

    // "ExperimentId: {0}, ExperimentVariant: {1}" of the backend's identity record, or "" when it has no
    // experiment (or there is no record yet).
    static std::string GenerateKeyword();
    // Passes the tracking authorisation on to the social SDK's advert settings.
    void OnAuthorizationStatusChanged(ZantraGM::IDFAAuthorizationStatus status);

    const ZantraLog::ZanLog& Log() const { return _log; }

  protected:
    void OnAwake() override;
    void OnDestroy() override;

  private:
    using AdInfo = platform::AdInfo;
    using AdErrorInfo = platform::AdErrorInfo;

    void FindAdUnit();
    void OnConnectionAvailable();
    void OnBackendInitialized(const engine::Json& parameters);
    void RequestConsent();
    void Initialize();
    void OnSdkInitialized(const platform::AdSdkConfiguration& configuration);
    void LoadActiveAds();
    void SetUpFormats();
    void OnConnectionStatusChanged(bool hasConnection);

    void LoadBanner();
    void LoadInterstitial();
    void LoadRewarded();
    void ShowBanner();
    void HideBanner();
    void ShowRewarded();
    AdNetworkResult ResultOf(const AdErrorInfo& error) const;
    // Runs the engine's own work after `seconds` of real time, unless the engine is gone by then.
    void Later(float seconds, std::function<void(ZanAd&)> work);

    void OnBannerLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnBannerLoadFailed(const std::string& adUnitId, const AdErrorInfo& error);
    void OnInterstitialLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdErrorInfo& error);
    void OnInterstitialDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const AdErrorInfo& error,
                                     const AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoaded(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const AdErrorInfo& error);
    void OnRewardedDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const AdErrorInfo& error, const AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedClicked(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedReceivedReward(const std::string& adUnitId, const platform::AdReward& reward,
                                  const AdInfo& info);
    void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info);

    void OnRewardedWaitLoadResult(AdFormat format, AdNetworkResult result);
    void OnRewardedWaitTimeout(std::uint64_t wait);

    void SubscribeBanner();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void UnsubscribeBanner();
    void UnsubscribeInterstitial();
    void UnsubscribeRewarded();

    InitializationStatus _status = InitializationStatus::NotStarted;
    engine::Event<InitializationStatus> statusChanged_;
    engine::Event<AdFormat, AdNetworkResult> adRequestResult_;
    engine::Event<AdFormat> adStarted_;
    engine::Event<AdFormat, AdUserResult> adFinished_;
    engine::Event<const std::string&, AdUserResult, const Parameters&> rewardedVideoFinished_;
    engine::Event<bool> bannerVisibilityStateChanged_;
    engine::Event<bool> rewardedVideoWatchableStateChanged_;
    engine::Event<> rewardedVideoStartRequestReceivedLocally_;
    engine::Event<> interstitialStartAttempted_;
    engine::Event<> rewardedAttempted_;
    engine::Event<> startedToWaitForRewardedVideo_;
    engine::Event<> stoppedToWaitForRewardedVideo_;

    std::shared_ptr<ZantraAdSettings> _settings;
    std::optional<AdUnit> _adUnit;
    bool _isBannerEnabled = false;
    bool _isInterstitialEnabled = false;
    bool _isRewardedVideoEnabled = false;
    bool _isWaitingForRewardedVideo = false;
    bool _videoWatchedState = false;
    std::string _rewardedVideoReason;
    Parameters _rewardedVideoParameters = Parameters::object();
    int _bannerFailCount = 0;
    int _rewardedVideoWaitTimeout = 5;
    bool _bannerInitialized = false;
    bool _rewardedInitialized = false;
    bool _interstitialInitialized = false;
    bool _showBannerOnLoad = false;
    bool _isBannerVisible = false;
    ZantraLog::ZanLog _log;
    platform::BannerPosition _bannerAdPosition = platform::BannerPosition::BottomCenter;
    std::vector<int> _noFillErrors{NoFillErrorCode};
    bool _isBannerLoaded = false;
    std::function<void()> _consentCallback;

    // Numbers each rewarded wait, so that the time-out of an earlier wait cannot end a later one.
    std::uint64_t _rewardedWaitId = 0;
    // The one-shot waits of DoAfterInitialized, by number, so that each can find and remove itself.
    std::map<std::uint64_t, engine::Delegate<InitializationStatus>> _initializedWaits;
    std::uint64_t _nextInitializedWait = 0;
};

}  // namespace ZantraAds
