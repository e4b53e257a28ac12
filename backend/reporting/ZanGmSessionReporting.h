#pragma once

#include <memory>
#include <string_view>

#include "backend/core/ImpressionData.h"
#include "backend/core/ZanGmSessionReportingState.h"
#include "engine/routine/Routine.h"
#include "foundation/device/AdFormat.h"

namespace platform {
class HttpRequest;
}

namespace ZantraGM {

enum class IDFAAuthorizationStatus : int;

// The backend client's session reporting (see ZanGmSessionReportingState for what it reports and its
// static part). Made once per process by the reporting facade.
class ZanGmSessionReporting : public ZanGmSessionReportingState {
  public:
    // Seconds of scaled game time between two reports while the stopwatch runs.
    static constexpr float _sendSessionDataInterval = 30.0f;
    // Seconds of real time before a failed upload or acknowledgement is tried again.
    static constexpr float _retryInterval = 10.0f;
    static constexpr std::string_view RetrySessionDataKey = "RetrySessionData";
    static constexpr std::string_view RetrySessionSuccessKey = "RetrySessionSuccess";

    // Builds the stopwatch (stopped), the empty impression totals and the logger, waits for the backend
    // controller (then follows pause and focus and starts the stopwatch), runs the migration of the older
    // queue and, once the handshake has succeeded, resends the queue and starts the 30 s reports.
    ZanGmSessionReporting();
    // Unsubscribes every handler and stops the routines it started.
    ~ZanGmSessionReporting();
    ZanGmSessionReporting(const ZanGmSessionReporting&) = delete;
    ZanGmSessionReporting& operator=(const ZanGmSessionReporting&) = delete;

    // Adds the seconds to "gmSessionDuration" when updateDuration, then starts the upload of the current
    // mode; updateDuration false is a plain resend.
    void ReportSession(int duration, bool updateDuration);
    // shouldStop: a running stopwatch stops and its rounded seconds are reported. Otherwise a stopped
    // stopwatch restarts from zero. Anything else does nothing.
    void HandleTimerAndReportSession(bool shouldStop);

    void OnPauseStateChanged(bool paused);
    void OnFocusStateChanged(bool focused);
    void OnIDFANativeUiAuthorizationInitiated(bool atStart, bool isInitial, int count);
    void OnAuthorizationStatusChanged(IDFAAuthorizationStatus status);

    // An interstitial or rewarded advert is showing: pause and focus are then ignored.
    bool IsAdOnProgress() const;
    void SetIsAdOnProgress(bool value);
    bool IsSessionDataUpdateInProgress() const;
    bool IsTimerRunning() const;

    // Impression totals and revenue estimates.
    void SaveAdWatched(const ImpressionData& impressionData);
    void SaveAdWatched(ZantraUtils::Models::AdFormat adFormat);
    void UpdateEstimatedAdRevenue(double revenue, ZantraUtils::Models::AdFormat adFormat);

    // The watch counters and estimates of the older upload mode.
    int RewardedCountInCurrentSession() const;
    int InterstitialCountInCurrentSession() const;
    int BannerCountInCurrentSession() const;
    double EstimatedBannerRevenue() const;
    double EstimatedInterstitialRevenue() const;
    double EstimatedRewardedRevenue() const;

    // Whether the 30 s report routine runs.
    bool IsIntervalRoutineRunning() const;

  private:
    struct Impl;

    void StartIntervalRoutine();
    void StopIntervalRoutine();
    void ReportSessionForImpressionBasedMarketing(bool updateDuration);
    void OnSessionDataAnswer(const std::shared_ptr<platform::HttpRequest>& request);
    void ReportSessionForLegacyMarketing();
    void NotifyServerWithKeys();
    void ClearImpressionData();
    void MigrateSessionData();
    void OnZanGmInitialized();

    engine::Routine SendSessionDataInInterval(std::weak_ptr<Impl> alive);
    engine::Routine NotifyServerWithKeysRoutine(std::weak_ptr<Impl> alive);

    std::shared_ptr<Impl> impl_;
};

}  // namespace ZantraGM
