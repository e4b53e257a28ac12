/*
 * Stands between the game and the advert engine component on the same object: it relays the
 * engine's events to process-wide ones and forwards calls when the engine exists. It adds two time
 * gates of its own, the earliest date for the next interstitial and the end of a period without
 * forced adverts, which is also kept in the preferences. OnAwake connects the relays; Start then
 * loads the stored state and either resumes a running period or switches the engine's formats on.
 * Watched adverts, rewarded durations and late remote values move the interstitial date
 * afterwards.
 */
#include "ads/controller/ZanAdController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "ads/controller/InvariantDateText.h"
#include "ads/engine/ZanAdReporting.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraAds {
namespace {
using ZantraCoroutine::CoroutineController;
using ZantraUtils::InternetConnectionController;
using AdFormat = ZantraUtils::Models::AdFormat;
using Parameters = ZanAdController::Parameters;

// Held outside the controller, so a listener can subscribe before a controller exists and keeps
// its subscription when one is destroyed.
struct StaticEvents {
    engine::Event<> interstitialCantBeWatched;
    engine::Event<AdFormat, AdNetworkResult> adRequestResult;
    engine::Event<AdFormat> adStarted;
    engine::Event<AdFormat, AdUserResult> adFinished;
    engine::Event<const std::string&, AdUserResult, const Parameters&> rewardedVideoFinished;
    engine::Event<bool> bannerVisibilityStateChanged;
    engine::Event<bool> rewardedVideoWatchableStateChanged;
    engine::Event<> rewardedVideoStartRequestReceivedLocally;
    engine::Event<> interstitialStartAttempted;
    engine::Event<> startedToWaitForRewardedVideo;
    engine::Event<> stoppedToWaitForRewardedVideo;
    engine::Event<> disableForcedAdTimerFinished;
    engine::Event<> rewardedStartAttempted;
    engine::Event<bool> isForcedAdsActiveChanged;
};

StaticEvents& Events() {
    static engine::ProcessLocal<StaticEvents> events;
    return *events;
}

engine::DateTime Now() {
    return engine::Time::UtcNow();
}

// Banners are left out: their starts and finishes are relayed, but not passed to ZanAdReporting.
bool IsFullscreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::RewardedVideo;
}

// Real-time seconds as the scheduler takes them: finite, not negative, and within float range.
float DelaySeconds(double seconds) {
    // Written as a negation so that NaN also becomes 0; a plain test for seconds <= 0.0 would let
    // it through.
    if (!(seconds > 0.0)) return 0.0f;
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    return static_cast<float>(seconds < kMax ? seconds : kMax);
}
}  // namespace

ZanAdController::ZanAdController() : _log("ZanAdController", ZantraLog::DebugLevels::Debug) {}

engine::Event<>& ZanAdController::InterstitialCantBeWatched() {
    return Events().interstitialCantBeWatched;
}
engine::Event<AdFormat, AdNetworkResult>& ZanAdController::AdRequestResult() {
    return Events().adRequestResult;
}
engine::Event<AdFormat>& ZanAdController::AdStarted() {
    return Events().adStarted;
}
engine::Event<AdFormat, AdUserResult>& ZanAdController::AdFinished() {
    return Events().adFinished;
}
engine::Event<const std::string&, AdUserResult, const Parameters&>& ZanAdController::RewardedVideoFinished() {
    return Events().rewardedVideoFinished;
}
engine::Event<bool>& ZanAdController::BannerVisibilityStateChanged() {
    return Events().bannerVisibilityStateChanged;
}
engine::Event<bool>& ZanAdController::RewardedVideoWatchableStateChanged() {
    return Events().rewardedVideoWatchableStateChanged;
}
engine::Event<>& ZanAdController::RewardedVideoStartRequestReceivedLocally() {
    return Events().rewardedVideoStartRequestReceivedLocally;
}
engine::Event<>& ZanAdController::InterstitialStartAttempted() {
    return Events().interstitialStartAttempted;
}
engine::Event<>& ZanAdController::StartedToWaitForRewardedVideo() {
    return Events().startedToWaitForRewardedVideo;
}
engine::Event<>& ZanAdController::StoppedToWaitForRewardedVideo() {
    return Events().stoppedToWaitForRewardedVideo;
}
engine::Event<>& ZanAdController::DisableForcedAdTimerFinished() {
    return Events().disableForcedAdTimerFinished;
}
engine::Event<>& ZanAdController::RewardedStartAttempted() {
    return Events().rewardedStartAttempted;
}
engine::Event<bool>& ZanAdController::IsForcedAdsActiveChanged() {
    return Events().isForcedAdsActiveChanged;
}

