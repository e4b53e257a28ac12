#pragma once

#include <functional>
#include <string_view>

#include "backend/identity/IDFAAuthorizationStatus.h"
#include "engine/core/Event.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// The one place where the backend client decides about the user's authorisation of advertising tracking:
// the system prompt, the game's own pre-prompt before it, and the callbacks waiting for the outcome.
//
// On Android no authorisation is needed: the status is NotNecessary, no system prompt is ever shown,
// every callback runs at once, and only an accepted pre-prompt is recorded. The status and system-prompt
// events exist so that listeners are written once; on Android nothing raises them.
class ZanGmIDFAController {
  public:
    ZanGmIDFAController() = delete;

    static constexpr std::string_view _idfaAuthorizationRequestedKey = "idfaAuthorizationRequested";
    static constexpr std::string_view _idfaAuthorizationTotalTryCountKey = "idfaAuthorizationTotalTryCount";
    static constexpr std::string_view _idfaAuthorizationInGameInitialShownKey =
        "idfaAuthorizationInGameInitialShown";

    // (status) a changed authorisation; never raised on Android.
    static engine::Event<::ZantraGM::IDFAAuthorizationStatus>& AuthorizationStatusChanged();
    // (atStart, isInitial) the game's own pre-prompt should open.
    static engine::Event<bool, bool>& IDFACustomUiAuthorizationInitiated();
    // (atStart, isInitial, count) the system prompt was started; never raised on Android.
    static engine::Event<bool, bool, int>& IDFANativeUiAuthorizationInitiated();

    // NotNecessary, at every moment.
    static ::ZantraGM::IDFAAuthorizationStatus IDFAAuthorizationStatus();

    // Has Initialize run once after the first scene of the process has loaded; the application calls it
    // before it boots. Repeated calls register nothing more.
    static void RegisterInitialization();
    // Makes the four remote settings ("idfaAuthorizationInterval" 3, "idfaAuthorizationInitialThreshold" 1,
    // "idfaAuthorizationEnabled" true, "idfaAuthorizationWithCustomUi" false). A setting read before this
    // runs is made at that read, so it never reads anything but its default or the server's value.
    static void Initialize();

    // Always false.
    static bool IsAuthorizationNeeded();
    // Keeps the callback as the one waiting for the decision and runs it at once; the flags are not used.
    static void TryToInitiateAuthorization(bool overrideInterval, bool atStart,
                                           std::function<void()> callback);
    // Runs the waiting callback, if any, and forgets it (before running it, so that the callback may hand
    // in a new one).
    static void ExecuteCallback();
    // Without the game's own pre-prompt ("idfaAuthorizationWithCustomUi" off) asks at once; with it,
    // raises IDFACustomUiAuthorizationInitiated(atStart, isInitial).
    static void TriggerRequestAuthorization(bool atStart, bool isInitial);
    // Records the request once per install, while "idfaAuthorizationEnabled" is on; the flags are not used.
    static void RequestAuthorization(bool atStart, bool isInitial);

    // Preference entries, each 0 when missing; the flags read true only for a stored 1.
    static bool IDFAAuthorizationRequested();
    static void SetIDFAAuthorizationRequested(bool value);
    static int IDFAAuthorizationTotalTryCount();
    static void SetIDFAAuthorizationTotalTryCount(int value);
    static bool IDFAAuthorizationInGameInitialShown();
    static void SetIDFAAuthorizationInGameInitialShown(bool value);

    static const ZantraLog::ZanLog& Log();
};

}  // namespace ZantraGM
