/*
 * Sends the player's attribution data, push token and advertising id to the backend, and passes ad
 * events on to a session reporting object. The three uploads share one pattern: a routine checks
 * its preconditions, posts a form with the player id, waits, then either sets a "done" flag in the
 * configuration or logs the failure and schedules itself again through Retry. Those flags keep
 * later calls from repeating an accepted upload, except where the advertising id is sent on
 * purpose once more. Routines and delayed callbacks carry a weak token and stop when it has
 * expired.
 */
#include "backend/reporting/ZanGmReporting.h"

#include <string_view>
#include <utility>

#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "backend/net/ExtensionMethods.h"
#include "backend/net/JsonValueText.h"
#include "backend/net/ZanGmHelper.h"
#include "backend/net/ZanGmRequests.h"
#include "backend/reporting/detail/ClientLinks.h"
#include "engine/core/ProcessState.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {

using ZantraCoroutine::CoroutineController;
namespace rd = detail;

namespace {

// One shared object: the attribution routine hands it to the parser as the output, and
// AppsFlyerAttributionParameters returns a reference to it. A caller that keeps the reference sees
// later answers, not a snapshot.
engine::Json& AttributionParameters() {
    static engine::ProcessLocal<engine::Json> parameters;
    return *parameters;
}

std::string FailureText(std::string_view what, const platform::HttpRequest& request) {
    return std::string(what) + "\nresponseCode: " + std::to_string(request.ResponseCode()) +
           "\nerror: " + rd::ForLog(request.Error()) + "\ntext: " + rd::ForLog(request.Text());
}

// The form needs the player id, so the three upload routines check that the client is initialized
// before they call this.
platform::HttpForm PlayerForm() {
    platform::HttpForm form = rd::CreateRequest();
    form.AddField("playerId", ZanGm::PlayerId());
    return form;
}

}  // namespace

ZanGmReporting::ZanGmReporting() {
    ZanGmConfig::AdvertisingIdReceived().Subscribe(this, &ZanGmReporting::OnAdvertisingIdReceived);
    // The status event is followed only while the choice is still open. The flag records the
    // subscription, so that it is removed once, by the handler or by the destructor.
    if (ZanGmIDFAController::IDFAAuthorizationStatus() == IDFAAuthorizationStatus::NotDetermined) {
        ZanGmIDFAController::AuthorizationStatusChanged().Subscribe(
            this, &ZanGmReporting::OnAuthorizationStatusChanged);
        followsAuthorization_ = true;
    }
    // The ad methods use this pointer without a check, so it has to exist from construction on.
    _zanGmSessionReporting = std::make_unique<ZanGmSessionReporting>();
}

ZanGmReporting::~ZanGmReporting() {
    ZanGmConfig::AdvertisingIdReceived().Unsubscribe(this, &ZanGmReporting::OnAdvertisingIdReceived);
    if (followsAuthorization_)
        ZanGmIDFAController::AuthorizationStatusChanged().Unsubscribe(
            this, &ZanGmReporting::OnAuthorizationStatusChanged);
}

const engine::Json& ZanGmReporting::AppsFlyerAttributionParameters() {
    return AttributionParameters();
}

void ZanGmReporting::AdStarted() {
    // The ad flag is set before the session handler runs, and AdFinished keeps the same order with
    // false.
    _zanGmSessionReporting->SetIsAdOnProgress(true);
    _zanGmSessionReporting->HandleTimerAndReportSession(true);
}

void ZanGmReporting::AdFinished() {
    _zanGmSessionReporting->SetIsAdOnProgress(false);
    _zanGmSessionReporting->HandleTimerAndReportSession(false);
}

void ZanGmReporting::SaveAdWatched(const ImpressionData& impressionData) {
    _zanGmSessionReporting->SaveAdWatched(impressionData);
}

void ZanGmReporting::SaveAdWatched(ZantraUtils::Models::AdFormat adFormat) {
    _zanGmSessionReporting->SaveAdWatched(adFormat);
}

void ZanGmReporting::UpdateEstimatedAdRevenue(double revenue, ZantraUtils::Models::AdFormat adFormat) {
    _zanGmSessionReporting->UpdateEstimatedAdRevenue(revenue, adFormat);
}

