#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "backend/core/ImpressionData.h"
#include "backend/core/SentSessionDataContainer.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/device/AdFormat.h"

namespace platform {
class HttpRequest;
}

namespace ZantraGM {

enum class IDFAAuthorizationStatus : int;

// Session reporting of the backend client: how long the player really plays, the paid advert impressions
// of the session and, with remote player data on, every change of the synced player statistics as a
// JSON delta of the server's copy. Records wait in the preference store ("gmSentSessionData") until the
// backend accepts them; accepted records are then confirmed by their keys.
//
// The static part (the two signals, the queue reader and writer, the delta count) is what the handshake
// and the statistics store use. The instance is made once per process by the reporting facade; its
// members are defined in the backend library, since they reach the statistics store and the client.
class ZanGmSessionReporting {
  public:
    // Seconds of scaled game time between two reports while the stopwatch runs.
    static constexpr float _sendSessionDataInterval = 30.0f;
    // Seconds of real time before a failed upload or acknowledgement is tried again.
    static constexpr float _retryInterval = 10.0f;
    static constexpr std::string_view RetrySessionDataKey = "RetrySessionData";
    static constexpr std::string_view RetrySessionSuccessKey = "RetrySessionSuccess";

    // Preference entries.
    static constexpr std::string_view SessionDurationKey = "gmSessionDuration";
    static constexpr std::string_view RawImpressionDataKey = "gmRawImpressionData";
    static constexpr std::string_view SentSessionDataKey = "gmSentSessionData";
    static constexpr std::string_view UpdatedSessionDataKeysKey = "gmUpdatedSessionDataKeys";
    static constexpr std::string_view RemotePlayerDataDiffCountKey = "gmRemotePlayerDataDiffCount";
    static constexpr std::string_view SentImpressionDataKey = "gmSentImpressionData";
    static constexpr std::string_view SessionMigrationCompletedKey = "_sessionMigrationCompleted";
    // Where an unreadable queue text is kept when reporting starts a fresh queue, so that it is not lost.
    static constexpr std::string_view UnreadableSentSessionDataKey = "gmSentSessionDataUnreadable";

    // Raised on the main thread when the answer to a session upload says that the server's copy of the
    // player data takes over (its member "gmPlayerDataIsDirty" is true).
    static engine::Event<>& PlayerDataIsDirty();
    // Raised on the main thread when the answer to a session upload reports maintenance ("isMaintenance"
    // is true).
    static engine::Event<>& MaintenanceActivated();

    // The queued session records, read from the preference entry "gmSentSessionData" ("{}" when none
    // is stored). engine::JsonFormError, to the caller, when the stored text cannot be read.
    static SentSessionDataContainer GetSentSessionDataContainer();
    // Stores the queue text (the general JSON library's form of the container).
    static void SetSentSessionData(const std::string& text);
    // The number of player-data deltas made on this device; 0 when none is stored.
    static std::uint64_t RemotePlayerDataDiffCount();
    static void SetRemotePlayerDataDiffCount(std::uint64_t value);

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
