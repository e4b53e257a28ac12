#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/core/ImpressionData.h"
#include "backend/identity/IDFAAuthorizationStatus.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "engine/json/JsonUtility.h"
#include "engine/routine/Routine.h"
#include "foundation/device/AdFormat.h"
#include "foundation/log/ZanLog.h"

namespace ZantraGM {

// The one entry point through which the advert service and the attribution adapter report to the
// backend. It owns the session reporting and forwards advert starts and ends, impressions and revenue
// estimates to it, and it uploads three facts about the install once each: the attribution conversion
// data, the push token and the advertising id. The flags that make them once-per-install live in the
// preference store behind ZanGmConfig, so they hold across restarts; failed attempts repeat every 10 s.
class ZanGmReporting {
  public:
    static constexpr int _retryInterval = 10;

    // Follows the identity record's advertising-id notice and, while the tracking authorisation is not
    // determined, its changes; creates the session reporting.
    ZanGmReporting();
    ~ZanGmReporting();
    ZanGmReporting(const ZanGmReporting&) = delete;
    ZanGmReporting& operator=(const ZanGmReporting&) = delete;

    ZanGmSessionReporting& SessionReporting() { return *_zanGmSessionReporting; }

    // An interstitial or rewarded advert started (the stopwatch stops and reports) or ended (a stopped
    // stopwatch restarts from zero).
    void AdStarted();
    void AdFinished();

    void SaveAdWatched(const ImpressionData& impressionData);
    void SaveAdWatched(ZantraUtils::Models::AdFormat adFormat);
    void UpdateEstimatedAdRevenue(double revenue, ZantraUtils::Models::AdFormat adFormat);

    // Starts the attribution upload (a second start while one runs is ignored).
    void UpdatePlayerAttribution();
    // Waits for the handshake, then starts the push-token upload. oneSignalId is carried, never sent.
    void UpdatePushToken(const std::string& pushToken, const std::string& oneSignalId);
    void OnAdvertisingIdReceived();
    void OnAuthorizationStatusChanged(IDFAAuthorizationStatus status);
    // skipAdvertisingIdUpdated sends the id even when it was sent before.
    void UpdatePlayerAdvertisingId(bool skipAdvertisingIdUpdated);

    // The parameters of the last attribution answer.
    static const engine::Json& AppsFlyerAttributionParameters();

    const ZantraLog::ZanLog& Log() const { return Log_; }

  private:
    struct Alive {};

    engine::Routine UpdatePlayerAppsFlyerAttributionRoutine(std::weak_ptr<Alive> alive);
    engine::Routine UpdatePushTokenRoutine(std::weak_ptr<Alive> alive, std::string pushToken,
                                           std::string oneSignalId);
    engine::Routine UpdateAdvertisingIdCoroutine(std::weak_ptr<Alive> alive, bool skipAdvertisingIdUpdated);
    // Runs the action after the retry interval of real time, unless this facade is gone by then.
    void Retry(std::function<void()> action);

    ZantraLog::ZanLog Log_{"ZanGm", ZantraLog::DebugLevels::Debug};
    bool followsAuthorization_ = false;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    std::unique_ptr<ZanGmSessionReporting> _zanGmSessionReporting;
};

}  // namespace ZantraGM
