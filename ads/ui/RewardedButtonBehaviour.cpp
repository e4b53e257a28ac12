/*
 * Runs one rewarded-video attempt at a time for a button and turns whichever ending comes first
 * into a single Finish, which drops the handlers, sets the button and raises AdResulted. A start
 * subscribes to the facade's static events, then asks the facade for the video; the ending is a
 * finish, a display error, a request without fill or a start that took too long. Beside the
 * attempt, a handler on the advert engine reports watched videos and stays on until the button is
 * disabled. The advert-started event and the debug switch's reader are shared by all buttons.
 */
#include "ads/ui/RewardedButtonBehaviour.h"

#include "ads/controller/ZanAdController.h"
#include "backend/client/ZanGmControllerBase.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/CommonContentTypes.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraAds {

using ZantraCoroutine::CoroutineController;
using ZantraGM::ZanGmControllerBase;

namespace {

struct Statics {
    engine::Event<ZantraUtils::Models::AdFormat> adStarted;
    std::function<bool()> adsGodModeSource;
};

Statics& GetStatics() {
    static engine::ProcessLocal<Statics> statics;
    return *statics;
}

}  // namespace

RewardedButtonBehaviour::RewardedButtonBehaviour()
    : _rewardedStartTimeout("rewardedStartTimeout", 5.0f),
      _log("RewardedButtonBehaviour", ZantraLog::DebugLevels::Debug) {}

engine::Event<ZantraUtils::Models::AdFormat>& RewardedButtonBehaviour::AdStarted() {
    return GetStatics().adStarted;
}

void RewardedButtonBehaviour::SetAdsGodModeSource(std::function<bool()> source) {
    GetStatics().adsGodModeSource = std::move(source);
}

bool RewardedButtonBehaviour::AdsGodMode() {
    const auto& source = GetStatics().adsGodModeSource;
    // Without an installed reader the empty function is not called, and the switch reads as off.
    return source && source();
}

bool RewardedButtonBehaviour::IsInteractable() const {
    const engine::Button* button = _rewardedButton.Get();
    return button && button->Interactable();
}

void RewardedButtonBehaviour::ToggleRewardedButton(bool toggle) {
    if (engine::Button* button = _rewardedButton.Get()) button->SetInteractable(toggle);
}

void RewardedButtonBehaviour::OnEnable() {
    // Enabling also frees a button that a watched, non-reusable video had left switched off.
    ToggleRewardedButton(true);
}

void RewardedButtonBehaviour::OnDisable() {
    // Flag and source are cleared together, so the first start after enabling subscribes to the
    // engine again.
    _isSubbedToRewardEarnedEventOfZanAd = false;
    if (ZanAd* ad = _earnedSource.Get())
        ad->RewardedVideoFinished().Unsubscribe(this, &RewardedButtonBehaviour::OnRewardEarned);
    _earnedSource.Reset();
}

bool RewardedButtonBehaviour::CheckConnection() {
    if (ZantraUtils::InternetConnectionController::HasConnection()) return true;
    if (ZantraNavigation::OverlayManager* overlays = ZantraNavigation::Nav::Overlay())
        overlays->Open(ZantraNavigation::CommonContentTypes::NoInternetOverlay);
    return false;
}

void RewardedButtonBehaviour::StartRewarded(std::function<void(bool)> connectionCheckCallback,
                                            const std::string& reason) {
    const bool connected = CheckConnection();
    // The callback runs before the attempt begins, so a result handler it adds is in place even if
    // the attempt ends inside the call below. It is told about a failed check too.
    if (connectionCheckCallback) connectionCheckCallback(connected);
    if (!connected) return;
    AdStarted().Raise(AdFormat::RewardedVideo);
    StartRewarded(reason);
}

void RewardedButtonBehaviour::StartRewarded(const std::string& reason) {
    if (AdsGodMode()) {
        // The reference is tested when the second is over, since the button may be gone by then.
        // There is no return here: the normal attempt goes on below and reports its own outcome as
        // well.
        CoroutineController::DoAfterGivenTime(1.0f, [self = engine::Ref<RewardedButtonBehaviour>(this)] {
            if (self) self->AdResulted.Raise(true);
        });
    }

    // An engine made again (a new advert object) needs the handler again.
    if (!_isSubbedToRewardEarnedEventOfZanAd || !_earnedSource) {
        // With no engine yet the flag stays false, so a later start tries again.
        if (ZanAd* ad = ZanAd::Instance()) {
            ad->RewardedVideoFinished().Subscribe(this, &RewardedButtonBehaviour::OnRewardEarned);
            _earnedSource = engine::Ref<ZanAd>(ad);
            _isSubbedToRewardEarnedEventOfZanAd = true;
        }
    }

    // A start while an attempt is open takes its place: one set of handlers, or a watched video would be
    // reported once per start.
    UnsubscribeAttempt();
    // The number is copied into the time-out below. If attempt 1 is replaced by attempt 2 before
    // its delay is over, its time-out arrives with 1, finds 2 and does nothing.
    const std::uint64_t attempt = ++_attempt;
    _isAttemptOpen = true;
    _rewardedAdStarted = false;
    ZanAdController::RewardedVideoFinished().Subscribe(this,
                                                       &RewardedButtonBehaviour::OnRewardedVideoFinished);
    ZanAdController::AdRequestResult().Subscribe(this, &RewardedButtonBehaviour::OnAdRequestResult);
    // A video that fails to display ends with no finish event of its own.
    ZanAdController::AdFinished().Subscribe(this, &RewardedButtonBehaviour::OnAdFinished);

    ZanAdController* ads = ZanAdController::Instance();
    if (!ads) {
        // Finish still runs here, so the handlers just added are dropped and the caller gets its
        // false.
        _log.Error("No advert service in the scene; the attempt ends without a reward.", "StartRewarded");
        Finish(AdUserResult::NotAvailable);
        return;
    }

    // Only a loaded video is expected on screen soon, so only then is the button switched off and
    // the start timed. Otherwise the button stays as it is and the attempt waits for the request's
    // result.
    if (ads->IsRewardedVideoReady()) {
        ToggleRewardedButton(false);
        ZanAdController::AdStarted().Subscribe(this, &RewardedButtonBehaviour::OnStarted);
        ZanGmControllerBase::PauseStateChanged().Subscribe(this,
                                                           &RewardedButtonBehaviour::OnPauseStateChanged);
        CoroutineController::DoAfterGivenTime(_rewardedStartTimeout.Value(),
                                              [self = engine::Ref<RewardedButtonBehaviour>(this), attempt] {
                                                  if (self) self->OnStartTimeout(attempt);
                                              });
    }

    // Called last, so that an event raised during this call already finds its handlers.
    ads->StartRewarded(reason.empty() ? _reason : reason, Parameters());
}