ZantraAds::ZanAd* ZanAdController::ZanAd() {
    // The component lookup is repeated on each call until it succeeds, so the result can be null
    // and callers have to test it.
    if (ZantraAds::ZanAd* cached = _zanAd.Get()) return cached;
    _zanAd = engine::Ref<ZantraAds::ZanAd>(Object().GetComponent<ZantraAds::ZanAd>());
    return _zanAd.Get();
}

engine::DateTime ZanAdController::SafeAddSeconds(const engine::DateTime& date, double seconds) {
    // A date past the calendar's end stays at its end; one before its start stays at its start.
    const double ticks = seconds * static_cast<double>(engine::TimeSpan::TicksPerSecond);
    // The sum is made in double only to test the range, because adding in 64-bit integers could
    // overflow before the test.
    const double target = static_cast<double>(date.Ticks()) + ticks;
    // The negated comparison also sends NaN to the calendar's end.
    if (!(target < static_cast<double>(engine::DateTime::MaxTicks))) return engine::DateTime::MaxValue();
    if (!(target > 0.0)) return engine::DateTime::MinValue();
    // Only the offset is rounded; it is added to the integer ticks, so the date loses no precision
    // by passing through double.
    return engine::DateTime(date.Ticks() + static_cast<std::int64_t>(std::llround(ticks)), date.Kind());
}

// ---------------------------------------------------------------- waking and removal

void ZanAdController::OnAwake() {
    // Without an engine nothing is subscribed and no event is relayed, but the other methods still
    // work because each tests for null.
    ZantraAds::ZanAd* engineAd = ZanAd();
    if (!engineAd) {
        _log.Error("The advert engine is missing from the advert controller's object.", "OnAwake");
        return;
    }
    // Each subscription from here on needs its counterpart in OnDestroy, or the engine would keep
    // calling a destroyed controller.
    engineAd->AdRequestResult().Subscribe(this, &ZanAdController::OnAdRequestResult);
    engineAd->AdStarted().Subscribe(this, &ZanAdController::OnAdStarted);
    engineAd->AdFinished().Subscribe(this, &ZanAdController::OnAdFinished);
    engineAd->RewardedVideoFinished().Subscribe(this, &ZanAdController::OnRewardedVideoFinished);
    engineAd->BannerVisibilityStateChanged().Subscribe(this,
                                                       &ZanAdController::OnBannerVisibilityStateChanged);
    engineAd->RewardedVideoWatchableStateChanged().Subscribe(
        this, &ZanAdController::OnRewardedVideoWatchableStateChanged);
    engineAd->RewardedVideoStartRequestReceivedLocally().Subscribe(
        this, &ZanAdController::OnRewardedVideoStartRequestReceivedLocally);
    engineAd->InterstitialStartAttempted().Subscribe(this, &ZanAdController::OnInterstitialStartAttempted);
    engineAd->StartedToWaitForRewardedVideo().Subscribe(this,
                                                        &ZanAdController::OnStartedToWaitForRewardedVideo);
    engineAd->StoppedToWaitForRewardedVideo().Subscribe(this,
                                                        &ZanAdController::OnStoppedToWaitForRewardedVideo);
    engineAd->RewardedAttempted().Subscribe(this, &ZanAdController::OnRewardedAttempted);
}

