#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ads/attribution/AppsFlyerUniversalLinkingConfig.h"
#include "ads/engine/AdResults.h"
#include "ads/engine/ZanImpressionData.h"
#include "backend/identity/IDFAAuthorizationStatus.h"
#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/device/AdFormat.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "foundation/log/ZanLog.h"
#include "platform/attribution/AttributionSdk.h"

namespace ZantraAds {

// Connects the game to the mobile attribution service: starts its SDK, keeps a trimmed copy of the
// install's conversion data for the backend's attribution upload, and sends the game's own events (first
// session, advert attempts and shows, rewarded outcomes, banner fills, levels reached, tracking decisions,
// paid impressions as ad revenue). A scene singleton that keeps itself across scene loads.
class ZanGMAppsFlyerController : public ZantraUtils::SingletonBehaviour<ZanGMAppsFlyerController> {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    using EventValues = platform::AttributionEventValues;

    // Conversion-data keys that are dropped before the data is kept.
    static constexpr std::array<std::string_view, 19> _excludedFieldList = {
        "click_time",     "is_branded_link",   "ts",
        "agency",         "http_referrer",     "af_cpi",
        "cost_cents_USD", "is_universal_link", "install_time",
        "iscache",        "af_click_lookback", "af_r",
        "clickid",        "is_first_launch",   "redirect_response_data",
        "orig_cost",      "match_type",        "retargeting_conversion_type",
        "af_message"};

    // The mediation network passed with every ad revenue record.
    static constexpr platform::AttributionMediationNetwork MediationNetworkType =
        platform::AttributionMediationNetwork::Max;

    // The service's developer key for this game, configuration of the build: the application sets it at
    // start-up. A secret: nothing logs it. A process-state reset brings the empty default back.
    static const std::string& DevToken();
    static void SetDevToken(std::string devToken);

    // Sends one in-app event with its values (none allowed).
    void Report(const std::string& eventName, const std::optional<EventValues>& eventValues = std::nullopt);
    // "level_reached_{level}" without values.
    void SendLevelReachedEvent(int levelReached);

    bool IsDeeplinkCheckCompleted() const { return _isDeeplinkCheckCompleted; }
    // Setting true raises DeeplinkCheckCompleted with whether an attribution status was present.
    void SetIsDeeplinkCheckCompleted(bool completed);
    // The attribution status is anything but "Organic" (the empty status too).
    bool IsDeeplinkSession() const { return _afStatus != "Organic"; }
    const std::string& AfStatus() const { return _afStatus; }
    engine::Event<bool>& DeeplinkCheckCompleted() { return _deeplinkCheckCompleted; }

    // The dictionary as JSON object text, written as the stored conversion data is.
    static std::string DictToStr(const engine::Json& dictionary);

    // The SDK's conversion listener.
    virtual void OnConversionDataSuccess(const std::string& conversionData);
    virtual void OnConversionDataFail(const std::string& error);
    virtual void OnAppOpenAttribution(const std::string& attributionData);
    virtual void OnAppOpenAttributionFailure(const std::string& error);

    // Stores the native tracking request's three values and reports "Initiated".
    void OnIDFANativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count);

    void Start() override;
    void OnDestroy() override;

    static const ZantraLog::ZanLog& Log();

    // Component settings that no operation reads.
    int _attTimeoutInterval = 0;
    AppsFlyerUniversalLinkingConfig _universalLinkingConfig;
    AppsFlyerUniversalLinkingConfig _lastSavedConfig;
    bool _simulateDeeplink = false;

  protected:
    void OnAwake() override {}

  private:
    void SetAttribution(const std::string& status);
    void ReportAuthorizationEvent(const std::string& decision);

    void OnAuthorizationStatusChanged(ZantraGM::IDFAAuthorizationStatus status);
    void OnInterstitialStartAttempted();
    void OnRewardedStartAttempted();
    void OnAdStarted(AdFormat format);
    void OnAdRequestResult(AdFormat format, AdNetworkResult result);
    void OnAdFinished(AdFormat format, AdUserResult result);
    void OnRewardedVideoFinished(const std::string& reason, AdUserResult result,
                                 const engine::Json& parameters);
    void OnImpressionTracked(const ZanImpressionData& impression);
    void OnDeepLink(const std::string& data);

    engine::Event<bool> _deeplinkCheckCompleted;
    bool _isDeeplinkCheckCompleted = false;
    std::string _afStatus;
    bool _subscribed = false;
};

}  // namespace ZantraAds
