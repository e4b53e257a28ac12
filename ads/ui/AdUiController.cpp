/*
 * Drives the overlays around the wait for a rewarded video. Initialize keeps one lasting
 * subscription, to the start of a wait; the start handler adds two more, to the wait's end and to
 * the advert's end, and whichever ends the wait drops both. The isWaiting flag links these
 * handlers with the deferred opening in ReplaceOverlayWith.
 */
#include "ads/ui/AdUiController.h"

#include "ads/controller/ZanAdController.h"
#include "ads/ui/AdContentTypes.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "foundation/navigation/CommonContentTypes.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"

namespace ZantraAds {

using ZantraNavigation::Nav;

namespace {

struct State {
    bool isWaiting = false;
    bool initializationRegistered = false;
};

State& GetState() {
    static engine::ProcessLocal<State> state;
    return *state;
}

void StopListeningToTheWait() {
    ZanAdController::StoppedToWaitForRewardedVideo().Unsubscribe(
        &AdUiController::OnStoppedToWaitForRewardedVideo);
    ZanAdController::AdFinished().Unsubscribe(&AdUiController::OnAdFinished);
    GetState().isWaiting = false;
}

// Closes whatever overlay is up, then opens the one given (refused if another has come up meanwhile).
void ReplaceOverlayWith(const char* contentType, bool onlyWhileWaiting) {
    ZantraNavigation::OverlayManager* overlays = Nav::Overlay();
    if (!overlays) return;
    overlays->CloseAndDo([contentType, onlyWhileWaiting] {
        // With another overlay up the opening comes only after it has closed; a wait that has ended by then
        // would leave the loading overlay up with nothing left to close it.
        if (onlyWhileWaiting && !GetState().isWaiting) return;
        // The manager is asked for again because this may run later, when the one fetched above
        // may be gone.
        if (ZantraNavigation::OverlayManager* current = Nav::Overlay()) current->Open(contentType);
    });
}

}  // namespace

void AdUiController::RegisterInitialization() {
    State& s = GetState();
    if (s.initializationRegistered) return;
    s.initializationRegistered = true;
    engine::SceneManager::AddStartupHook(engine::StartupHook::BeforeFirstScene, [] { Initialize(); });
}

void AdUiController::Initialize() {
    auto& started = ZanAdController::StartedToWaitForRewardedVideo();
    // Unsubscribing first keeps a single subscription over repeated calls.
    started.Unsubscribe(&AdUiController::OnStartedToWaitForRewardedVideo);
    started.Subscribe(&AdUiController::OnStartedToWaitForRewardedVideo);
}

void AdUiController::OnStartedToWaitForRewardedVideo() {
    // A wait that starts while another is running would otherwise subscribe both handlers twice.
    StopListeningToTheWait();
    ZanAdController::StoppedToWaitForRewardedVideo().Subscribe(
        &AdUiController::OnStoppedToWaitForRewardedVideo);
    ZanAdController::AdFinished().Subscribe(&AdUiController::OnAdFinished);
    // Must be set before the overlay is requested: the callback may run at once and would refuse
    // to open while the flag is false.
    GetState().isWaiting = true;
    ReplaceOverlayWith(ZantraNavigation::CommonContentTypes::LoadingOverlay, true);
}

void AdUiController::OnStoppedToWaitForRewardedVideo() {
    // The flag is cleared before closing, so a loading overlay still queued behind another one is
    // dropped when its turn comes.
    StopListeningToTheWait();
    if (ZantraNavigation::OverlayManager* overlays = Nav::Overlay()) overlays->Close();
}

void AdUiController::OnAdFinished(ZantraUtils::Models::AdFormat format, AdUserResult result) {
    // A banner or interstitial that finishes meanwhile does not end the wait.
    if (format != ZantraUtils::Models::AdFormat::RewardedVideo) return;
    StopListeningToTheWait();
    if (result == AdUserResult::NotAvailable) {
        // Passes false because the wait was ended just above; with true the callback would refuse
        // to open this overlay.
        ReplaceOverlayWith(AdContentTypes::AdsNotReadyOverlay, false);
    } else if (ZantraNavigation::OverlayManager* overlays = Nav::Overlay()) {
        overlays->Close();
    }
}

bool AdUiController::IsWaiting() {
    return GetState().isWaiting;
}

}  // namespace ZantraAds
