/*
 * Runs banners, interstitials and rewarded videos through the mediation SDK. ToggleAds() starts a
 * chain in which each step waits for the one before: connection, backend, consent decision, SDK
 * start, then the set-up of the enabled formats; _status records how far it has come. From there
 * SDK callbacks drive the work: a failed load is retried after a delay, a closed full-screen
 * advert requests its successor, and outcomes leave as this class's own events. Paid impressions
 * go both to ImpressionTracked() listeners and into the backend's totals. Deferred work holds an
 * engine::Ref and checks it, since the object may be gone by then.
 */
#include "ads/engine/ZanAd.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "ads/consent/ZantraConsentProvider.h"
#include "ads/engine/ZanAdReporting.h"
#include "ads/settings/FBAdSettingsNativeAccess.h"
#include "ads/settings/ZantraAdSettingsUtility.h"
#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/net/JsonValueText.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraAds {
namespace {
using ZantraCoroutine::CoroutineController;
using ZantraUtils::InternetConnectionController;
using AdFormat = ZantraUtils::Models::AdFormat;

platform::AdMediation& Sdk() {
    return platform::AdMediation::Get();
}

// One event for the whole process rather than one per object, created on first use, so services
// can subscribe before a ZanAd exists.
engine::Event<const ZanImpressionData&>& ImpressionTrackedEvent() {
    static engine::ProcessLocal<engine::Event<const ZanImpressionData&>> event;
    return *event;
}

// Seconds before a failed interstitial or rewarded load is tried again. It stays constant, unlike
// the banner's growing delay.
constexpr float kRetryDelay = 5.0f;
constexpr float kRewardedFinishDelay = 0.2f;

// The mediation SDK names the format of a paid impression by its own short texts, which the general text
// reading (looking for "banner", "interstitial", "rewarded") does not know: "INTER" and the leaderboard
// banner's "LEADER" would lose their revenue estimate. Any other text is read the general way.
AdFormat FormatOfPaidImpression(const std::string& sdkFormat) {
    // The comparison is exact, capitals included; "inter" in small letters would go on to the
    // general reading.
    if (sdkFormat == "BANNER" || sdkFormat == "LEADER") return AdFormat::Banner;
    if (sdkFormat == "INTER") return AdFormat::Interstitial;
    if (sdkFormat == "REWARDED") return AdFormat::RewardedVideo;
    return ZantraUtils::AdFormatExtensions::ToAdFormat(sdkFormat);
}
}  // namespace

ZanAd::ZanAd() : _log("ZanAd", ZantraLog::DebugLevels::Debug) {}

engine::Event<const ZanImpressionData&>& ZanAd::ImpressionTracked() {
    return ImpressionTrackedEvent();
}

// ---------------------------------------------------------------- waking and state

void ZanAd::OnAwake() {
    // The object has to survive scene changes, because the SDK handlers and the retry timers are
    // tied to it for the whole run. The ad unit ids are looked up here, ahead of the start-up
    // chain that needs them.
    engine::SceneObject::DontDestroyOnLoad(Object());
    FindAdUnit();
    InternetConnectionController::Initialize();
}

// Fetched on first use and kept, so later calls work on the same settings.
const ZantraAdSettings& ZanAd::Settings() {
    if (!_settings) _settings = ZantraAdSettingsUtility::GetSettings();
    return *_settings;
}

// Picks the ids for this application and platform. When either lookup fails, _adUnit stays empty,
// and the load and ready methods below then do nothing or answer false instead of passing an id to
// the SDK.
void ZanAd::FindAdUnit() {
    std::optional<ZantraAdApplicationSettings> application;
    if (!Settings().TryGetApplicationSettings(engine::Application::Identifier(), application)) return;

    std::optional<ZantraAdPlatformSettings> platformSettings;
    bool known = true;
    ZantraAdPlatform platform = ZantraAdPlatform::IOS;
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            platform = ZantraAdPlatform::IOS;
            break;
        case engine::RuntimePlatform::Android:
            platform = ZantraAdPlatform::Android;
            break;
        default:
            known = false;
            break;
    }
    // known is tested first, so on a platform other than the two above the iOS start value of
    // platform is not used for a lookup.
    if (!known || !application->TryGetPlatformSettings(platform, platformSettings)) {
        _log.Error("Undefined environment for ad keys. Please check ZantraSettings.");
        return;
    }
    _adUnit =
        AdUnit(platformSettings->BannerId, platformSettings->InterstitialId, platformSettings->RewardedId);
}

// Setting the current status again raises nothing. The field is written before the event, so a
// listener that reads the status sees the new one.
void ZanAd::SetStatus(InitializationStatus status) {
    if (_status == status) return;
    _status = status;
    statusChanged_.Raise(status);
}

