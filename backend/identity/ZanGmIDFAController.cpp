/*
 * Answers tracking-authorisation questions where no permission is needed: the status is fixed, and
 * a caller waiting for a decision gets its callback straight away. Events, settings and the
 * waiting callback share one process-local record reached through State(), while the request flags
 * live in preferences. Depending on a remote setting, the trigger path either asks listeners to
 * open the game's own dialog or goes on to RequestAuthorization, which at most writes a flag.
 */
#include "backend/identity/ZanGmIDFAController.h"

#include <memory>
#include <utility>

#include "backend/remote/RemoteBool.h"
#include "backend/remote/RemoteInt.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"

namespace ZantraGM {
namespace {

struct Settings {
    RemoteInt _idfaAuthorizationInterval{"idfaAuthorizationInterval", 3};
    RemoteInt _idfaAuthorizationInitialThreshold{"idfaAuthorizationInitialThreshold", 1};
    RemoteBool _idfaAuthorizationEnabled{"idfaAuthorizationEnabled", true};
    RemoteBool _idfaAuthorizationWithCustomUi{"idfaAuthorizationWithCustomUi", false};
};

// The settings pointer stays null until RemoteSettings() is first called, so merely subscribing to
// an event creates no remote setting.
struct ControllerState {
    engine::Event<IDFAAuthorizationStatus> authorizationStatusChanged;
    engine::Event<bool, bool> customUiAuthorizationInitiated;
    engine::Event<bool, bool, int> nativeUiAuthorizationInitiated;
    std::function<void()> _callback;
    std::unique_ptr<Settings> settings;
    bool initializationRegistered = false;
    ZantraLog::ZanLog _log{"ZanGmIDFAController", ZantraLog::DebugLevels::Debug};
};

ControllerState& State() {
    static engine::ProcessLocal<ControllerState> state;
    return *state;
}

// Builds the settings for whichever comes first, the startup hook or a method that reads one;
// later calls get the same object.
Settings& RemoteSettings() {
    auto& state = State();
    if (!state.settings) state.settings = std::make_unique<Settings>();
    return *state.settings;
}

}  // namespace

engine::Event<IDFAAuthorizationStatus>& ZanGmIDFAController::AuthorizationStatusChanged() {
    return State().authorizationStatusChanged;
}
// Hands out the stored event itself, so listeners subscribe to the object that
// TriggerRequestAuthorization raises.
engine::Event<bool, bool>& ZanGmIDFAController::IDFACustomUiAuthorizationInitiated() {
    return State().customUiAuthorizationInitiated;
}
engine::Event<bool, bool, int>& ZanGmIDFAController::IDFANativeUiAuthorizationInitiated() {
    return State().nativeUiAuthorizationInitiated;
}

IDFAAuthorizationStatus ZanGmIDFAController::IDFAAuthorizationStatus() {
    // The leading :: is needed because inside this class the plain name finds the method, not the
    // enumeration.
    return ::ZantraGM::IDFAAuthorizationStatus::NotNecessary;
}

void ZanGmIDFAController::RegisterInitialization() {
    auto& state = State();
    if (state.initializationRegistered) return;
    state.initializationRegistered = true;
    engine::SceneManager::AddStartupHook(engine::StartupHook::AfterFirstScene, [] { Initialize(); });
}

void ZanGmIDFAController::Initialize() {
    // Called for its side effect alone: the settings get built, and the returned reference is not
    // needed.
    RemoteSettings();
}

bool ZanGmIDFAController::IsAuthorizationNeeded() {
    return false;
}

// The callback is stored and taken out again within this one call, so it is not left waiting
// afterwards. An empty callback is accepted and does nothing.
void ZanGmIDFAController::TryToInitiateAuthorization(bool, bool, std::function<void()> callback) {
    State()._callback = std::move(callback);
    ExecuteCallback();
}

void ZanGmIDFAController::ExecuteCallback() {
    // The local variable owns the function while it runs, so a callback that stores a new one does
    // not destroy itself.
    std::function<void()> callback = std::exchange(State()._callback, nullptr);
    if (callback) callback();
}

void ZanGmIDFAController::TriggerRequestAuthorization(bool atStart, bool isInitial) {
    if (!RemoteSettings()._idfaAuthorizationWithCustomUi) {
        // The literal flags lose nothing, since RequestAuthorization ignores both parameters.
        RequestAuthorization(false, false);
        return;
    }
    // Nothing is recorded on this path; the stored flag changes only through a later
    // RequestAuthorization or setter call.
    State().customUiAuthorizationInitiated.Raise(atStart, isInitial);
}

void ZanGmIDFAController::RequestAuthorization(bool, bool) {
    // With the setting off the preference stays as it was, so a later call can still record the
    // request once the setting is on.
    if (RemoteSettings()._idfaAuthorizationEnabled && !IDFAAuthorizationRequested())
        SetIDFAAuthorizationRequested(true);
}

bool ZanGmIDFAController::IDFAAuthorizationRequested() {
    return engine::Prefs::GetInt(_idfaAuthorizationRequestedKey, 0) == 1;
}
void ZanGmIDFAController::SetIDFAAuthorizationRequested(bool value) {
    engine::Prefs::SetInt(_idfaAuthorizationRequestedKey, value ? 1 : 0);
}
int ZanGmIDFAController::IDFAAuthorizationTotalTryCount() {
    return engine::Prefs::GetInt(_idfaAuthorizationTotalTryCountKey, 0);
}
void ZanGmIDFAController::SetIDFAAuthorizationTotalTryCount(int value) {
    engine::Prefs::SetInt(_idfaAuthorizationTotalTryCountKey, value);
}
bool ZanGmIDFAController::IDFAAuthorizationInGameInitialShown() {
    return engine::Prefs::GetInt(_idfaAuthorizationInGameInitialShownKey, 0) == 1;
}
void ZanGmIDFAController::SetIDFAAuthorizationInGameInitialShown(bool value) {
    engine::Prefs::SetInt(_idfaAuthorizationInGameInitialShownKey, value ? 1 : 0);
}

const ZantraLog::ZanLog& ZanGmIDFAController::Log() {
    return State()._log;
}

}  // namespace ZantraGM
