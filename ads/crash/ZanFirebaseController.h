#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/engine/ZanImpressionData.h"
#include "engine/core/Event.h"
#include "foundation/log/ZanLog.h"
#include "platform/crash/CrashReportingApp.h"

namespace ZantraAds {

// Sets up the analytics service of the crash-reporting family: hands it the player's consent, checks the
// SDK's dependencies, starts crash reporting once they are there, and logs advert shows, paid impressions
// and levels reached as events.
class ZanFirebaseController {
  public:
    static constexpr std::string_view InterstitialWatchCountKey = "firebaseInterstitialWatchCountKey";
    static constexpr std::string_view RewardedWatchCountKey = "firebaseRewardedWatchCountKey";
    static constexpr std::string_view GmProgressLevelKey = "gmProgressLevel";
    // The ad platform reported with every impression.
    static constexpr std::string_view AdPlatform = "applovin";

    ZanFirebaseController() = delete;

    // Raised once the dependencies are available and crash reporting has started.
    static engine::Event<>& Initialized();
    // The SDK's application handle, set when the dependencies are available.
    static const std::shared_ptr<platform::CrashReportingAppHandle>& App();
    static bool IsFirebaseAssigned();
    // The last dependency check's result; Available until a check reports otherwise.
    static platform::DependencyStatus DependencyStatus();

    static int InterstitialWatchCount();
    static void SetInterstitialWatchCount(int count);
    static int RewardedWatchCount();
    static void SetRewardedWatchCount(int count);

    // Consent set-up, dependency check and the advert handlers (those once per process).
    static void Initialize();
    // "level_reached_{levelNo}" without parameters.
    static void SendLevelReachedEvent(int levelNo);
    static void SendCustomEvent(const std::string& eventKey);
    static void SendCustomEventWithParameter(const std::string& eventKey, const std::string& paramName,
                                             int paramValue);
    // At once when the SDK is assigned, otherwise at the next Initialized (once).
    static void DoAfterInitialized(std::function<void()> callback);

    // The consent set-up that runs once a decision is stored.
    static void SetConsent(bool granted);
    // "ad_impression" and "custom_ad_impression" with the same six parameters; nothing while the
    // dependencies are unavailable.
    static void SendAdRevenue(const ZanImpressionData& impression);

    static const ZantraLog::ZanLog& Logger();
};

}  // namespace ZantraAds