// Seconds until the next banner load: 5 with no failures, 10 after one, 20 after three and 30 from
// five on. OnBannerLoadFailed() counts the failure before it asks, so the first retry comes after
// 10 seconds.
int ZanAd::BannerRequestDelay() const {
    // The count is capped before it is multiplied: past five failures the delay is 30 s anyway.
    const int failures = std::min(_bannerFailCount, 6);
    return std::clamp(5 + 5 * failures, 5, 30);
}

bool ZanAd::IsInterstitialReady() const {
    return _adUnit && Sdk().IsInterstitialReady(_adUnit->InterstitialId);
}

bool ZanAd::IsRewardedVideoReady() const {
    return _adUnit && Sdk().IsRewardedAdReady(_adUnit->RewardedId);
}

// Tells whether offering a video makes sense, not whether one is loaded: StartRewardedVideo() can
// wait for a load, so a connection and the enabled flag are enough.
bool ZanAd::IsRewardedVideoWatchable() const {
    return InternetConnectionController::HasConnection() && _isRewardedVideoEnabled;
}

// Runs the work after the delay if this object still exists, and drops it otherwise. The work
// receives the live object as its argument, so callers should use that and not capture this.
void ZanAd::Later(float seconds, std::function<void(ZanAd&)> work) {
    engine::Ref<ZanAd> self(this);
    CoroutineController::DoAfterGivenTime(seconds, [self, work = std::move(work)] {
        if (ZanAd* ad = self.Get()) work(*ad);
    });
}

// ---------------------------------------------------------------- start-up

void ZanAd::ToggleAds(bool enableBanner, bool enableInterstitial, bool enableRewardedVideo) {
    _isBannerEnabled = enableBanner;
    _isInterstitialEnabled = enableInterstitial;
    _isRewardedVideoEnabled = enableRewardedVideo;
    if (_status != InitializationStatus::NotStarted) {
        // A format switched on after the SDK has started gets its set-up now, so that it loads in this run.
        if (_status == InitializationStatus::Initialized && _adUnit) SetUpFormats();
        return;
    }

    // Set before the wait is registered: if the connection callback ran at once, a later
    // assignment would put the status back from Initializing.
    SetStatus(InitializationStatus::WaitingForConnection);
    engine::Ref<ZanAd> self(this);
    InternetConnectionController::DoAfterConnectionAvailable([self] {
        if (ZanAd* ad = self.Get()) ad->OnConnectionAvailable();
    });
}

// The backend comes before consent because its parameters carry the country code on which the
// consent rules depend.
void ZanAd::OnConnectionAvailable() {
    SetStatus(InitializationStatus::Initializing);
    engine::Ref<ZanAd> self(this);
    ZantraGM::ZanGm::DoAfterInitialized(
        [self](const ZantraGM::ZanGm::Parameters& parameters, const ZantraGM::ZanGmGameSettings&) {
            if (ZanAd* ad = self.Get()) ad->OnBackendInitialized(parameters);
        });
}