// Actions passed in capture a raw this, so the token is tested just before the call. An action due
// after destruction is dropped.
void ZanGmReporting::Retry(std::function<void()> action) {
    std::weak_ptr<Alive> alive = alive_;
    CoroutineController::DoAfterGivenTime(static_cast<float>(_retryInterval),
                                          [alive, action = std::move(action)] {
                                              if (!alive.expired()) action();
                                          });
}

// --- attribution -------------------------------------------------------------------------------------

void ZanGmReporting::UpdatePlayerAttribution() {
    CoroutineController::StartCoroutine(UpdatePlayerAppsFlyerAttributionRoutine(alive_), false);
}

engine::Routine ZanGmReporting::UpdatePlayerAppsFlyerAttributionRoutine(std::weak_ptr<Alive> alive) {
    if (alive.expired()) co_return;
    // Ends without scheduling anything when the client is not ready, no conversion data is there
    // yet, or an earlier answer was accepted. A call made too early has to be repeated by the
    // caller.
    if (!ZanGm::IsInitialized() || ZanGmConfig::ConversionData().empty() ||
        ZanGmConfig::IsAttributionUpdated())
        co_return;

    platform::HttpForm form = PlayerForm();
    form.AddField("conversionData", ZanGmConfig::ConversionData());
    auto request = rd::CreatePost(ZanGmRequests::UpdatePlayerAppsFlyerAttributes, form);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    if (alive.expired()) co_return;

    bool accepted = false;
    // Another status leaves the shared parameters from an earlier answer as they were, since the
    // parser is not called.
    if (request->ResponseCode() == 200) {
        accepted = ZanGmHelper::TryGetServerResult(request->Text(), AttributionParameters());
    }
    if (accepted) {
        ZanGmConfig::SetIsAttributionUpdated(true);
        const engine::Json& answer = AttributionParameters();
        // A missing or null member leaves the configured value unchanged. An answer with
        // "refSource" set and "refCampaign" null calls only SetRefSource of these two.
        const auto store = [&answer](const char* member, void (*set)(const std::string&)) {
            const auto it = answer.find(member);
            if (it != answer.end() && !it->is_null()) set(JsonValueText(*it));
        };
        store("refSource", &ZanGmConfig::SetRefSource);
        store("refCampaign", &ZanGmConfig::SetRefCampaign);
        store("refAdGroup", &ZanGmConfig::SetRefAdGroup);
        store("refCreative", &ZanGmConfig::SetRefCreative);
    } else {
        Log_.Error(FailureText("UpdatePlayerAppsFlyerAttribution FAILED!", *request));
        // The retry starts the whole routine again, checks included, so it ends quietly if the
        // attribution has been accepted in the meantime.
        Retry([this] { UpdatePlayerAttribution(); });
    }
}

// --- push token --------------------------------------------------------------------------------------

void ZanGmReporting::UpdatePushToken(const std::string& pushToken, const std::string& oneSignalId) {
    std::weak_ptr<Alive> alive = alive_;
    // The strings are copied into the callback because it may run long after the caller's
    // references have ended. The token is tested before this object is used.
    ZanGm::DoAfterInitialized([this, alive, pushToken, oneSignalId] {
        if (alive.expired()) return;
        CoroutineController::StartCoroutine(UpdatePushTokenRoutine(alive_, pushToken, oneSignalId), false);
    });
}

engine::Routine ZanGmReporting::UpdatePushTokenRoutine(std::weak_ptr<Alive> alive, std::string pushToken,
                                                       std::string oneSignalId) {
    if (alive.expired()) co_return;
    // An empty token is refused without a retry, since repeating the same call could not succeed.
    if (pushToken.empty()) {
        Log_.Error("Push token can NOT be empty");
        co_return;
    }
    // Once the sent flag is set, later calls and pending retries end here without a request.
    if (ZanGmConfig::IsPushTokenSent() || !ZanGm::IsInitialized()) co_return;

    platform::HttpForm form = PlayerForm();
    form.AddField("pushToken", pushToken);
    auto request = rd::CreatePost(ZanGmRequests::UpdatePlayerPushAttributes, form);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    if (alive.expired()) co_return;

    engine::Json answer;
    // Status 200 alone is not enough; the server result must also be read successfully before the
    // flag is set.
    if (request->ResponseCode() == 200 && ZanGmHelper::TryGetServerResult(request->Text(), answer)) {
        ZanGmConfig::SetIsPushTokenSent(true);
    } else {
        Log_.Error(FailureText("Push Attributes Update FAILED!", *request));
        // The routine's own parameters end with it, so the retry takes copies.
        Retry([this, pushToken, oneSignalId] { UpdatePushToken(pushToken, oneSignalId); });
    }
}

