/*
 * Shows the tracking pre-prompt, keeps the banner hidden while it is up and passes the player's
 * choice on. Open counts the showing, subscribes to the events and either starts hiding the banner
 * or watches for one to appear; Close undoes this. Allow asks for authorisation, and the status
 * change that follows closes the overlay; Later closes it and runs the waiting callback directly.
 * _lastBannerVisibility tells Close and OnDestroy whether the banner has to come back.
 */
#include "ads/ui/IDFAAuthorizationOverlay.h"

#include <limits>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/attribution/ZanGMAppsFlyerController.h"
#include "ads/controller/ZanAdController.h"
#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraAds {

using ZantraCoroutine::CoroutineController;
using ZantraGM::ZanGmIDFAController;

namespace {
// The exact spelling is part of the reported values, and both reports share it.
const char* InvariantBool(bool value) {
    return value ? "True" : "False";
}
}  // namespace

IDFAAuthorizationOverlay::IDFAAuthorizationOverlay()
    : _log("IDFAAuthorizationOverlay", ZantraLog::DebugLevels::Debug) {}

void IDFAAuthorizationOverlay::Awake() {
    _headerString = std::make_unique<ZantraGM::RemoteString>("idfaAuthorizationHeader", DefaultHeader);
    _descriptionString =
        std::make_unique<ZantraGM::RemoteString>("idfaAuthorizationDesc", DefaultDescription);
    // Taken before the glow tween first runs, because StopGlow needs the untouched colour to go
    // back to.
    if (engine::Image* glow = _glowImage.Get()) _initialGlowColor = glow->GetColor();
}

int IDFAAuthorizationOverlay::TotalShowCount() const {
    return engine::Prefs::GetInt(_totalShowCountKey, 0);
}

void IDFAAuthorizationOverlay::SetTotalShowCount(int count) {
    engine::Prefs::SetInt(_totalShowCountKey, count);
}

// A stored key alone is not enough: the routine behind it may have ended by itself, so the
// scheduler is asked too.
bool IDFAAuthorizationOverlay::IsHidingBanner() const {
    return !_toggleBannerEnumerator.empty() &&
           CoroutineController::IsCoroutineRunning(_toggleBannerEnumerator);
}

