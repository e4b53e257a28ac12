/*
 * Answers two requests of the backend client with screens. An update request goes straight to the
 * popup manager. A pre-prompt request stores its two flags in the process state, and OpenPrePrompt
 * then opens the overlay or, with another one up, subscribes to its closing and tries again from
 * OverlayOnClosed.
 */
#include "ads/ui/CommonUiController.h"

#include <memory>

#include "ads/ui/IDFAAuthorizationOverlayParams.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "foundation/navigation/CommonContentTypes.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/PopupManager.h"

namespace ZantraAds {

using ZantraNavigation::CommonContentTypes;
using ZantraNavigation::Nav;

namespace {

struct State {
    bool _openedAtStart = false;
    bool _isInitial = false;
    bool initializationRegistered = false;
};

State& GetState() {
    static engine::ProcessLocal<State> state;
    return *state;
}

// Opens the pre-prompt with the stored flags when no overlay is up; otherwise waits for the shown one to
// close.
void OpenPrePrompt() {
    ZantraNavigation::OverlayManager* overlays = Nav::Overlay();
    if (!overlays) {
        // The request is dropped here, not kept until a manager exists.
        engine::Log::Error("[CommonUiController]: no overlay manager to show the tracking pre-prompt.");
        return;
    }
    if (overlays->ActiveView()) {
        // One waiting request is enough: a second subscription would open the prompt twice.
        overlays->Closed.Unsubscribe(&CommonUiController::OverlayOnClosed);
        overlays->Closed.Subscribe(&CommonUiController::OverlayOnClosed);
        return;
    }
    // The flags are read at opening time. If a request with true, true waits behind an overlay and
    // one with false, false follows, a single prompt opens with false, false.
    const State& s = GetState();
    overlays->Open(std::make_shared<IDFAAuthorizationOverlayParams>(
        s._openedAtStart, s._isInitial, CommonContentTypes::IDFAAuthorizationOverlay, false, true, true));
}

}  // namespace

void CommonUiController::RegisterInitialization() {
    State& s = GetState();
    if (s.initializationRegistered) return;
    s.initializationRegistered = true;
    engine::SceneManager::AddStartupHook(engine::StartupHook::BeforeFirstScene, [] { Initialize(); });
}

void CommonUiController::Initialize() {
    auto& updateRequired = ZantraGM::ZanGmControllerBase::UpdateRequired();
    // Each handler is removed before it is added, so running this again does not make one event
    // call it twice.
    updateRequired.Unsubscribe(&CommonUiController::OnUpdateRequired);
    updateRequired.Subscribe(&CommonUiController::OnUpdateRequired);
    auto& prePrompt = ZantraGM::ZanGmIDFAController::IDFACustomUiAuthorizationInitiated();
    prePrompt.Unsubscribe(&CommonUiController::OnIDFACustomUiAuthorizationInitiated);
    prePrompt.Subscribe(&CommonUiController::OnIDFACustomUiAuthorizationInitiated);
}

void CommonUiController::OnUpdateRequired() {
    if (ZantraNavigation::PopupManager* popups = Nav::Popup())
        popups->Register(CommonContentTypes::UpdateRequiredPopup, ZantraNavigation::NavigationType::Stack);
    else
        engine::Log::Error("[CommonUiController]: no popup manager to show that an update is required.");
}

void CommonUiController::OnIDFACustomUiAuthorizationInitiated(bool openedAtStart, bool isInitial) {
    State& s = GetState();
    // Both flags are stored before OpenPrePrompt, which takes them from the state, perhaps only
    // after another overlay has closed.
    s._openedAtStart = openedAtStart;
    s._isInitial = isInitial;
    OpenPrePrompt();
}

void CommonUiController::OverlayOnClosed(const std::string& /*contentType*/) {
    // The handler is removed before the retry. Left in place, it would open the prompt again when
    // the prompt itself closes; removed after the retry, it would take away the subscription the
    // retry may have just made.
    if (ZantraNavigation::OverlayManager* overlays = Nav::Overlay())
        overlays->Closed.Unsubscribe(&CommonUiController::OverlayOnClosed);
    // If another overlay has come up by now, this subscribes again and the wait goes on.
    OpenPrePrompt();
}

// Both flags are false before the first request and keep their values after the prompt has closed.
bool CommonUiController::OpenedAtStart() {
    return GetState()._openedAtStart;
}
bool CommonUiController::IsInitial() {
    return GetState()._isInitial;
}

}  // namespace ZantraAds
