#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "ads/analytics/ZantraAnalyticsPacket.h"
#include "ads/engine/AdResults.h"
#include "ads/engine/ZanImpressionData.h"
#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/device/AdFormat.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// One analytics service behind the hub: it turns advert facts into events of its own, queues every event
// as a packet and hands the queue to its service when the hub dispatches.
class ZanAnalyticsConnectorBase {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;

    virtual ~ZanAnalyticsConnectorBase() = default;
    ZanAnalyticsConnectorBase(const ZanAnalyticsConnectorBase&) = delete;
    ZanAnalyticsConnectorBase& operator=(const ZanAnalyticsConnectorBase&) = delete;

    // The service's display name, for log texts.
    virtual std::string ConnectorName() const = 0;

    // Runs OnInitialized, then follows the advert events. A connector whose set-up throws logs it and
    // follows no advert events, but still queues what the hub hands it.
    void Initialize();
    // Stops following the advert events.
    void Unsubscribe();

    // Queues the event with every parameter whose value is not null (parameters may be null: none), and
    // "valueToSum" when a value is given and the parameters do not name it already.
    void CacheEvent(const std::string& eventName, std::optional<float> valueToSum,
                    const engine::Json& parameters);

    // Hands the queue to the service in order until it is empty. A request without force is ignored while
    // a drain is running. While the service cannot take events yet (CanSend) the queue is kept for a later
    // dispatch.
    void DispatchReports(bool force);

    // True while the queue is being drained.
    bool Reporting() const { return _reporting; }
    std::size_t QueuedCount() const { return _packets.size(); }
    bool IsFollowingAdvertEvents() const { return _subscribed; }

  protected:
    ZanAnalyticsConnectorBase() = default;

    virtual void OnInitialized() = 0;
    virtual void Report(const ZantraAnalyticsPacket& packet) = 0;
    virtual void ReportInterstitialAttempted() = 0;
    virtual void ReportAdStarted(AdFormat format) = 0;
    virtual void ReportAdRequestResult(AdFormat format, AdNetworkResult result) = 0;
    virtual void ReportRewardedVideoFinished(const std::string& videoSource, AdUserResult result,
                                             const engine::Json& parameters) = 0;
    virtual void ReportImpressionTracked(const ZanImpressionData& impression) = 0;
    // Whether the service can take events now; the queue waits while it cannot.
    virtual bool CanSend() const { return true; }

    const ZantraLog::ZanLog& Logger() const { return _logger; }

  private:
    void OnInterstitialStartAttempted();
    void OnAdStarted(AdFormat format);
    void OnAdRequestResult(AdFormat format, AdNetworkResult result);
    void OnRewardedVideoFinished(const std::string& source, AdUserResult result,
                                 const engine::Json& parameters);
    void OnImpressionTrackedEvent(const ZanImpressionData& impression);

    bool _reporting = false;
    bool _subscribed = false;
    ZantraLog::ZanLog _logger{"ZanAnalyticsConnectorBase", ZantraLog::DebugLevels::Debug};
    std::deque<ZantraAnalyticsPacket> _packets;

    engine::Delegate<> interstitialStartAttempted_;
    engine::Delegate<AdFormat> adStarted_;
    engine::Delegate<AdFormat, AdNetworkResult> adRequestResult_;
    engine::Delegate<const std::string&, AdUserResult, const engine::Json&> rewardedVideoFinished_;
    engine::Delegate<const ZanImpressionData&> impressionTracked_;
};

}  // namespace ZantraAds