void RewardedButtonBehaviour::OnStarted(AdFormat format) {
    if (format != AdFormat::RewardedVideo) return;
    UnsubscribeStartWatch();
    // Once on screen, load results are about the next video (the engine reloads as soon as this one
    // closes); one of them must not end this attempt before its finish arrives.
    ZanAdController::AdRequestResult().Unsubscribe(this, &RewardedButtonBehaviour::OnAdRequestResult);
    _rewardedAdStarted = true;
}

void RewardedButtonBehaviour::OnPauseStateChanged(bool paused) {
    engine::Log::Info(std::string("**** Application Paused : ") + (paused ? "True" : "False"));
    // A pause while the video is due counts as its start: the time-out then leaves the attempt
    // alone, and the finish event decides it. Resuming changes nothing.
    if (!paused) return;
    _rewardedAdStarted = true;
    UnsubscribeStartWatch();
    ZanAdController::AdRequestResult().Unsubscribe(this, &RewardedButtonBehaviour::OnAdRequestResult);
}

void RewardedButtonBehaviour::OnAdRequestResult(AdFormat format, AdNetworkResult result) {
    if (format != AdFormat::RewardedVideo) return;
    // Only the first rewarded result counts. A fill keeps the attempt open for its finish; any
    // other result ends it without a reward.
    ZanAdController::AdRequestResult().Unsubscribe(this, &RewardedButtonBehaviour::OnAdRequestResult);
    if (result == AdNetworkResult::Fill) return;
    Finish(AdUserResult::NotAvailable);
}

void RewardedButtonBehaviour::OnRewardedVideoFinished(const std::string&, AdUserResult result,
                                                      const Parameters&) {
    Finish(result);
}

void RewardedButtonBehaviour::OnRewardEarned(const std::string&, AdUserResult result, const Parameters&) {
    // Leaves the attempt and the button untouched, as this report may belong to a video another
    // button started.
    if (result == AdUserResult::Watched) AdResulted.Raise(true);
}

void RewardedButtonBehaviour::OnAdFinished(AdFormat format, AdUserResult result) {
    // Other results are left to the rewarded-finished handler, so that one video does not finish
    // the attempt twice.
    if (format != AdFormat::RewardedVideo || result != AdUserResult::Error) return;
    Finish(AdUserResult::Error);
}

void RewardedButtonBehaviour::OnStartTimeout(std::uint64_t attempt) {
    // A time-out of an attempt that has ended (or been replaced) has nothing left to end.
    if (attempt != _attempt || !_isAttemptOpen || _rewardedAdStarted) return;
    Finish(AdUserResult::Aborted);
}

void RewardedButtonBehaviour::Finish(AdUserResult result) {
    // Handlers and state are cleared before the result is raised, so a listener that starts the
    // button again from its callback opens a fresh attempt that nothing here resets afterwards.
    UnsubscribeAttempt();
    _isAttemptOpen = false;
    _rewardedAdStarted = false;
    const bool watched = result == AdUserResult::Watched;
    // Off only after a watched video on a button that is not reusable; an aborted or failed
    // attempt frees it for another try.
    ToggleRewardedButton(!watched || _isReusable);
    AdResulted.Raise(watched);
}

void RewardedButtonBehaviour::UnsubscribeStartWatch() {
    // Also reached when no video was ready and neither handler was added, so removing an absent
    // handler must stay harmless.
    ZanAdController::AdStarted().Unsubscribe(this, &RewardedButtonBehaviour::OnStarted);
    ZanGmControllerBase::PauseStateChanged().Unsubscribe(this, &RewardedButtonBehaviour::OnPauseStateChanged);
}

void RewardedButtonBehaviour::UnsubscribeAttempt() {
    UnsubscribeStartWatch();
    ZanAdController::RewardedVideoFinished().Unsubscribe(this,
                                                         &RewardedButtonBehaviour::OnRewardedVideoFinished);
    ZanAdController::AdRequestResult().Unsubscribe(this, &RewardedButtonBehaviour::OnAdRequestResult);
    ZanAdController::AdFinished().Unsubscribe(this, &RewardedButtonBehaviour::OnAdFinished);
}

}  // namespace ZantraAds