void ZanAdController::OnDestroy() {
    // Done before the engine test below, so the remote value is released even when the engine is
    // already gone. _chosenCooldown does not own its target; it points at one of the two values
    // held by unique_ptr.
    if (_chosenCooldown)
        _chosenCooldown->ValueUpdated().Unsubscribe(this, &ZanAdController::OnChosenCooldownUpdated);
    _chosenCooldown = nullptr;
    // Uses the cached reference rather than ZanAd(), which would start a new component lookup
    // while the object is being destroyed.
    ZantraAds::ZanAd* engineAd = _zanAd.Get();
    if (!engineAd) return;
    engineAd->AdRequestResult().Unsubscribe(this, &ZanAdController::OnAdRequestResult);
    engineAd->AdStarted().Unsubscribe(this, &ZanAdController::OnAdStarted);
    engineAd->AdFinished().Unsubscribe(this, &ZanAdController::OnAdFinished);
    engineAd->RewardedVideoFinished().Unsubscribe(this, &ZanAdController::OnRewardedVideoFinished);
    engineAd->BannerVisibilityStateChanged().Unsubscribe(this,
                                                         &ZanAdController::OnBannerVisibilityStateChanged);
    engineAd->RewardedVideoWatchableStateChanged().Unsubscribe(
        this, &ZanAdController::OnRewardedVideoWatchableStateChanged);
    engineAd->RewardedVideoStartRequestReceivedLocally().Unsubscribe(
        this, &ZanAdController::OnRewardedVideoStartRequestReceivedLocally);
    engineAd->InterstitialStartAttempted().Unsubscribe(this, &ZanAdController::OnInterstitialStartAttempted);
    engineAd->StartedToWaitForRewardedVideo().Unsubscribe(this,
                                                          &ZanAdController::OnStartedToWaitForRewardedVideo);
    engineAd->StoppedToWaitForRewardedVideo().Unsubscribe(this,
                                                          &ZanAdController::OnStoppedToWaitForRewardedVideo);
    engineAd->RewardedAttempted().Unsubscribe(this, &ZanAdController::OnRewardedAttempted);
}

// ---------------------------------------------------------------- first frame

void ZanAdController::Start() {
    engine::SceneObject::DontDestroyOnLoad(Object());

    // Only the presence of the key counts, not its value. It has to be read before the next line
    // writes it, or no session would be the first.
    _isFirstSession = !engine::Prefs::HasKey(_isFirstSessionKey);
    if (_isFirstSession) engine::Prefs::SetInt(_isFirstSessionKey, 0);

    // Both values are created in every session: a first session starts with the postponement, but
    // OnAdFinished changes to the regular cooldown after the first watched interstitial.
    _interstitialCooldown = std::make_unique<ZantraGM::RemoteSeconds>("interstitialCooldown", 30.0f);
    _interstitialCooldownForFirstSession =
        std::make_unique<ZantraGM::RemoteInt>("postponeInterstitialsOnFirstSession", 120);

    // The cast gives both branches the same base type, so the reference binds to the chosen object
    // itself. ChosenCooldownSeconds depends on that, as it compares addresses.
    ZantraGM::RemoteVariable& chosen =
        _isFirstSession ? static_cast<ZantraGM::RemoteVariable&>(*_interstitialCooldownForFirstSession)
                        : *_interstitialCooldown;
    // Kept as the baseline from which OnChosenCooldownUpdated computes its correction.
    _initialInterstitialCooldown = ChosenCooldownSeconds(chosen);
    // A value that has already been updated needs no correction later, so _chosenCooldown is left
    // alone and there is nothing to unsubscribe.
    if (!chosen.IsUpdated()) {
        _chosenCooldown = &chosen;
        chosen.ValueUpdated().Subscribe(this, &ZanAdController::OnChosenCooldownUpdated);
    }

    _currentInterstitialCooldown = _initialInterstitialCooldown;
    // A session starts in cooldown: with the built-in values the first interstitial is held back
    // 120 seconds in a first session and 30 seconds in a later one.
    _nextInterstitalDate = SafeAddSeconds(Now(), _initialInterstitialCooldown);

    ZantraAds::ZanAd* engineAd = ZanAd();
    // The stopwatch exists only when this setting is on. An empty one turns the start and stop
    // code elsewhere into no-ops, so no other method has to read the setting.
    if (engineAd && engineAd->Settings().RewardedVideoSettings.ExtendNextInterstitialDateByRewardedDuration)
        _rewardedVideoStopwatch.emplace();

    if (engine::Prefs::HasKey(_adsDisabledUntilDateKey)) {
        // Text that cannot be parsed leaves the date as it was, so a damaged entry does not start
        // a period.
        if (auto date = InvariantDateText::Parse(engine::Prefs::GetString(_adsDisabledUntilDateKey)))
            _adsDisabledUntilDate = *date;
    }

    // Has to follow the loading of the stored date, since both branches depend on it. A period
    // that was running when the game closed goes on for its remaining time.
    if (_adsDisabledUntilDate > Now())
        StartAdsDisabledTimer();
    else
        InitializeAds();
}

