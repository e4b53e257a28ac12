#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/analytics/ZanAnalyticsConnectorBase.h"
#include "engine/core/Component.h"
#include "engine/json/JsonUtility.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"

namespace ZantraAds {

// The process-wide hub through which the game and the services send analytics events. It owns one
// connector per analytics service, dispatches their queues every 15 s of unscaled time, on pause, on focus
// loss and (forced) on quit, and keeps two once-only facts: the first open and the first completed level.
// The component wakes in the boot scene and keeps itself across scene loads.
class ZanAnalyticsController : public engine::Behaviour {
  public:
    static constexpr std::string_view FirstLevelCompletedKey = "gmFirstLevelCompleted";
    // The older install's flag: when present, the first level counts as reported.
    static constexpr std::string_view LegacyFirstLevelCompletedKey = "facebookFirstLevelCompleted";
    static constexpr int EventReportIntervalInMs = 15000;

    // Queues the event on every connector. Parameters are a JSON object of name to value, or null for none;
    // null values are left out. Before the hub's first frame there are no connectors and the event is lost.
    static void Report(const std::string& eventName, std::optional<float> valueToSum = std::nullopt,
                       const engine::Json& parameters = nullptr);
    // Reports "FirstLevelCompleted" once per install.
    static void ReportFirstLevelCompleted();
    static bool IsFirstLevelCompleted();
    static void SetFirstLevelCompleted(bool completed);

    // Dispatches every connector's queue, in list order.
    static void ReportEvents(bool force);

    static const std::vector<std::unique_ptr<ZanAnalyticsConnectorBase>>& Connectors();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Unscaled seconds of the last timed dispatch.
    float LastReportedTime() const { return _lastReportedTime; }

    static const ZantraLog::ZanLog& Logger();

  private:
    engine::Routine ReportRoutine();

    float _lastReportedTime = 0.0f;
};

}  // namespace ZantraAds
