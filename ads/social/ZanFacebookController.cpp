/*
 * Starts the social SDK after the first scene and reports the activation once the tracking flag is
 * set. Initialize reaches GoOn at once when the SDK is already up, otherwise through
 * OnInitComplete. GoOn activates directly or, while the tracking status is undetermined, leaves
 * flag and activation to OnAuthorizationStatusChanged.
 */
#include "ads/social/ZanFacebookController.h"

#include "backend/identity/ZanGmIDFAController.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/social/SocialSdk.h"

namespace ZantraAds {
namespace {
using ZantraGM::IDFAAuthorizationStatus;
using ZantraGM::ZanGmIDFAController;

struct SocialState {
    ZantraLog::ZanLog log{"ZanFacebookController", ZantraLog::DebugLevels::Debug};
};

SocialState& State() {
    static engine::ProcessLocal<SocialState> state;
    return *state;
}

void GoOn() {
    auto& sdk = platform::SocialSdk::Get();
    sdk.SetDataProcessingOptions({});
    if (ZanGmIDFAController::IsAuthorizationNeeded()) {
        const IDFAAuthorizationStatus status = ZanGmIDFAController::IDFAAuthorizationStatus();
        if (status == IDFAAuthorizationStatus::NotDetermined) {
            // The player has not decided yet. Returning here keeps the activation from being
            // reported before the flag is set, and from being reported a second time by the
            // handler.
            ZanGmIDFAController::AuthorizationStatusChanged().Subscribe(
                &ZanFacebookController::OnAuthorizationStatusChanged);
            return;
        }
        // Only Authorized turns the flag on; every other settled status turns it off.
        sdk.SetAdvertiserTrackingEnabled(status == IDFAAuthorizationStatus::Authorized);
    } else {
        sdk.SetAdvertiserTrackingEnabled(true);
    }
    sdk.ActivateApp();
}

void OnInitComplete() {
    if (platform::SocialSdk::Get().IsInitialized()) {
        GoOn();
    } else {
        // After a failed start no options, flag or activation are sent.
        State().log.Error("Failed to Initialize the Facebook SDK", "");
    }
}

// The SDK's own screens cover the game: hold the game's time while they do.
void OnHideUnity(bool isGameShown) {
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
}  // namespace

const ZantraLog::ZanLog& ZanFacebookController::Log() {
    return State().log;
}

void ZanFacebookController::RegisterInitialization() {
    engine::SceneManager::AddStartupHook(engine::StartupHook::AfterFirstScene, [] { Initialize(); });
}

void ZanFacebookController::Initialize() {
    auto& sdk = platform::SocialSdk::Get();
    if (sdk.IsInitialized()) {
        GoOn();
        return;
    }
    sdk.Init(&OnInitComplete, &OnHideUnity);
}

void ZanFacebookController::OnAuthorizationStatusChanged(IDFAAuthorizationStatus status) {
    // Removing the handler first makes it run once, so a later status change does not report
    // another activation.
    ZanGmIDFAController::AuthorizationStatusChanged().Unsubscribe(
        &ZanFacebookController::OnAuthorizationStatusChanged);
    auto& sdk = platform::SocialSdk::Get();
    sdk.SetAdvertiserTrackingEnabled(status == IDFAAuthorizationStatus::Authorized);
    sdk.ActivateApp();
}

}  // namespace ZantraAds
