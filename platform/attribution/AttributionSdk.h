#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"

namespace platform {

// The values of one in-app event, in the order they are given.
using AttributionEventValues = std::vector<std::pair<std::string, std::string>>;

// The mediation network an ad revenue record is attributed to.
enum class AttributionMediationNetwork { Custom = 0, IronSource = 1, Max = 2 };

// One paid advert impression as the attribution service takes it.
struct AttributionAdRevenueData {
    std::string MonetizationNetwork;
    AttributionMediationNetwork MediationNetwork = AttributionMediationNetwork::Custom;
    std::string CurrencyIso4217Code;
    double EventRevenue = 0.0;
};

// What the SDK tells the game about the install's attribution. The texts are the SDK's JSON (or its error
// text); every call comes on the main thread. A listener whose owner is gone leaves the calls empty.
struct AttributionConversionListener {
    std::function<void(const std::string& conversionData)> OnConversionDataSuccess;
    std::function<void(const std::string& error)> OnConversionDataFail;
    std::function<void(const std::string& attributionData)> OnAppOpenAttribution;
    std::function<void(const std::string& error)> OnAppOpenAttributionFailure;
};

// The mobile attribution service's SDK: started once with the game's developer key, it learns how the
// install came about, and takes in-app events and ad revenue.
class AttributionSdk {
  public:
    virtual ~AttributionSdk() = default;

    virtual void SetIsDebug(bool isDebug) = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         AttributionConversionListener listener) = 0;
    virtual void SetCollectAndroidId(bool collect) = 0;
    virtual void StartSdk() = 0;
    // Values may be none (an event without values).
    virtual void SendEvent(const std::string& eventName,
                           const std::optional<AttributionEventValues>& values) = 0;
    virtual void LogAdRevenue(const AttributionAdRevenueData& data,
                              const AttributionEventValues& additional) = 0;
    // The SDK's id of this install.
    virtual std::string GetAppsFlyerId() = 0;
    // Raised with the deep link's data text when the install is opened through one.
    virtual engine::Event<const std::string&>& OnDeepLinkReceived() = 0;

    // The SDK's reader of its callback texts: a JSON object, or none for anything else (not JSON, not an
    // object, larger than MaxCallbackTextSize or nested deeper than MaxCallbackDepth).
    static constexpr std::size_t MaxCallbackTextSize = 1 << 20;
    static constexpr int MaxCallbackDepth = 32;
    static std::optional<engine::Json> CallbackStringToDictionary(std::string_view text);

    // The installed implementation, else the default (DefaultAttributionSdk).
    static AttributionSdk& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<AttributionSdk> sdk);
};

// The stand-in: records every call in order. Conversion data and deep links are delivered when a test
// hands them in, at the start of the next frame, to the listener given at InitSdk.
class DefaultAttributionSdk : public AttributionSdk {
  public:
    struct SentEvent {
        std::string Name;
        std::optional<AttributionEventValues> Values;
    };
    struct AdRevenue {
        AttributionAdRevenueData Data;
        AttributionEventValues Additional;
    };
    struct Init {
        std::string DevKey;
        std::string AppId;
    };

    DefaultAttributionSdk();
    DefaultAttributionSdk(const DefaultAttributionSdk&) = delete;
    DefaultAttributionSdk& operator=(const DefaultAttributionSdk&) = delete;

    void SetIsDebug(bool isDebug) override;
    void SetCustomerUserId(const std::string& id) override;
    void InitSdk(const std::string& devKey, const std::string& appId,
                 AttributionConversionListener listener) override;
    void SetCollectAndroidId(bool collect) override;
    void StartSdk() override;
    void SendEvent(const std::string& eventName,
                   const std::optional<AttributionEventValues>& values) override;
    void LogAdRevenue(const AttributionAdRevenueData& data,
                      const AttributionEventValues& additional) override;
    std::string GetAppsFlyerId() override { return installId_; }
    engine::Event<const std::string&>& OnDeepLinkReceived() override { return deepLink_; }

    // At the next frame: the listener's conversion-data success (or failure) with the text. Nothing is
    // delivered when no listener was given.
    void DeliverConversionData(std::string json);
    void DeliverConversionDataFailure(std::string error);
    // At the next frame: raises OnDeepLinkReceived.
    void DeliverDeepLink(std::string data);
    void ScriptInstallId(std::string id) { installId_ = std::move(id); }

    // Every call by name, in order ("SetIsDebug(false)", "SetCustomerUserId", "InitSdk",
    // "SetCollectAndroidId(true)", "StartSdk", "SendEvent", "LogAdRevenue").
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::optional<bool>& IsDebug() const { return isDebug_; }
    const std::optional<std::string>& CustomerUserId() const { return customerUserId_; }
    const std::vector<Init>& Inits() const { return inits_; }
    bool IsStarted() const { return started_; }
    const std::vector<SentEvent>& Events() const { return events_; }
    const std::vector<AdRevenue>& AdRevenues() const { return revenues_; }

    static DefaultAttributionSdk& Instance();

  private:
    void Later(std::function<void(DefaultAttributionSdk&)> work);

    std::shared_ptr<bool> alive_;
    std::string installId_ = "1700000000000-1234567890123456789";
    AttributionConversionListener listener_;
    engine::Event<const std::string&> deepLink_;
    std::vector<std::string> calls_;
    std::optional<bool> isDebug_;
    std::optional<std::string> customerUserId_;
    std::vector<Init> inits_;
    bool started_ = false;
    std::vector<SentEvent> events_;
    std::vector<AdRevenue> revenues_;
};

}  // namespace platform
