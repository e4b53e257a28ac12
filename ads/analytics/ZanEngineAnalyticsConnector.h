#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/analytics/ZanAnalyticsConnectorBase.h"

namespace ZantraAds {

// The connector to the engine maker's analytics service.
class ZanEngineAnalyticsConnector : public ZanAnalyticsConnectorBase {
  public:
    static constexpr std::string_view Environment = "production";

    std::string ConnectorName() const override { return "Engine Analytics"; }

  protected:
    // Initialises the service (when nobody has yet) under the backend's player id, then starts its data
    // collection once the initialisation has answered.
    void OnInitialized() override;
    // Sends the packet as a custom event; a send the service refuses is dropped.
    void Report(const ZantraAnalyticsPacket& packet) override;
    void ReportInterstitialAttempted() override;
    void ReportAdStarted(AdFormat format) override;
    void ReportAdRequestResult(AdFormat format, AdNetworkResult result) override;
    void ReportRewardedVideoFinished(const std::string& videoSource, AdUserResult result,
                                     const engine::Json& parameters) override;
    void ReportImpressionTracked(const ZanImpressionData& impression) override;
    // Events wait in the queue until the service has been initialised and its collection started.
    bool CanSend() const override { return _collecting; }

  private:
    void StartDataCollection();

    bool _collecting = false;
    // A late answer of the service after this connector is gone finds nothing to call.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ZantraAds
