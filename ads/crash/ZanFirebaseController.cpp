/*
 * Feeds the analytics service with the player's consent, advert shows, paid impressions and custom
 * events. Initialize() starts two independent strands: a consent decision that ends in
 * SetConsent(), and a dependency check that ends in OnDependenciesChecked(), which starts crash
 * reporting and then releases the callbacks held by DoAfterInitialized(). Advert events arrive
 * through handlers subscribed once. The accessors and handlers share one process-local
 * FirebaseState, while the two watch counts live in the preferences.
 */
#include "ads/crash/ZanFirebaseController.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ads/consent/ZantraConsentProvider.h"
#include "ads/controller/ZanAdController.h"
#include "ads/crash/ZanCrashlyticsController.h"
#include "ads/engine/ZanAd.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "platform/crash/CrashAnalytics.h"

namespace ZantraAds {
namespace {
using platform::AnalyticsConsentStatus;
using platform::AnalyticsConsentType;
using AdFormat = ZantraUtils::Models::AdFormat;

// Declared ahead because the reset function inside State() has to name this handler before its
// definition.
void OnAdStartedHandler(AdFormat format);

struct FirebaseState {
    engine::Event<> initialized;
    std::shared_ptr<platform::CrashReportingAppHandle> app;
    bool isFirebaseAssigned = false;
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::Available;
    bool subscribed = false;
    // The one-shot waits on Initialized, kept here so that a handler can find itself to unsubscribe.
    std::vector<std::shared_ptr<engine::Delegate<>>> waits;
    ZantraLog::ZanLog logger{"ZanFirebaseController", ZantraLog::DebugLevels::Debug};
};

// The function passed to the state is its reset: it detaches the two advert handlers, if they were
// attached, and then puts back a fresh FirebaseState. Detaching has to come first, since the
// assignment clears subscribed, and a later Initialize() would then add the handlers a second
// time.
FirebaseState& State() {
    static engine::ProcessLocal<FirebaseState> state([](FirebaseState& s) {
        if (s.subscribed) {
            ZanAdController::AdStarted().Unsubscribe(engine::Delegate<AdFormat>(&OnAdStartedHandler));
            ZanAd::ImpressionTracked().Unsubscribe(
                engine::Delegate<const ZanImpressionData&>(&ZanFirebaseController::SendAdRevenue));
        }
        s = FirebaseState{};
    });
    return *state;
}

// On failure only the status is kept and the error logged, so waiting callbacks stay queued. On
// success the handle and the flag are set before the event is raised: a listener that calls
// DoAfterInitialized() from within the event then runs at once instead of queuing again.
void OnDependenciesChecked(platform::DependencyStatus status) {
    auto& state = State();
    state.dependencyStatus = status;
    if (status != platform::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: " +
                           std::string(platform::DependencyStatusName(status)));
        return;
    }
    state.app = platform::CrashReportingApp::Get().DefaultInstance();
    state.isFirebaseAssigned = true;
    ZanCrashlyticsController::Initialize();
    state.initialized.Raise();
}

// Other formats, such as banners, log no event here.
void OnAdStartedHandler(AdFormat format) {
    if (format == AdFormat::RewardedVideo) {
        platform::CrashAnalytics::Get().LogEvent("RewardedShow");
    } else if (format == AdFormat::Interstitial) {
        platform::CrashAnalytics::Get().LogEvent("InterstitialShow");
    }
}
}  // namespace

const ZantraLog::ZanLog& ZanFirebaseController::Logger() {
    return State().logger;
}
engine::Event<>& ZanFirebaseController::Initialized() {
    return State().initialized;
}
const std::shared_ptr<platform::CrashReportingAppHandle>& ZanFirebaseController::App() {
    return State().app;
}
bool ZanFirebaseController::IsFirebaseAssigned() {
    return State().isFirebaseAssigned;
}
platform::DependencyStatus ZanFirebaseController::DependencyStatus() {
    return State().dependencyStatus;
}