// --- advertising id ----------------------------------------------------------------------------------

void ZanGmReporting::OnAdvertisingIdReceived() {
    std::weak_ptr<Alive> alive = alive_;
    // The id can arrive before the controller is initialized, so the configuration is looked up
    // only in the callback. This path uploads in the first session only, and passes false so that
    // an id already accepted is not sent again.
    rd::DoAfterControllerInitialized([this, alive] {
        if (alive.expired()) return;
        const ZanGmConfig* config = rd::Config();
        if (config != nullptr && config->IsFirstSession()) UpdatePlayerAdvertisingId(false);
    });
}

void ZanGmReporting::OnAuthorizationStatusChanged(IDFAAuthorizationStatus status) {
    // The first event ends the subscription, whatever the status. An answer other than Authorized
    // therefore uploads nothing, and later changes are not followed.
    if (followsAuthorization_) {
        ZanGmIDFAController::AuthorizationStatusChanged().Unsubscribe(
            this, &ZanGmReporting::OnAuthorizationStatusChanged);
        followsAuthorization_ = false;
    }
    // Passing true gets past the "already updated" check, so the id is sent after consent even if
    // an earlier upload was accepted.
    if (status == IDFAAuthorizationStatus::Authorized) UpdatePlayerAdvertisingId(true);
}

void ZanGmReporting::UpdatePlayerAdvertisingId(bool skipAdvertisingIdUpdated) {
    CoroutineController::StartCoroutine(UpdateAdvertisingIdCoroutine(alive_, skipAdvertisingIdUpdated),
                                        false);
}

engine::Routine ZanGmReporting::UpdateAdvertisingIdCoroutine(std::weak_ptr<Alive> alive,
                                                             bool skipAdvertisingIdUpdated) {
    if (alive.expired()) co_return;
    // The id is read again on each attempt, so a retry sends the one known by then. The local copy
    // keeps the checked and the sent value the same across the routine.
    const std::string advertisingId = ZanGmConfig::AdvertisingId();
    // With no usable id there is nothing to repeat, so the routine ends without a retry.
    if (advertisingId.empty() || advertisingId == ZanGmConfig::ZeroAdvertisingId) co_return;
    // Instead of waiting inside the routine, a new one is started after initialization, and it
    // goes through the checks again. The skip choice is carried along.
    if (!ZanGm::IsInitialized()) {
        ZanGm::DoAfterInitialized([this, alive, skipAdvertisingIdUpdated] {
            if (!alive.expired()) UpdatePlayerAdvertisingId(skipAdvertisingIdUpdated);
        });
        co_return;
    }
    // Tested only now, so an upload accepted while this one was put off is noticed and not
    // repeated.
    if (!skipAdvertisingIdUpdated && ZanGmConfig::IsAdvertisingIdUpdated()) co_return;

    platform::HttpForm form = PlayerForm();
    form.AddField("advertiserId", advertisingId);
    auto request = rd::CreatePost(ZanGmRequests::UpdatePlayerAdvertiserId, form);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    if (alive.expired()) co_return;

    // Only the status counts here: the backend's answer to this upload carries nothing the client needs.
    if (request->ResponseCode() == 200) {
        ZanGmConfig::SetIsAdvertisingIdUpdated(true);
    } else {
        Log_.Error("Player Advertising Id could NOT be updated! Retrying...");
        // The skip choice is passed on unchanged. A forced upload stays forced, while an ordinary
        // one ends at the flag check if another upload has succeeded by then.
        Retry([this, skipAdvertisingIdUpdated] { UpdatePlayerAdvertisingId(skipAdvertisingIdUpdated); });
    }
}

}  // namespace ZantraGM