int ZanAdController::ChosenCooldownSeconds(const ZantraGM::RemoteVariable& chosen) const {
    // Told apart by address, because the base type does not give the seconds in a common form.
    if (&chosen == _interstitialCooldown.get()) return _interstitialCooldown->WholeSeconds();
    return _interstitialCooldownForFirstSession ? _interstitialCooldownForFirstSession->Value() : 0;
}

void ZanAdController::OnChosenCooldownUpdated() {
    // The pointer is cleared first, so the correction is applied once; a further call ends at the
    // null test.
    ZantraGM::RemoteVariable* chosen = std::exchange(_chosenCooldown, nullptr);
    if (!chosen) return;
    chosen->ValueUpdated().Unsubscribe(this, &ZanAdController::OnChosenCooldownUpdated);
    // Shifts the running cooldown instead of restarting it, which keeps the time already waited
    // and any extension added meanwhile. With 120 at the start and 90 from the server the
    // difference is -30: the current cooldown becomes 90 and the next date moves 30 seconds
    // earlier. The 64-bit type keeps the subtraction from overflowing.
    const std::int64_t difference =
        static_cast<std::int64_t>(ChosenCooldownSeconds(*chosen)) - _initialInterstitialCooldown;
    const std::int64_t current = static_cast<std::int64_t>(_currentInterstitialCooldown) + difference;
    _currentInterstitialCooldown = static_cast<int>(
        std::clamp<std::int64_t>(current, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    _nextInterstitalDate = SafeAddSeconds(_nextInterstitalDate, static_cast<double>(difference));
}

// ---------------------------------------------------------------- relays

void ZanAdController::OnAdRequestResult(AdFormat format, AdNetworkResult result) {
    Events().adRequestResult.Raise(format, result);
}

void ZanAdController::OnAdStarted(AdFormat format) {
    // Listeners hear of the start before the reporting does; OnAdFinished keeps the same order.
    Events().adStarted.Raise(format);
    if (IsFullscreen(format)) ZanAdReporting::Get().AdStarted();
}

void ZanAdController::OnAdFinished(AdFormat format, AdUserResult result) {
    // Only a watched interstitial restarts the cooldown and is counted. With a 30-second cooldown,
    // one finished at 12:00:00 allows the next from 12:00:30. Other results leave the date alone,
    // so another attempt is possible at once if the cooldown is already over.
    if (format == AdFormat::Interstitial && result == AdUserResult::Watched) {
        // The remote value is created in Start; the fallback of 30 matches its default there and
        // covers an advert that finishes earlier.
        _currentInterstitialCooldown = _interstitialCooldown ? _interstitialCooldown->WholeSeconds() : 30;
        const engine::DateTime now = Now();
        _interstitialLastShownAt = now;
        _nextInterstitalDate = SafeAddSeconds(now, _currentInterstitialCooldown);
        const std::int32_t count = ShownInterstitialCount();
        // The count stops at the largest value instead of overflowing.
        if (count < std::numeric_limits<std::int32_t>::max()) SetShownInterstitialCount(count + 1);
        // The first-session postponement is used up: a late server value for it must not move the
        // regular cooldown that now paces the interstitials.
        if (_chosenCooldown && _chosenCooldown == _interstitialCooldownForFirstSession.get()) {
            // For example, a late 90 against the initial 120 would take 30 off the regular 30
            // seconds and leave no cooldown at all.
            _chosenCooldown->ValueUpdated().Unsubscribe(this, &ZanAdController::OnChosenCooldownUpdated);
            _chosenCooldown = nullptr;
        }
    }
    // Raised after the cooldown and the count are updated, so a listener that asks for either gets
    // the new state.
    Events().adFinished.Raise(format, result);
    if (IsFullscreen(format)) ZanAdReporting::Get().AdFinished();
}

void ZanAdController::OnRewardedVideoFinished(const std::string& reason, AdUserResult result,
                                              const Parameters& parameters) {
    // Only a measurement that was started for this video counts, and it counts once.
    if (_rewardedVideoStopwatch && _rewardedVideoStopwatch->IsRunning()) {
        _rewardedVideoStopwatch->Stop();
        // Time spent on the video does not use up the cooldown: with the next date at 12:00:30 and
        // 25 measured seconds it becomes 12:00:55. The time is added to the date itself and not to
        // the present, so a date long past can stay in the past.
        _nextInterstitalDate =
            SafeAddSeconds(_nextInterstitalDate, _rewardedVideoStopwatch->ElapsedSeconds());
        _rewardedVideoStopwatch->Reset();
    }
    Events().rewardedVideoFinished.Raise(reason, result, parameters);
}

void ZanAdController::StartRewardedStopwatch() {
    // Restart drops an earlier reading, so when a request is followed by a wait, only the time
    // from the end of the wait is counted.
    if (_rewardedVideoStopwatch) _rewardedVideoStopwatch->Restart();
}

void ZanAdController::OnBannerVisibilityStateChanged(bool visible) {
    Events().bannerVisibilityStateChanged.Raise(visible);
}

void ZanAdController::OnRewardedVideoWatchableStateChanged(bool watchable) {
    Events().rewardedVideoWatchableStateChanged.Raise(watchable);
}

void ZanAdController::OnRewardedVideoStartRequestReceivedLocally() {
    StartRewardedStopwatch();
    Events().rewardedVideoStartRequestReceivedLocally.Raise();
}

void ZanAdController::OnInterstitialStartAttempted() {
    Events().interstitialStartAttempted.Raise();
}

void ZanAdController::OnStartedToWaitForRewardedVideo() {
    Events().startedToWaitForRewardedVideo.Raise();
}

void ZanAdController::OnStoppedToWaitForRewardedVideo() {
    // A video shown after a wait is measured from here, just before its show, like one that was ready.
    StartRewardedStopwatch();
    Events().stoppedToWaitForRewardedVideo.Raise();
}

void ZanAdController::OnRewardedAttempted() {
    Events().rewardedStartAttempted.Raise();
}

// ---------------------------------------------------------------- state

bool ZanAdController::IsBannerReady() {
    ZantraAds::ZanAd* engineAd = ZanAd();
    return engineAd && engineAd->IsBannerReady();
}

bool ZanAdController::IsInterstitialReady() {
    ZantraAds::ZanAd* engineAd = ZanAd();
    return engineAd && engineAd->IsInterstitialReady();
}

bool ZanAdController::IsRewardedVideoReady() {
    ZantraAds::ZanAd* engineAd = ZanAd();
    return engineAd && engineAd->IsRewardedVideoReady();
}

bool ZanAdController::IsRewardedVideoCaching() {
    ZantraAds::ZanAd* engineAd = ZanAd();
    return engineAd && engineAd->IsRewardedVideoWatchable();
}

bool ZanAdController::IsRewardedVideoWatchable() {
    // Checked first, so a video that is already loaded is not offered while the device is offline.
    if (!InternetConnectionController::HasConnection()) return false;
    return IsRewardedVideoReady() || IsRewardedVideoCaching();
}

bool ZanAdController::IsBannerVisible() {
    ZantraAds::ZanAd* engineAd = ZanAd();
    return engineAd && engineAd->IsBannerVisible();
}

bool ZanAdController::IsForcedAdsActive() const {
    // Two independent conditions: the lasting switch, which counts as on when nothing is stored,
    // and no running period. During a period the result is false even with the switch on.
    return engine::Prefs::GetInt(_isAdsActiveKey, 1) == 1 && !(_adsDisabledUntilDate > Now());
}

void ZanAdController::SetIsForcedAdsActive(bool value) {
    // The arguments say what to remove, hence the negation: false removes banner and interstitial,
    // true removes nothing. Rewarded videos stay in both cases.
    ToggleAds(!value, !value, false);
    engine::Prefs::SetInt(_isAdsActiveKey, value ? 1 : 0);
    // Comes last, so listeners that read the preference find the new value.
    Events().isForcedAdsActiveChanged.Raise(value);
}

std::int32_t ZanAdController::ShownInterstitialCount() const {
    return engine::Prefs::GetInt(_shownInterstitialCountKey, 0);
}

void ZanAdController::SetShownInterstitialCount(std::int32_t count) {
    engine::Prefs::SetInt(_shownInterstitialCountKey, count);
}

bool ZanAdController::IsInterstitialInCooldown() const {
    // The comparison is strict, so the cooldown is over at the exact moment of the date.
    return _nextInterstitalDate > Now();
}

double ZanAdController::RemainingInterstitialCooldown() const {
    // Turns negative once the date has passed, so a countdown display has to limit it to 0 itself.
    return (_nextInterstitalDate - Now()).TotalSeconds();
}

// ---------------------------------------------------------------- operations

void ZanAdController::InitializeAds() {
    if (ZantraAds::ZanAd* engineAd = ZanAd()) {
        // Banner and interstitial follow the forced-advert state, while the third argument keeps
        // rewarded videos on regardless.
        const bool active = IsForcedAdsActive();
        engineAd->ToggleAds(active, active, true);
    }
}

void ZanAdController::StartBanner() {
    if (ZantraAds::ZanAd* engineAd = ZanAd()) engineAd->StartBannerAd();
}

std::string ZanAdController::StartInterstitial() {
    std::string result;
    // The cooldown is tested before the engine is asked, so a refused attempt does not reach it
    // and InterstitialStartAttempted is not relayed for it.
    if (IsInterstitialInCooldown()) {
        Events().interstitialCantBeWatched.Raise();
        result = StartInterstitialResult::OnCooldown;
    } else {
        ZantraAds::ZanAd* engineAd = ZanAd();
        // A missing engine and an engine that refuses both give AdFailed.
        result = engineAd && engineAd->StartInterstitialAd() ? StartInterstitialResult::AdStarted
                                                             : StartInterstitialResult::AdFailed;
    }
    _lastStartInterstitialResult = result;
    return result;
}

void ZanAdController::StartRewarded(const std::string& reason, const Parameters& parameters) {
    if (ZantraAds::ZanAd* engineAd = ZanAd()) engineAd->StartRewardedVideo(reason, parameters);
}

void ZanAdController::ToggleAds(bool shouldRemoveBanner, bool shouldRemoveInterstitial,
                                bool shouldRemoveRewarded) {
    // Here true means remove. The engine's own ToggleAds takes the opposite sense, as
    // InitializeAds shows, so the two argument lists must not be swapped.
    if (ZantraAds::ZanAd* engineAd = ZanAd())
        engineAd->RemoveAds(shouldRemoveBanner, shouldRemoveInterstitial, shouldRemoveRewarded);
}

void ZanAdController::ToggleBannerVisibility(bool toggle) {
    // A request to show becomes a request to hide while there is no connection; a request to hide
    // goes through either way.
    if (ZantraAds::ZanAd* engineAd = ZanAd())
        engineAd->ToggleBannerVisibility(toggle && InternetConnectionController::HasConnection());
}

void ZanAdController::DisableForcedAdsFor(int minutes) {
    if (minutes <= 0) return;
    const engine::DateTime now = Now();
    // A running period is extended, not replaced: 10 minutes asked for at 12:00 while one runs
    // until 12:05 end at 12:15.
    const engine::DateTime from = _adsDisabledUntilDate > now ? _adsDisabledUntilDate : now;
    // Multiplied as double, because a large number of minutes times 60 could overflow an int.
    const engine::DateTime end = SafeAddSeconds(from, static_cast<double>(minutes) * 60.0);
    // The stored text has whole seconds only, so after a restart the period can end up to a second
    // earlier than the date in memory.
    engine::Prefs::SetString(_adsDisabledUntilDateKey, InvariantDateText::Format(end));
    // Must be set before the timer starts, which takes its delay from this field.
    _adsDisabledUntilDate = end;
    ToggleBannerVisibility(false);
    StartAdsDisabledTimer();
}

void ZanAdController::StartAdsDisabledTimer() {
    // The earliest date stands for no period at all, so there is nothing to wait for.
    if (_adsDisabledUntilDate == engine::DateTime::MinValue()) return;
    if (ZantraAds::ZanAd* engineAd = ZanAd()) engineAd->ToggleAds(false, false, true);

    // A new timer (an extended period) replaces the one before: only the latest ends the period.
    const std::uint64_t timer = ++_adsDisabledTimer;
    // The wait can outlast the controller; through the reference the callback finds null then and
    // does nothing.
    engine::Ref<ZanAdController> self(this);
    CoroutineController::DoAfterGivenTime(DelaySeconds((_adsDisabledUntilDate - Now()).TotalSeconds()),
                                          [self, timer] {
                                              if (ZanAdController* controller = self.Get())
                                                  controller->OnAdsDisabledTimer(timer);
                                          });
}

void ZanAdController::OnAdsDisabledTimer(std::uint64_t timer) {
    // If timer 1 is pending when an extension starts timer 2, the first callback finds 1 against 2
    // and leaves, so the adverts do not come back at the old end.
    if (timer != _adsDisabledTimer) return;
    // The wait ran in real time while the period is kept on the wall clock; when the two disagree (the
    // device's clock was turned back, or rounding), wait for what is left.
    const double remaining = (_adsDisabledUntilDate - Now()).TotalSeconds();
    if (remaining > 0.0) {
        engine::Ref<ZanAdController> self(this);
        // Keeps the same number, so this further wait still counts as the latest and still gives
        // way to a newer period.
        CoroutineController::DoAfterGivenTime(DelaySeconds(remaining), [self, timer] {
            if (ZanAdController* controller = self.Get()) controller->OnAdsDisabledTimer(timer);
        });
        return;
    }
    if (ZantraAds::ZanAd* engineAd = ZanAd()) {
        // The end of the period does not by itself bring forced adverts back: if the stored switch
        // is off they stay off, yet the event below is raised all the same.
        const bool active = IsForcedAdsActive();
        engineAd->ToggleAds(active, active, true);
    }
    Events().disableForcedAdTimerFinished.Raise();
}

void ZanAdController::DelayInterstitialAdsFor(float seconds) {
    // The negated form turns away NaN along with zero and negative delays.
    if (!(seconds > 0.0f)) return;
    const engine::DateTime now = Now();
    // Counts from the end of a running period: 60 seconds asked for at 12:00 with adverts disabled
    // until 12:10 give 12:11. The result replaces the previous date, so a short delay can also
    // bring the next interstitial closer.
    const engine::DateTime from = _adsDisabledUntilDate > now ? _adsDisabledUntilDate : now;
    _nextInterstitalDate = SafeAddSeconds(from, static_cast<double>(seconds));
}

void ZanAdController::ResetInterstitialCooldown() {
    // Uses the length now in force, which is the session's starting value until an interstitial
    // has been watched.
    _nextInterstitalDate = SafeAddSeconds(Now(), _currentInterstitialCooldown);
}

void ZanAdController::RemoveInterstitialCooldown() {
    // The present moment is enough, because IsInterstitialInCooldown needs a date strictly later
    // than now.
    _nextInterstitalDate = Now();
}

void ZanAdController::DisableAllAds() {
    if (ZantraAds::ZanAd* engineAd = ZanAd()) engineAd->DisableAllAds();
}

void ZanAdController::SetContent(bool isAllowed) {
    // The choice is not kept here, so a call made while the engine is missing has no effect later.
    if (ZantraAds::ZanAd* engineAd = ZanAd()) engineAd->SetConsent(isAllowed, true);
}

void ZanAdController::ForceShowInterstitial() {
    // Goes straight to the engine: the cooldown is not consulted and _lastStartInterstitialResult
    // keeps its old value.
    if (ZantraAds::ZanAd* engineAd = ZanAd()) engineAd->ForceShowInterstitial();
}

}  // namespace ZantraAds
