/*
 * Forwards advert, consent and session events to the attribution SDK and takes the SDK's
 * conversion data back into the backend's records. Start subscribes the handlers, then initialises
 * and starts the SDK; the On... handlers turn each event into a Report call, or into LogAdRevenue
 * for impressions. Conversion data goes through OnConversionDataSuccess to SetAttribution, which
 * requests the backend upload and completes the deeplink check. Work that needs the backend is
 * passed to DoAfterInitialized, with a Ref to the component where it uses one. The token and the
 * consent details are process-wide, the attribution status belongs to the component.
 */
#include "ads/attribution/ZanGMAppsFlyerController.h"

#include <utility>

#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"
#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "backend/reporting/ZanGmReporting.h"
#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "foundation/device/DeviceUtility.h"

namespace ZantraAds {
namespace {
using ZantraGM::IDFAAuthorizationStatus;
using ZantraGM::ZanGmIDFAController;

// Shared by the whole process, so the token can be set before a component exists and the consent
// details outlast the component that recorded them.
struct AttributionState {
    std::string devToken;
    // The last native tracking request, for the "ATTNativeOverlay" report.
    bool isAuthorizationInitiatedAtStart = false;
    int authorizationCount = 0;
    bool isInitialAuthorization = false;
    ZantraLog::ZanLog log{"ZanGMAppsFlyerController", ZantraLog::DebugLevels::Debug};
};

AttributionState& State() {
    static engine::ProcessLocal<AttributionState> state;
    return *state;
}

// Event values are sent as text, and these capitalised words are the form a flag takes in them.
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Here the result is sent by name, while the engine analytics connector sends the number for its
// event of the same name. A value outside the enumerators reads "Error".
const char* ResultName(AdUserResult result) {
    switch (result) {
        case AdUserResult::Watched:
            return "Watched";
        case AdUserResult::Aborted:
            return "Aborted";
        case AdUserResult::NotAvailable:
            return "NotAvailable";
        case AdUserResult::Error:
            return "Error";
    }
    return "Error";
}

const char* StatusName(IDFAAuthorizationStatus status) {
    switch (status) {
        case IDFAAuthorizationStatus::NotNecessary:
            return "NotNecessary";
        case IDFAAuthorizationStatus::NotDetermined:
            return "NotDetermined";
        case IDFAAuthorizationStatus::Restricted:
            return "Restricted";
        case IDFAAuthorizationStatus::Denied:
            return "Denied";
        case IDFAAuthorizationStatus::Authorized:
            return "Authorized";
    }
    // A status outside the enumerators is reported as not determined.
    return "NotDetermined";
}
}  // namespace

const ZantraLog::ZanLog& ZanGMAppsFlyerController::Log() {
    return State().log;
}

const std::string& ZanGMAppsFlyerController::DevToken() {
    return State().devToken;
}
// Start reads the token when it calls InitSdk, so it has to be set before then; setting it later
// does not pass it on to the SDK.
void ZanGMAppsFlyerController::SetDevToken(std::string devToken) {
    State().devToken = std::move(devToken);
}

// The order matters: the handlers are subscribed first, then the SDK is configured and given its
// listener, and StartSdk comes after that, so whatever the SDK reports while starting finds its
// handler in place.
void ZanGMAppsFlyerController::Start() {
    engine::SceneObject::DontDestroyOnLoad(Object());

    // Listens only while the user's decision is still open. If the status is already Denied or
    // Authorized at this point, no handler is added.
    if (ZanGmIDFAController::IsAuthorizationNeeded() &&
        ZanGmIDFAController::IDFAAuthorizationStatus() == IDFAAuthorizationStatus::NotDetermined)
        ZanGmIDFAController::AuthorizationStatusChanged().Subscribe(
            this, &ZanGMAppsFlyerController::OnAuthorizationStatusChanged);

    auto& sdk = platform::AttributionSdk::Get();
    // Keeps a repeated Start from subscribing these handlers twice, which would send each event
    // twice. OnDestroy uses the same flag to see whether there is anything to undo.
    if (!_subscribed) {
        _subscribed = true;
        ZanAd::ImpressionTracked().Subscribe(this, &ZanGMAppsFlyerController::OnImpressionTracked);
        ZanAdController::InterstitialStartAttempted().Subscribe(
            this, &ZanGMAppsFlyerController::OnInterstitialStartAttempted);
        ZanAdController::RewardedStartAttempted().Subscribe(
            this, &ZanGMAppsFlyerController::OnRewardedStartAttempted);
        ZanAdController::AdStarted().Subscribe(this, &ZanGMAppsFlyerController::OnAdStarted);
        ZanAdController::RewardedVideoFinished().Subscribe(
            this, &ZanGMAppsFlyerController::OnRewardedVideoFinished);
        ZanAdController::AdRequestResult().Subscribe(this, &ZanGMAppsFlyerController::OnAdRequestResult);
        ZanAdController::AdFinished().Subscribe(this, &ZanGMAppsFlyerController::OnAdFinished);
        sdk.OnDeepLinkReceived().Subscribe(this, &ZanGMAppsFlyerController::OnDeepLink);
    }

    sdk.SetIsDebug(false);
    // The user is identified by the device's id, which does not depend on the backend having
    // answered yet.
    sdk.SetCustomerUserId(ZantraUtils::DeviceUtility::DeviceUniqueId());
    const std::string& appId = engine::Application::Identifier();
    if (!appId.empty()) {
        // The SDK may call back after this component is gone; the listener then finds nobody.
        const engine::Ref<ZanGMAppsFlyerController> self(this);
        platform::AttributionConversionListener listener;
        listener.OnConversionDataSuccess = [self](const std::string& data) {
            if (self) self->OnConversionDataSuccess(data);
        };
        listener.OnConversionDataFail = [self](const std::string& error) {
            if (self) self->OnConversionDataFail(error);
        };
        listener.OnAppOpenAttribution = [self](const std::string& data) {
            if (self) self->OnAppOpenAttribution(data);
        };
        listener.OnAppOpenAttributionFailure = [self](const std::string& error) {
            if (self) self->OnAppOpenAttributionFailure(error);
        };
        // InitSdk receives the listener by move, so all four callbacks have to be set before this
        // call.
        sdk.InitSdk(DevToken(), appId, std::move(listener));
        sdk.SetCollectAndroidId(true);
    }
    sdk.StartSdk();

    const engine::Ref<ZanGMAppsFlyerController> self(this);
    // The action may run long after Start, so it checks again that the component still exists and
    // that the backend has a config. Only a first session is reported.
    ZantraGM::ZanGmControllerBase::DoAfterInitialized([self] {
        const ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
        if (!self || !config || !config->IsFirstSession()) return;
        self->Report("FirstSession", EventValues{{"Source", ZantraGM::ZanGmConfig::GetNonEmptyRefSource()}});
    });
}

void ZanGMAppsFlyerController::OnDestroy() {
    // If Start never ran, nothing was subscribed and there is nothing to undo.
    if (!_subscribed) return;
    _subscribed = false;
    // Unsubscribe has to accept a handler that is not there: this one is added only under a
    // condition in Start, and OnDeepLink may already have removed itself.
    ZanGmIDFAController::AuthorizationStatusChanged().Unsubscribe(
        this, &ZanGMAppsFlyerController::OnAuthorizationStatusChanged);
    ZanAd::ImpressionTracked().Unsubscribe(this, &ZanGMAppsFlyerController::OnImpressionTracked);
    ZanAdController::InterstitialStartAttempted().Unsubscribe(
        this, &ZanGMAppsFlyerController::OnInterstitialStartAttempted);
    ZanAdController::RewardedStartAttempted().Unsubscribe(
        this, &ZanGMAppsFlyerController::OnRewardedStartAttempted);
    ZanAdController::AdStarted().Unsubscribe(this, &ZanGMAppsFlyerController::OnAdStarted);
    ZanAdController::RewardedVideoFinished().Unsubscribe(this,
                                                         &ZanGMAppsFlyerController::OnRewardedVideoFinished);
    ZanAdController::AdRequestResult().Unsubscribe(this, &ZanGMAppsFlyerController::OnAdRequestResult);
    ZanAdController::AdFinished().Unsubscribe(this, &ZanGMAppsFlyerController::OnAdFinished);
    platform::AttributionSdk::Get().OnDeepLinkReceived().Unsubscribe(this,
                                                                     &ZanGMAppsFlyerController::OnDeepLink);
}

// The events of this component leave through here, except ad revenue, which has its own SDK call
// in OnImpressionTracked.
void ZanGMAppsFlyerController::Report(const std::string& eventName,
                                      const std::optional<EventValues>& eventValues) {
    platform::AttributionSdk::Get().SendEvent(eventName, eventValues);
}

// The level is part of the event name, so level 5 is sent as "level_reached_5" and each level is
// an event of its own. The number is not checked.
void ZanGMAppsFlyerController::SendLevelReachedEvent(int levelReached) {
    Report("level_reached_" + std::to_string(levelReached));
}

void ZanGMAppsFlyerController::SetIsDeeplinkCheckCompleted(bool completed) {
    _isDeeplinkCheckCompleted = completed;
    // Listeners are told whether an attribution status is known, so _afStatus must be assigned
    // before this is called. Each call with true raises the event again; a call with false only
    // stores the flag.
    if (completed) _deeplinkCheckCompleted.Raise(!_afStatus.empty());
}

std::string ZanGMAppsFlyerController::DictToStr(const engine::Json& dictionary) {
    return dictionary.dump();
}

// Parses the data, reads the first-launch flag, drops the excluded fields, adds the SDK's id,
// stores the result on a first launch and finally hands over the status. The steps depend on this
// order, as noted below.
void ZanGMAppsFlyerController::OnConversionDataSuccess(const std::string& conversionData) {
    std::optional<engine::Json> parsed = platform::AttributionSdk::CallbackStringToDictionary(conversionData);
    // Text that does not parse changes nothing: no data is stored, and this call neither sets a
    // status nor completes the deeplink check.
    if (!parsed) {
        Log().Error("Conversion data is not a JSON object; it is ignored.", "OnConversionDataSuccess");
        return;
    }
    engine::Json& data = *parsed;

    // Only a JSON boolean true counts; a missing field or the string "true" means it is not a
    // first launch. The value is copied out before the erasing below, which could remove the field
    // or invalidate the iterator.
    const auto firstLaunch = data.find("is_first_launch");
    const bool isFirstLaunch =
        firstLaunch != data.end() && firstLaunch->is_boolean() && firstLaunch->get<bool>();

    // This runs before "af_status" is looked up, so adding that key to the list would leave the
    // status empty.
    for (const std::string_view key : _excludedFieldList) data.erase(std::string(key));
    // An id already present in the data is kept; the SDK is asked only when there is none.
    if (!data.contains("appsFlyerId")) data["appsFlyerId"] = platform::AttributionSdk::Get().GetAppsFlyerId();

    // Later launches leave the stored data as it is. Storing comes before SetAttribution, so the
    // data is in place when the upload is requested.
    if (isFirstLaunch) ZantraGM::ZanGmConfig::SetConversionData(DictToStr(data));

    // A missing or non-string status becomes an empty string. With "af_status": "Organic" the
    // deeplink event is raised with true, with a null status it is raised with false.
    const auto status = data.find("af_status");
    SetAttribution(status != data.end() && status->is_string() ? status->get<std::string>() : std::string());
}

void ZanGMAppsFlyerController::SetAttribution(const std::string& status) {
    _afStatus = status;
    // The upload is requested only while the attribution is not marked as updated. The action
    // captures nothing, so it still runs if this component is destroyed before the backend is
    // ready.
    if (!ZantraGM::ZanGmConfig::IsAttributionUpdated())
        ZantraGM::ZanGm::DoAfterInitialized([] {
            if (ZantraGM::ZanGmReporting* reporting = ZantraGM::ZanGm::Reporting())
                reporting->UpdatePlayerAttribution();
        });
    // Comes last because it raises the event that reports whether _afStatus, assigned above, is
    // empty.
    SetIsDeeplinkCheckCompleted(true);
}

// Start installs this and the next two callbacks, but they take no action: a failed conversion
// leaves the status and the deeplink check as they were.
void ZanGMAppsFlyerController::OnConversionDataFail(const std::string&) {}
void ZanGMAppsFlyerController::OnAppOpenAttribution(const std::string&) {}
void ZanGMAppsFlyerController::OnAppOpenAttributionFailure(const std::string&) {}

// Handles one link only: the first call removes the handler and the link's text is not used.
// OnDestroy removes it as well, for the case where no link arrived.
void ZanGMAppsFlyerController::OnDeepLink(const std::string&) {
    platform::AttributionSdk::Get().OnDeepLinkReceived().Unsubscribe(this,
                                                                     &ZanGMAppsFlyerController::OnDeepLink);
}

void ZanGMAppsFlyerController::OnInterstitialStartAttempted() {
    Report("InterstitialAttempt");
}

void ZanGMAppsFlyerController::OnRewardedStartAttempted() {
    Report("RewardedAttempt");
}

// Banners and other formats send nothing at this point; a banner is reported when its request is
// filled.
void ZanGMAppsFlyerController::OnAdStarted(AdFormat format) {
    if (format == AdFormat::RewardedVideo) {
        Report("RewardedShow");
    } else if (format == AdFormat::Interstitial) {
        Report("InterstitialShow");
    }
}

void ZanGMAppsFlyerController::OnAdRequestResult(AdFormat format, AdNetworkResult result) {
    if (format == AdFormat::Banner && result == AdNetworkResult::Fill) Report("BannerWatched");
}

void ZanGMAppsFlyerController::OnAdFinished(AdFormat format, AdUserResult result) {
    // Covers a rewarded advert that was asked for but could not be shown. An aborted or failed one
    // sends nothing here.
    if (format == AdFormat::RewardedVideo && result == AdUserResult::NotAvailable) Report("RewardedNotReady");
}

// The third argument is unnamed because the request's parameters are not forwarded; only the
// reason and the result name are sent. Without a reason there is no event.
void ZanGMAppsFlyerController::OnRewardedVideoFinished(const std::string& reason, AdUserResult result,
                                                       const engine::Json&) {
    if (reason.empty()) return;
    Report("RewardedVideoDetails", EventValues{{"Reason", reason}, {"Result", ResultName(result)}});
}

// Sends the impression in two forms: a typed record with the revenue as a number, and a map of
// text values that adds the format, unit, country and placement. Network, revenue and currency
// appear in both.
void ZanGMAppsFlyerController::OnImpressionTracked(const ZanImpressionData& impression) {
    platform::AttributionAdRevenueData data;
    data.MonetizationNetwork = impression.AdNetwork;
    data.MediationNetwork = MediationNetworkType;
    data.CurrencyIso4217Code = impression.Currency;
    data.EventRevenue = impression.Revenue;
    // The values are text, so the revenue is formatted with up to 15 digits in the invariant
    // culture. That keeps the decimal point on any device: 0.0125 does not turn into "0,0125"
    // under a comma locale.
    const EventValues additional = {
        {"ad_type", impression.AdFormat},
        {"ad_unit", impression.AdUnit},
        {"country", impression.Country},
        {"placement", impression.Placement},
        {"ad_network", impression.AdNetwork},
        {"revenue", engine::NumberFormat::General(impression.Revenue, 15, engine::Culture::Invariant())},
        {"currency", impression.Currency},
    };
    platform::AttributionSdk::Get().LogAdRevenue(data, additional);
}

// Passes on only the new status. The other details in the report come from the last
// OnIDFANativeUiAuthorizationInitiated call, or are "False", "False" and "0" if there was none.
void ZanGMAppsFlyerController::OnAuthorizationStatusChanged(IDFAAuthorizationStatus status) {
    ReportAuthorizationEvent(StatusName(status));
}

void ZanGMAppsFlyerController::OnIDFANativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count) {
    // The details are stored before the report is requested, because the report reads them from
    // State() and may do so at once.
    auto& state = State();
    state.isAuthorizationInitiatedAtStart = atStart;
    state.isInitialAuthorization = isInitial;
    state.authorizationCount = count;
    ReportAuthorizationEvent("Initiated");
}

void ZanGMAppsFlyerController::ReportAuthorizationEvent(const std::string& decision) {
    const engine::Ref<ZanGMAppsFlyerController> self(this);
    // The decision is copied into the action and stays as it was at the call, while the consent
    // details and the config are read when the action runs. The Ref shows whether the component
    // still exists by then; if not, nothing is sent.
    ZantraGM::ZanGm::DoAfterInitialized([self, decision] {
        if (!self) return;
        const ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
        const auto& state = State();
        // The experiment id and variant are sent as "0" when there is no config, so the event
        // carries the same six keys either way.
        self->Report("ATTNativeOverlay",
                     EventValues{
                         {"ExperimentId", std::to_string(config ? config->ExperimentId() : 0)},
                         {"ExperimentVariant", std::to_string(config ? config->ExperimentVariant() : 0)},
                         {"Result", decision},
                         {"AtStart", BoolText(state.isAuthorizationInitiatedAtStart)},
                         {"IsInitial", BoolText(state.isInitialAuthorization)},
                         {"Count", std::to_string(state.authorizationCount)},
                     });
    });
}

}  // namespace ZantraAds