int ZanFirebaseController::InterstitialWatchCount() {
    return engine::Prefs::GetInt(InterstitialWatchCountKey, 0);
}
void ZanFirebaseController::SetInterstitialWatchCount(int count) {
    engine::Prefs::SetInt(InterstitialWatchCountKey, count);
}
int ZanFirebaseController::RewardedWatchCount() {
    return engine::Prefs::GetInt(RewardedWatchCountKey, 0);
}
void ZanFirebaseController::SetRewardedWatchCount(int count) {
    engine::Prefs::SetInt(RewardedWatchCountKey, count);
}

void ZanFirebaseController::Initialize() {
    ZantraConsentProvider::DoAfterConsent([](bool granted) { SetConsent(granted); });
    platform::CrashReportingApp::Get().CheckAndFixDependenciesAsync(&OnDependenciesChecked);
    auto& state = State();
    // The consent wait and the dependency check above run on each call; this guard covers the
    // subscriptions, as a second pair would log each show and impression twice.
    if (state.subscribed) return;
    state.subscribed = true;
    ZanAdController::AdStarted().Subscribe(engine::Delegate<AdFormat>(&OnAdStartedHandler));
    ZanAd::ImpressionTracked().Subscribe(engine::Delegate<const ZanImpressionData&>(&SendAdRevenue));
}

void ZanFirebaseController::SetConsent(bool granted) {
    auto& analytics = platform::CrashAnalytics::Get();
    // Collection is switched on for either answer; the player's decision travels in the four
    // consent types, which share one status.
    analytics.SetAnalyticsCollectionEnabled(true);
    const AnalyticsConsentStatus status =
        granted ? AnalyticsConsentStatus::Granted : AnalyticsConsentStatus::Denied;
    analytics.SetConsent({
        {AnalyticsConsentType::AdStorage, status},
        {AnalyticsConsentType::AnalyticsStorage, status},
        {AnalyticsConsentType::AdUserData, status},
        {AnalyticsConsentType::AdPersonalization, status},
    });
}

void ZanFirebaseController::SendLevelReachedEvent(int levelNo) {
    platform::CrashAnalytics::Get().LogEvent("level_reached_" + std::to_string(levelNo));
}

void ZanFirebaseController::SendCustomEvent(const std::string& eventKey) {
    platform::CrashAnalytics::Get().LogEvent(eventKey);
}

void ZanFirebaseController::SendCustomEventWithParameter(const std::string& eventKey,
                                                         const std::string& paramName, int paramValue) {
    platform::CrashAnalytics::Get().LogEvent(eventKey, {{paramName, static_cast<std::int64_t>(paramValue)}});
}

void ZanFirebaseController::DoAfterInitialized(std::function<void()> callback) {
    if (!callback) return;
    if (IsFirebaseAssigned()) {
        callback();
        return;
    }
    auto handler = std::make_shared<engine::Delegate<>>();
    // The delegate holds a weak pointer to itself, because a shared one would form a cycle that
    // keeps it alive for good. The owning pointer sits in waits until the first raise, when the
    // handler unsubscribes and erases itself before running the callback, so a second raise does
    // not run it again.
    std::weak_ptr<engine::Delegate<>> weak = handler;
    *handler = engine::Delegate<>::Wrap([weak, callback = std::move(callback)] {
        if (const auto self = weak.lock()) {
            auto& state = State();
            state.initialized.Unsubscribe(*self);
            std::erase(state.waits, self);
        }
        callback();
    });
    State().waits.push_back(handler);
    State().initialized.Subscribe(*handler);
}

void ZanFirebaseController::SendAdRevenue(const ZanImpressionData& impression) {
    // The status starts as Available, so impressions paid before the first check has answered are
    // logged too.
    if (State().dependencyStatus != platform::DependencyStatus::Available) return;
    const std::vector<platform::AnalyticsParameter> parameters = {
        {"ad_platform", std::string(AdPlatform)}, {"ad_source", impression.AdNetwork},
        {"ad_unit_name", impression.AdUnit},      {"ad_format", impression.AdFormat},
        {"currency", std::string("USD")},         {"value", impression.Revenue},
    };
    auto& analytics = platform::CrashAnalytics::Get();
    analytics.LogEvent("ad_impression", parameters);
    analytics.LogEvent("custom_ad_impression", parameters);
}

}  // namespace ZantraAds