void IDFAAuthorizationOverlay::Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    // Parameters of another type give null here, which later reads as both flags false. The cast
    // has to come before params is moved into the base class below.
    _params = std::dynamic_pointer_cast<IDFAAuthorizationOverlayParams>(params);
    const int shown = TotalShowCount();
    // The count stops at the largest int, where adding one would overflow. It is raised before the
    // player decides, so the first showing goes from 0 to 1 and is reported as 1.
    if (shown < std::numeric_limits<int>::max()) SetTotalShowCount(shown + 1);

    // Opened again while up, it still listens once to each event.
    UnsubscribeAll();
    ZanGmIDFAController::AuthorizationStatusChanged().Subscribe(
        this, &IDFAAuthorizationOverlay::OnAuthorizationStatusChanged);

    ZanAdController* ads = ZanAdController::Instance();
    _lastBannerVisibility = ads && ads->IsBannerVisible();
    if (_lastBannerVisibility) {
        StartHidingBanner();
    } else {
        // No banner is visible yet, but one may still arrive while the prompt is up. Either event,
        // a visibility change or a filled banner request, leads to OnBannerShown.
        ZanAdController::BannerVisibilityStateChanged().Subscribe(
            this, &IDFAAuthorizationOverlay::OnBannerVisibilityStateChanged);
        ZanAdController::AdRequestResult().Subscribe(this, &IDFAAuthorizationOverlay::OnAdRequestResult);
    }

    OverlayView::Open(std::move(params));
    _isShown = true;
    // Opening can come before Awake has run, and the strings read below would then be null.
    if (!_headerString) Awake();
    if (engine::Text* header = _headerText.Get()) header->SetText(_headerString->Value());
    if (engine::Text* description = _descriptionText.Get()) description->SetText(_descriptionString->Value());

    // Opened again while up: the glow starts over from the full colour.
    if (_glowTween.IsActive()) StopGlow();
    if (engine::Image* glow = _glowImage.Get()) {
        // Only the alpha moves, from its present value to 0 and back, endlessly until StopGlow
        // kills the tween. Started from a half-faded image it would swing over a smaller range,
        // hence the reset above.
        _glowTween = engine::Tweens::Color(*glow, glow->GetColor().WithAlpha(0.0f), GlowDuration)
                         .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void IDFAAuthorizationOverlay::Close() {
    UnsubscribeAll();
    // The hiding routine has to stop before the banner is shown again, or its next pass would hide
    // it once more.
    StopHidingBanner();
    OverlayView::Close();
    _isShown = false;
    StopGlow();
    if (_lastBannerVisibility)
        if (ZanAdController* ads = ZanAdController::Instance()) ads->ToggleBannerVisibility(true);
}

void IDFAAuthorizationOverlay::OnDestroy() {
    // Gone with its scene while up: the banner must not stay hidden for the rest of the run.
    if (!_isShown) return;
    _isShown = false;
    StopHidingBanner();
    if (_lastBannerVisibility)
        if (ZanAdController* ads = ZanAdController::Instance()) ads->ToggleBannerVisibility(true);
}

void IDFAAuthorizationOverlay::AllowClicked() {
    // The player has answered, so the glow ends now, although the overlay may stay up until the
    // status changes.
    StopGlow();
    ReportDecision("Allow");
    const bool atStart = _params && _params->OpenedAtStart();
    const bool isInitial = _params && _params->IsInitial();
    ZanGmIDFAController::RequestAuthorization(atStart, isInitial);
    // Where the platform needs no authorisation there is no system prompt, so no status change will ever
    // come to close the prompt: it closes now, and whoever waits for the decision goes on.
    if (ZanGmIDFAController::IDFAAuthorizationStatus() == ZantraGM::IDFAAuthorizationStatus::NotNecessary) {
        CloseOverlay();
        ZanGmIDFAController::ExecuteCallback();
    }
}

void IDFAAuthorizationOverlay::LaterClicked() {
    ReportDecision("Later");
    CloseOverlay();
    // No authorisation is requested on this path, so there is no status change to wait for and the
    // callback is run here.
    ZanGmIDFAController::ExecuteCallback();
}

// Any change of status ends the prompt, whatever the new value is.
void IDFAAuthorizationOverlay::OnAuthorizationStatusChanged(ZantraGM::IDFAAuthorizationStatus) {
    CloseOverlay();
}

void IDFAAuthorizationOverlay::OnBannerVisibilityStateChanged(bool visible) {
    if (visible) OnBannerShown();
}

void IDFAAuthorizationOverlay::OnAdRequestResult(AdFormat format, AdNetworkResult result) {
    // A banner request without a fill shows nothing, so the watch goes on.
    if (format == AdFormat::Banner && result == AdNetworkResult::Fill) OnBannerShown();
}

// Both watches are dropped at the first sign of a banner. A second event would otherwise start a
// second hiding routine and overwrite the only key by which the first can be stopped.
void IDFAAuthorizationOverlay::OnBannerShown() {
    ZanAdController::BannerVisibilityStateChanged().Unsubscribe(
        this, &IDFAAuthorizationOverlay::OnBannerVisibilityStateChanged);
    ZanAdController::AdRequestResult().Unsubscribe(this, &IDFAAuthorizationOverlay::OnAdRequestResult);
    // The banner was not visible at opening, but from now on it has to be brought back at the end.
    _lastBannerVisibility = true;
    StartHidingBanner();
}

void IDFAAuthorizationOverlay::StartHidingBanner() {
    engine::Routine routine = ToggleBannerVisibilityFalse(engine::Ref<IDFAAuthorizationOverlay>(this));
    // The key is made from the routine, so it must be taken before the routine is moved into the
    // scheduler.
    _toggleBannerEnumerator = CoroutineController::GenerateKey(routine);
    CoroutineController::StartCoroutine(std::move(routine), false);
}

void IDFAAuthorizationOverlay::StopHidingBanner() {
    // An empty key means that nothing was started or that it is already stopped, so repeated calls
    // do nothing.
    if (_toggleBannerEnumerator.empty()) return;
    CoroutineController::StopCoroutine(_toggleBannerEnumerator);
    _toggleBannerEnumerator.clear();
}

engine::Routine IDFAAuthorizationOverlay::ToggleBannerVisibilityFalse(
    engine::Ref<IDFAAuthorizationOverlay> self) {
    // The routine runs on the scheduler's worker, not on the view: it ends with the view.
    co_await engine::WaitForSeconds(BannerHideInterval);
    while (self) {
        // Hiding is repeated at every interval, so a banner that is shown again while the prompt
        // is up disappears at the next pass.
        if (ZanAdController* ads = ZanAdController::Instance()) ads->ToggleBannerVisibility(false);
        co_await engine::WaitForSeconds(BannerHideInterval);
    }
}

void IDFAAuthorizationOverlay::StopGlow() {
    // The tween is killed before the colour is set; a running one would overwrite it. The alpha
    // returns to 1 whatever the image started with.
    _glowTween.Kill();
    _glowTween = engine::Tween();
    if (engine::Image* glow = _glowImage.Get()) glow->SetColor(_initialGlowColor.WithAlpha(1.0f));
}

// Removes all three handlers, although Open adds the two banner ones only when no banner is
// visible at that moment.
void IDFAAuthorizationOverlay::UnsubscribeAll() {
    ZanGmIDFAController::AuthorizationStatusChanged().Unsubscribe(
        this, &IDFAAuthorizationOverlay::OnAuthorizationStatusChanged);
    ZanAdController::BannerVisibilityStateChanged().Unsubscribe(
        this, &IDFAAuthorizationOverlay::OnBannerVisibilityStateChanged);
    ZanAdController::AdRequestResult().Unsubscribe(this, &IDFAAuthorizationOverlay::OnAdRequestResult);
}

void IDFAAuthorizationOverlay::ReportDecision(const std::string& decision) {
    const bool atStart = _params && _params->OpenedAtStart();
    const bool isInitial = _params && _params->IsInitial();
    const std::string countKey = _totalShowCountKey;
    // The report may run after the overlay has closed or been destroyed, so the lambda holds
    // copies of what it needs and not the view itself.
    ZantraGM::ZanGm::DoAfterInitialized([decision, atStart, isInitial, countKey] {
        const ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
        // Without a configuration both experiment numbers are reported as 0.
        const int experimentId = config ? config->ExperimentId() : 0;
        const int experimentVariant = config ? config->ExperimentVariant() : 0;
        // Read when the report runs, not at the click: if the prompt is shown a second time before
        // initialisation ends, the first decision is reported with 2 as well.
        const int count = engine::Prefs::GetInt(countKey, 0);

        engine::Json parameters = engine::Json::object();
        parameters["AbTestId"] = experimentId;
        parameters["AbTestGroup"] = experimentVariant;
        parameters["Result"] = decision;
        parameters["AtStart"] = InvariantBool(atStart);
        parameters["IsInitial"] = InvariantBool(isInitial);
        parameters["Count"] = count;
        ZanAnalyticsController::Report("ATTCustomOverlay", std::nullopt, parameters);

        // The same values go to attribution as text, numbers included; without a controller only
        // the analytics report is sent.
        if (ZanGMAppsFlyerController* attribution = ZanGMAppsFlyerController::Instance())
            attribution->Report("ATTCustomOverlay", ZanGMAppsFlyerController::EventValues{
                                                        {"AbTestId", std::to_string(experimentId)},
                                                        {"AbTestGroup", std::to_string(experimentVariant)},
                                                        {"Result", decision},
                                                        {"AtStart", InvariantBool(atStart)},
                                                        {"IsInitial", InvariantBool(isInitial)},
                                                        {"Count", std::to_string(count)},
                                                    });
    });
}

}  // namespace ZantraAds