// The region stays empty when the parameters are no object or the country code is absent or null;
// HandleConsent() has a separate branch for that.
void ZanAd::OnBackendInitialized(const engine::Json& parameters) {
    std::string region;
    if (parameters.is_object()) {
        const auto it = parameters.find("countryCode");
        if (it != parameters.end() && !it->is_null()) region = ZantraGM::JsonValueText(*it);
    }
    engine::Ref<ZanAd> self(this);
    // This runs inside the backend's initialised event: a failure here must not cut off the listeners
    // after us, so it is logged and the decision stays open.
    try {
        HandleConsent(
            [self] {
                if (ZanAd* ad = self.Get()) ad->Initialize();
            },
            region);
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
}

// Looks for a decision in a fixed order: a stored answer if consent is not required, then the
// rules for the region. Some paths end without one, for example region "US" with CCPA auto-consent
// off and nothing stored. The callback is then not run, and start-up rests at Initializing until a
// decision comes through SetConsent().
void ZanAd::HandleConsent(std::function<void()> callback, const std::string& region) {
    // Kept before anything is decided, because SetConsent() is what runs it, and the answer to a
    // consent form arrives after this method has returned.
    _consentCallback = std::move(callback);

    const bool required = ZantraConsentProvider::IsConsentRequired();
    if (!required) {
        const ConsentStatus stored = ZantraConsentProvider::Status();
        switch (stored) {
            case ConsentStatus::Rejected:
                SetConsent(false, true);
                return;
            case ConsentStatus::Consented:
                SetConsent(true, true);
                return;
            case ConsentStatus::Unknown:
                break;
            default:
                throw std::out_of_range("The stored consent status " +
                                        std::to_string(static_cast<int>(stored)) +
                                        " is none of -1, 0 and 1.");
        }
    }

    // Stored answers above are passed on even when the SDK is running; from here on a running SDK
    // gets no new automatic decision and no new form.
    if (_status == InitializationStatus::Initialized) return;
    const ZantraAdSettings& settings = Settings();
    // Without a region the settings decide alone. GDPR auto-consent is enough by itself, while
    // CCPA auto-consent also needs a connection; with neither, nothing is decided or stored.
    if (region.empty()) {
        if (settings.GDPR.AutoConsent) {
            SetConsent(true, true);
        } else if (settings.CCPA.AutoConsent && InternetConnectionController::HasConnection()) {
            SetConsent(true, true);
        }
        return;
    }
    // A required consent goes to the form whatever the region. Otherwise "US" follows the CCPA
    // setting, and any other country code, say "BR", counts as consented and is stored as such.
    if (required) {
        RequestConsent();
    } else if (region == "US") {
        if (settings.CCPA.AutoConsent) SetConsent(true, true);
    } else {
        SetConsent(true, true);
    }
}

// The SDK gets its privacy flags before the callback runs, because that callback leads to
// Initialize() and the flags should be in place when the SDK starts. With save false the decision
// holds for this run and the stored status is left alone.
void ZanAd::SetConsent(bool value, bool save) {
    auto& sdk = Sdk();
    sdk.SetHasUserConsent(value);
    sdk.SetDoNotSell(false);
    sdk.SetIsAgeRestrictedUser(false);
    if (save) ZantraConsentProvider::SetStatus(value ? ConsentStatus::Consented : ConsentStatus::Rejected);
    if (_consentCallback) {
        // A copy: the callback may lead to a new decision that replaces the stored one.
        const auto callback = _consentCallback;
        callback();
    }
}

// Three endings: an answer is applied and stored, a ConsentException counts as a refusal for this
// run, and any other error is logged without a decision, which leaves start-up waiting.
void ZanAd::RequestConsent() {
    engine::Ref<ZanAd> self(this);
    auto onAnswer = [self](const Task<bool>& task) {
        ZanAd* ad = self.Get();
        if (!ad) return;
        bool answer = false;
        try {
            // Reading the result is where a failed request surfaces as an exception, so it has to
            // sit inside the try.
            answer = task.Result();
        } catch (const ConsentException&) {
            // The form could not be shown, so the player has not agreed: adverts run without consent for
            // this run and nothing is stored, so the next start asks again.
            ad->SetConsent(false, false);
            return;
        } catch (...) {
            engine::Log::Exception(std::current_exception());
            return;
        }
        ad->SetConsent(answer, true);
    };
    // This outer try covers a request that throws before there is a task to continue from; the
    // handlers inside onAnswer cover the task's own failure.
    try {
        ZantraConsentProvider::RequestConsent().ContinueWith(onAnswer);
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
}

// Reached through the consent callback, possibly more than once. The guard stops a repeat after
// the SDK has started; a repeat before that passes through, which is why the subscriptions below
// are removed before they are added.
void ZanAd::Initialize() {
    if (_status == InitializationStatus::Initialized) return;
    auto& sdk = Sdk();
    sdk.SetInvokeEventsOnMainThread(true);
    sdk.SetUserId(std::to_string(ZantraGM::ZanGm::PlayerId()));
    // A repeated start (a second decision while the SDK is still starting) keeps one subscription each.
    sdk.SdkInitialized().Unsubscribe(this, &ZanAd::OnSdkInitialized);
    // Subscribed before sdk.Initialize(), so the event cannot be raised before this object
    // listens.
    sdk.SdkInitialized().Subscribe(this, &ZanAd::OnSdkInitialized);

    // With banner initialisation disabled, the SDK is given an explicit list holding just the
    // interstitial and rewarded ids, or an empty list if no ad unit was found. Otherwise no list
    // is passed.
    if (Settings().BannerSettings.DisableBannerInitialization) {
        std::vector<std::string> units;
        if (_adUnit) units = {_adUnit->InterstitialId, _adUnit->RewardedId};
        sdk.Initialize(units);
    } else {
        sdk.Initialize(std::nullopt);
    }
    sdk.SetCreativeDebuggerEnabled(false);
    sdk.SetVerboseLogging(false);

    auto& connection = InternetConnectionController::StatusChanged();
    connection.Unsubscribe(this, &ZanAd::OnConnectionStatusChanged);
    connection.Subscribe(this, &ZanAd::OnConnectionStatusChanged);

    FBAdSettingsNativeAccess::SetDataProcessingOptions({});
}

// The new connection state is not taken from the argument: the answer also depends on the enabled
// flag, so it is worked out afresh. Listeners may therefore hear the same value twice in a row.
void ZanAd::OnConnectionStatusChanged(bool) {
    rewardedVideoWatchableStateChanged_.Raise(IsRewardedVideoWatchable());
}

void ZanAd::OnSdkInitialized(const platform::AdSdkConfiguration& configuration) {
    Sdk().SdkInitialized().Unsubscribe(this, &ZanAd::OnSdkInitialized);
    if (!configuration.IsSuccessfullyInitialized)
        _log.Error("Max Sdk initialization failed!", "MaxSdkCallbacksOnOnSdkInitializedEvent");
    // The status is raised before the formats are set up, so actions waiting in
    // DoAfterInitialized() run first. A waiting StartBannerAd() has thus noted that the banner is
    // wanted before its first load is requested.
    SetStatus(InitializationStatus::Initialized);
    LoadActiveAds();
}

// SetUpFormats() uses _adUnit without checking it, so this test, like the ones in ToggleAds() and
// RemoveAds(), has to come before the call.
void ZanAd::LoadActiveAds() {
    if (!_adUnit) {
        _log.Error(
            "Ad settings is not configured correctly. Make sure you have set the ad unit ids in the "
            "ZantraSettings.");
        return;
    }
    SetUpFormats();
}

// Can be called repeatedly: the three flags let each format through once. If a game starts with
// interstitials alone and later enables banners, the second call sets up the banner and leaves the
// interstitial untouched. The handlers are subscribed before the first load, so its result cannot
// be missed.
void ZanAd::SetUpFormats() {
    auto& sdk = Sdk();
    if (!_bannerInitialized && _isBannerEnabled && !Settings().BannerSettings.DisableBannerInitialization) {
        _bannerInitialized = true;
        SubscribeBanner();
        sdk.CreateBanner(_adUnit->BannerId, _bannerAdPosition);
        sdk.SetBannerBackgroundColor(_adUnit->BannerId, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        LoadBanner();
    }
    if (!_interstitialInitialized && _isInterstitialEnabled) {
        _interstitialInitialized = true;
        SubscribeInterstitial();
        LoadInterstitial();
    }
    if (!_rewardedInitialized && _isRewardedVideoEnabled) {
        _rewardedInitialized = true;
        SubscribeRewarded();
        LoadRewarded();
    }
}

// ---------------------------------------------------------------- subscriptions

void ZanAd::SubscribeBanner() {
    // The same revenue handler serves all three formats. A handler added in one of these subscribe
    // methods needs its counterpart in the matching unsubscribe method, or the SDK would keep
    // calling an object that has been destroyed.
    auto& events = Sdk().Banner();
    events.RevenuePaid.Subscribe(this, &ZanAd::OnAdRevenuePaid);
    events.Loaded.Subscribe(this, &ZanAd::OnBannerLoaded);
    events.LoadFailed.Subscribe(this, &ZanAd::OnBannerLoadFailed);
}

void ZanAd::SubscribeInterstitial() {
    auto& events = Sdk().Interstitial();
    events.RevenuePaid.Subscribe(this, &ZanAd::OnAdRevenuePaid);
    events.Loaded.Subscribe(this, &ZanAd::OnInterstitialLoaded);
    events.LoadFailed.Subscribe(this, &ZanAd::OnInterstitialLoadFailed);
    events.Displayed.Subscribe(this, &ZanAd::OnInterstitialDisplayed);
    events.DisplayFailed.Subscribe(this, &ZanAd::OnInterstitialDisplayFailed);
    events.Hidden.Subscribe(this, &ZanAd::OnInterstitialHidden);
}

void ZanAd::SubscribeRewarded() {
    auto& events = Sdk().Rewarded();
    events.RevenuePaid.Subscribe(this, &ZanAd::OnAdRevenuePaid);
    events.Displayed.Subscribe(this, &ZanAd::OnRewardedDisplayed);
    events.Loaded.Subscribe(this, &ZanAd::OnRewardedLoaded);
    events.LoadFailed.Subscribe(this, &ZanAd::OnRewardedLoadFailed);
    events.Hidden.Subscribe(this, &ZanAd::OnRewardedHidden);
    events.DisplayFailed.Subscribe(this, &ZanAd::OnRewardedDisplayFailed);
    events.Clicked.Subscribe(this, &ZanAd::OnRewardedClicked);
    events.RewardReceived.Subscribe(this, &ZanAd::OnRewardedReceivedReward);
}

void ZanAd::UnsubscribeBanner() {
    auto& events = Sdk().Banner();
    events.RevenuePaid.Unsubscribe(this, &ZanAd::OnAdRevenuePaid);
    events.Loaded.Unsubscribe(this, &ZanAd::OnBannerLoaded);
    events.LoadFailed.Unsubscribe(this, &ZanAd::OnBannerLoadFailed);
}

void ZanAd::UnsubscribeInterstitial() {
    auto& events = Sdk().Interstitial();
    events.RevenuePaid.Unsubscribe(this, &ZanAd::OnAdRevenuePaid);
    events.Loaded.Unsubscribe(this, &ZanAd::OnInterstitialLoaded);
    events.LoadFailed.Unsubscribe(this, &ZanAd::OnInterstitialLoadFailed);
    events.Displayed.Unsubscribe(this, &ZanAd::OnInterstitialDisplayed);
    events.DisplayFailed.Unsubscribe(this, &ZanAd::OnInterstitialDisplayFailed);
    events.Hidden.Unsubscribe(this, &ZanAd::OnInterstitialHidden);
}

void ZanAd::UnsubscribeRewarded() {
    auto& events = Sdk().Rewarded();
    events.RevenuePaid.Unsubscribe(this, &ZanAd::OnAdRevenuePaid);
    events.Displayed.Unsubscribe(this, &ZanAd::OnRewardedDisplayed);
    events.Loaded.Unsubscribe(this, &ZanAd::OnRewardedLoaded);
    events.LoadFailed.Unsubscribe(this, &ZanAd::OnRewardedLoadFailed);
    events.Hidden.Unsubscribe(this, &ZanAd::OnRewardedHidden);
    events.DisplayFailed.Unsubscribe(this, &ZanAd::OnRewardedDisplayFailed);
    events.Clicked.Unsubscribe(this, &ZanAd::OnRewardedClicked);
    events.RewardReceived.Unsubscribe(this, &ZanAd::OnRewardedReceivedReward);
}

// The SDK and the connection controller outlive this object and hold handlers bound to it, so each
// one has to be removed here.
void ZanAd::OnDestroy() {
    auto& sdk = Sdk();
    sdk.SdkInitialized().Unsubscribe(this, &ZanAd::OnSdkInitialized);
    // By what was set up, not by what is enabled now: a format switched off after its set-up still has
    // its handlers in the SDK.
    if (_bannerInitialized) UnsubscribeBanner();
    if (_interstitialInitialized) UnsubscribeInterstitial();
    if (_rewardedInitialized) UnsubscribeRewarded();
    InternetConnectionController::StatusChanged().Unsubscribe(this, &ZanAd::OnConnectionStatusChanged);
}

// ---------------------------------------------------------------- enable flags

void ZanAd::RemoveAds(bool banner, bool interstitial, bool rewardedVideo) {
    _isBannerEnabled = !banner;
    _isInterstitialEnabled = !interstitial;
    _isRewardedVideoEnabled = !rewardedVideo;
    if (banner) {
        // Cleared so that a banner load still on its way does not bring the banner up when it
        // completes.
        _showBannerOnLoad = false;
        if (_isBannerLoaded || _isBannerVisible) HideBanner();
    }
    if (_status == InitializationStatus::Initialized && _adUnit) SetUpFormats();
}

// The subscriptions and the set-up flags stay as they are, so a format switched on again later
// needs no second set-up.
void ZanAd::DisableAllAds() {
    _isBannerEnabled = false;
    _isInterstitialEnabled = false;
    _isRewardedVideoEnabled = false;
    _showBannerOnLoad = false;
    if (_isBannerLoaded || _isBannerVisible) HideBanner();
}

// Runs the action at once if the SDK has started, otherwise once when the status gets there. The
// number ties the handler to its entry in _initializedWaits, where it finds the delegate it must
// unsubscribe. An empty action is ignored.
void ZanAd::DoAfterInitialized(std::function<void()> action) {
    if (!action) return;
    if (_status == InitializationStatus::Initialized) {
        action();
        return;
    }
    const std::uint64_t id = _nextInitializedWait++;
    auto handler = engine::Delegate<InitializationStatus>::Wrap(
        this, [this, id, action = std::move(action)](InitializationStatus status) {
            // The event is raised for every status change, so a wait registered early sees
            // Initializing pass and stays in place.
            if (status != InitializationStatus::Initialized) return;
            auto it = _initializedWaits.find(id);
            if (it == _initializedWaits.end()) return;
            // The raise runs over its own snapshot, so dropping the entry does not free this handler.
            const engine::Delegate<InitializationStatus> me = std::move(it->second);
            _initializedWaits.erase(it);
            statusChanged_.Unsubscribe(me);
            action();
        });
    _initializedWaits.emplace(id, handler);
    statusChanged_.Subscribe(handler);
}

// ---------------------------------------------------------------- banner

void ZanAd::LoadBanner() {
    if (_adUnit) Sdk().LoadBanner(_adUnit->BannerId);
}

// The flag and the event record what was asked for; they do not wait for the SDK to confirm that
// the banner is on screen.
void ZanAd::ShowBanner() {
    if (_adUnit) Sdk().ShowBanner(_adUnit->BannerId);
    _isBannerVisible = true;
    bannerVisibilityStateChanged_.Raise(true);
}

void ZanAd::HideBanner() {
    if (_adUnit) Sdk().HideBanner(_adUnit->BannerId);
    _isBannerVisible = false;
    bannerVisibilityStateChanged_.Raise(false);
}

void ZanAd::StartBannerAd() {
    engine::Ref<ZanAd> self(this);
    DoAfterInitialized([self] {
        ZanAd* ad = self.Get();
        // Checked when the action runs, not when StartBannerAd() is called, so a banner removed
        // during start-up is not shown.
        if (!ad || !ad->_isBannerEnabled) return;
        if (ad->_isBannerLoaded)
            ad->ShowBanner();
        else
            ad->_showBannerOnLoad = true;
    });
}

// Showing needs the format to be enabled, but hiding is accepted at any time. The wish is
// remembered in _showBannerOnLoad, so before the first load the call has no visible effect and
// OnBannerLoaded() carries it out.
void ZanAd::ToggleBannerVisibility(bool show) {
    if (!_isBannerEnabled && show) return;
    _showBannerOnLoad = show;
    if (_isBannerLoaded || _isBannerVisible) {
        if (show)
            ShowBanner();
        else
            HideBanner();
    }
}

// An error code listed in _noFillErrors means the network had no advert to give; any other code
// counts as a real failure.
AdNetworkResult ZanAd::ResultOf(const AdErrorInfo& error) const {
    return std::find(_noFillErrors.begin(), _noFillErrors.end(), error.Code) != _noFillErrors.end()
               ? AdNetworkResult::NoFill
               : AdNetworkResult::Fail;
}

void ZanAd::OnBannerLoaded(const std::string&, const AdInfo&) {
    _isBannerLoaded = true;
    // A success starts the delays over, so the next failure waits 10 seconds again, however many
    // came before.
    _bannerFailCount = 0;
    // A wanted and enabled banner is shown and an unwanted one hidden. One that is wanted but has
    // been disabled since is neither shown nor hidden here.
    if (_showBannerOnLoad && _isBannerEnabled) {
        ShowBanner();
    } else if (!_showBannerOnLoad) {
        _showBannerOnLoad = false;
        HideBanner();
    }
    adRequestResult_.Raise(AdFormat::Banner, AdNetworkResult::Fill);
}

void ZanAd::OnBannerLoadFailed(const std::string&, const AdErrorInfo& error) {
    if (Settings().BannerSettings.DisableBannerInitialization) return;
    _isBannerLoaded = false;
    // The limit keeps the counter from overflowing; the delay has long stopped growing by then.
    if (_bannerFailCount < 1'000'000) ++_bannerFailCount;
    Later(static_cast<float>(BannerRequestDelay()), [](ZanAd& ad) { ad.LoadBanner(); });
    adRequestResult_.Raise(AdFormat::Banner, ResultOf(error));
}

// ---------------------------------------------------------------- interstitial

void ZanAd::LoadInterstitial() {
    if (_adUnit) Sdk().LoadInterstitial(_adUnit->InterstitialId);
}

// True means that a show has been scheduled, not that the advert is on screen; the outcome follows
// through adStarted_ and adFinished_. The attempt event is raised only when an enabled
// interstitial is ready.
bool ZanAd::StartInterstitialAd() {
    if (!_isInterstitialEnabled) return false;
    if (!IsInterstitialReady()) return false;
    interstitialStartAttempted_.Raise();
    engine::Ref<ZanAd> self(this);
    CoroutineController::DoAfterFixedUpdate([self] {
        ZanAd* ad = self.Get();
        // Both are checked again because the call runs later, after the next fixed update, when
        // the object may be gone.
        if (ad && ad->_adUnit) Sdk().ShowInterstitial(ad->_adUnit->InterstitialId);
    });
    return true;
}

// Goes straight to the SDK: the enabled flag and readiness are not checked, and no attempt event
// is raised.
void ZanAd::ForceShowInterstitial() {
    if (_adUnit) Sdk().ShowInterstitial(_adUnit->InterstitialId);
}

void ZanAd::OnInterstitialLoaded(const std::string&, const AdInfo&) {
    adRequestResult_.Raise(AdFormat::Interstitial, AdNetworkResult::Fill);
}

void ZanAd::OnInterstitialLoadFailed(const std::string&, const AdErrorInfo& error) {
    // The retry is scheduled before listeners hear of the failure. Each further failure comes back
    // here, so loading goes on at this pace until an advert arrives.
    Later(kRetryDelay, [](ZanAd& ad) { ad.LoadInterstitial(); });
    adRequestResult_.Raise(AdFormat::Interstitial, ResultOf(error));
}

void ZanAd::OnInterstitialDisplayed(const std::string&, const AdInfo&) {
    ZanAdReporting::Get().SaveAdWatched(AdFormat::Interstitial);
    adStarted_.Raise(AdFormat::Interstitial);
}

void ZanAd::OnInterstitialDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    LoadInterstitial();
    adFinished_.Raise(AdFormat::Interstitial, AdUserResult::Error);
}

// An interstitial has no reward to earn, so closing it counts as Watched. The next one is
// requested before listeners run.
void ZanAd::OnInterstitialHidden(const std::string&, const AdInfo&) {
    LoadInterstitial();
    adFinished_.Raise(AdFormat::Interstitial, AdUserResult::Watched);
}

// ---------------------------------------------------------------- rewarded video

void ZanAd::LoadRewarded() {
    if (_adUnit) Sdk().LoadRewardedAd(_adUnit->RewardedId);
}

void ZanAd::ShowRewarded() {
    if (_adUnit) Sdk().ShowRewardedAd(_adUnit->RewardedId);
}

// Shows a loaded video at once; otherwise it waits for a load until one arrives or
// _rewardedVideoWaitTimeout seconds pass. The reason and parameters are overwritten by each
// request, so a video shown after two requests is reported with those of the second.
void ZanAd::StartRewardedVideo(const std::string& reason, const Parameters& parameters) {
    if (!_isRewardedVideoEnabled) return;
    rewardedAttempted_.Raise();
    _rewardedVideoReason = reason;
    _rewardedVideoParameters = parameters;

    if (IsRewardedVideoReady()) {
        rewardedVideoStartRequestReceivedLocally_.Raise();
        ShowRewarded();
        return;
    }
    // A request while one already waits joins that wait (with its own reason): a second listener would
    // show the video twice when it loads.
    if (_isWaitingForRewardedVideo) return;

    _isWaitingForRewardedVideo = true;
    // Each wait gets its own number, which its timer carries along. If wait 1 ends with a video
    // and wait 2 begins before the first timer fires, that timer brings 1 while _rewardedWaitId is
    // 2, and it is ignored.
    const std::uint64_t wait = ++_rewardedWaitId;
    startedToWaitForRewardedVideo_.Raise();
    Later(static_cast<float>(_rewardedVideoWaitTimeout),
          [wait](ZanAd& ad) { ad.OnRewardedWaitTimeout(wait); });
    // Removed before it is added, so at most one subscription exists even if an earlier wait left
    // its listener behind.
    adRequestResult_.Unsubscribe(this, &ZanAd::OnRewardedWaitLoadResult);
    adRequestResult_.Subscribe(this, &ZanAd::OnRewardedWaitLoadResult);
}

// The first rewarded result uses up this listener, whatever it says. A fill shows the video; after
// a failure the wait itself stays open, and OnRewardedWaitTimeout() finishes the request as
// NotAvailable.
void ZanAd::OnRewardedWaitLoadResult(AdFormat format, AdNetworkResult result) {
    if (format != AdFormat::RewardedVideo) return;
    adRequestResult_.Unsubscribe(this, &ZanAd::OnRewardedWaitLoadResult);
    if (result != AdNetworkResult::Fill || !_isWaitingForRewardedVideo) return;
    // Cleared before the video is shown, so the timer still running for this wait finds nothing
    // left to end.
    _isWaitingForRewardedVideo = false;
    stoppedToWaitForRewardedVideo_.Raise();
    ShowRewarded();
}

void ZanAd::OnRewardedWaitTimeout(std::uint64_t wait) {
    // Only the time-out of the wait in progress ends it; an earlier request's comes too late to matter.
    if (!_isWaitingForRewardedVideo || wait != _rewardedWaitId) return;
    _isWaitingForRewardedVideo = false;
    // Raised as an ordinary load result, this also reaches OnRewardedWaitLoadResult() if it is
    // still subscribed, which makes it unsubscribe.
    adRequestResult_.Raise(AdFormat::RewardedVideo, AdNetworkResult::NoFill);
    rewardedVideoWatchableStateChanged_.Raise(IsRewardedVideoWatchable());
    adFinished_.Raise(AdFormat::RewardedVideo, AdUserResult::NotAvailable);
}

// This event does double duty: it informs outside listeners and wakes a waiting
// StartRewardedVideo() request.
void ZanAd::OnRewardedLoaded(const std::string&, const AdInfo&) {
    adRequestResult_.Raise(AdFormat::RewardedVideo, AdNetworkResult::Fill);
}

void ZanAd::OnRewardedLoadFailed(const std::string&, const AdErrorInfo& error) {
    Later(kRetryDelay, [](ZanAd& ad) { ad.LoadRewarded(); });
    adRequestResult_.Raise(AdFormat::RewardedVideo, ResultOf(error));
}

void ZanAd::OnRewardedDisplayed(const std::string&, const AdInfo&) {
    ZanAdReporting::Get().SaveAdWatched(AdFormat::RewardedVideo);
    adStarted_.Raise(AdFormat::RewardedVideo);
}

void ZanAd::OnRewardedReceivedReward(const std::string&, const platform::AdReward&, const AdInfo&) {
    // Just noted here; the delayed work in OnRewardedHidden() turns it into the result.
    _videoWatchedState = true;
}

void ZanAd::OnRewardedClicked(const std::string&, const AdInfo&) {}

void ZanAd::OnRewardedHidden(const std::string&, const AdInfo&) {
    LoadRewarded();
    // The finish names the request this video was shown for, even if another request comes in the
    // meantime. The reward is read at the finish: the SDK may grant it just after the close.
    Later(kRewardedFinishDelay, [reason = _rewardedVideoReason,
                                 parameters = _rewardedVideoParameters](ZanAd& ad) {
        // A reward that arrives 0.1 seconds after the close is still counted, because the flag is
        // read after 0.2 seconds. It is cleared last, so the next video starts out as Aborted
        // until its own reward comes.
        const AdUserResult result = ad._videoWatchedState ? AdUserResult::Watched : AdUserResult::Aborted;
        ad.adFinished_.Raise(AdFormat::RewardedVideo, result);
        ad.rewardedVideoFinished_.Raise(reason, result, parameters);
        ad._videoWatchedState = false;
    });
}

void ZanAd::OnRewardedDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    LoadRewarded();
    // A reward noted for this attempt must not make the next video count as watched.
    _videoWatchedState = false;
    adFinished_.Raise(AdFormat::RewardedVideo, AdUserResult::Error);
}

// ---------------------------------------------------------------- paid impressions

void ZanAd::OnAdRevenuePaid(const std::string&, const AdInfo& info) {
    const double revenue = info.Revenue;
    std::string network = info.NetworkName;
    // Spaces are dropped from the name, so "Some Network" is reported as "SomeNetwork", to
    // listeners and backend alike.
    std::erase(network, ' ');
    const std::string& adUnitId = info.AdUnitIdentifier;
    const std::string& format = info.AdFormat;
    const platform::AdSdkConfiguration configuration = Sdk().GetSdkConfiguration();

    ImpressionTrackedEvent().Raise(ZanImpressionData(adUnitId, network, revenue, "USD", format,
                                                     configuration.CountryCode, info.Placement));

    if (adUnitId.empty()) return;
    auto& reporting = ZanAdReporting::Get();
    // Banners are counted here because they have no displayed handler; the full-screen formats are
    // counted in theirs. It stands before the network test, so a banner without a network name
    // still counts.
    if (format == "BANNER" || format == "LEADER") reporting.SaveAdWatched(AdFormat::Banner);
    if (network.empty()) return;

    // One entry must be both loaded and a bidding one. The suffix is added after the event was
    // raised, so it appears in the backend record alone: "SomeNetworkAdvancedBidding".
    const bool biddingLoaded =
        std::any_of(info.Waterfall.begin(), info.Waterfall.end(), [](const auto& response) {
            return response.LoadState == platform::AdLoadState::Loaded && response.IsBidding;
        });
    if (biddingLoaded) network += "AdvancedBidding";

    // A negative figure, or one that is no number at all, adds nothing to the backend's totals.
    double scaled = revenue * 10000.0;
    // Written as a negated comparison because NaN fails every ordering test, so a plain revenue <
    // 0.0 would let it through. A revenue of 0.0123 becomes 123, while -1, NaN and a product that
    // overflows to infinity become 0.
    if (!(revenue >= 0.0) || !std::isfinite(scaled)) scaled = 0.0;

    ZantraGM::ImpressionData record;
    record.n = network;
    record.f = format;
    record.c = 1;
    record.r = scaled;
    reporting.SaveAdWatched(record);
    reporting.UpdateEstimatedAdRevenue(scaled, FormatOfPaidImpression(format));
}

// ---------------------------------------------------------------- helpers for other services

std::string ZanAd::GenerateKeyword() {
    const ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
    if (!config || config->ExperimentId() <= 0) return {};
    return "ExperimentId: " + std::to_string(config->ExperimentId()) +
           ", ExperimentVariant: " + std::to_string(config->ExperimentVariant());
}

void ZanAd::OnAuthorizationStatusChanged(ZantraGM::IDFAAuthorizationStatus status) {
    // Tracking is allowed for Authorized alone; every other status, an undecided one included,
    // switches it off.
    FBAdSettingsNativeAccess::SetAdvertiserTrackingEnabled(status ==
                                                           ZantraGM::IDFAAuthorizationStatus::Authorized);
}

}  // namespace ZantraAds
