#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "backend/remote/RemoteBool.h"
#include "backend/remote/RemoteInt.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"
#include "platform/ads/StoreReview.h"

namespace ZantraAds {

// Asks the store's in-app review for its prompt at well-spaced moments: every try is counted in the
// preference store, the remote schedule decides which tries prompt, the internet must answer a ping, and
// then the store's two-step review flow runs. Whether the store shows anything is its own decision.
class ZanRateUsController {
  public:
    static constexpr std::string_view _rateUsTotalTryCountKey = "rateUsTotalTryCount";
    static constexpr std::string_view _rateUsInGameInitialShownKey = "rateUsInGameInitialShown";
    static constexpr std::string_view _rateUsSuccessfulShownCountKey = "rateUsSuccessfulShownCount";
    static constexpr std::string_view _rateUsShownKey = "zantraRateUsShown";

    // Makes the five remote settings (once per process state; any first use makes them too).
    static void Initialize();
    // Registers Initialize to run once after the first scene has loaded. The application's start-up calls
    // this after every process-state reset, with the rest of its registrations.
    static void RegisterInitializer();

    // One try: when CheckRateUsReady says so, PingAndInitiate.
    static void ShowRateUs();
    // Counts the try, then decides from the backend's readiness, the switch and the schedule.
    static bool CheckRateUsReady();
    // Starts the review flow once a ping has come back in time; a failed ping leaves only the count.
    static void PingAndInitiate();
    // Records the prompt, then runs the request and launch steps of the review flow under their keys.
    static void InitiateRateUs();

    // After the first prompt, prompt on every try whose count is a multiple of this.
    static ZantraGM::RemoteInt& RateUsInterval();
    static ZantraGM::RemoteBool& RateUsEnabled();
    // Declared for the server; nothing reads it.
    static ZantraGM::RemoteBool& RateUsPopupEnabled();
    // The first prompt comes on the try whose count is a multiple of this.
    static ZantraGM::RemoteInt& RateUsInitialThreshold();
    // Milliseconds the ping may take.
    static ZantraGM::RemoteInt& RateUsPingTimeOut();

    static std::int32_t RateUsTotalTryCount();
    static void SetRateUsTotalTryCount(std::int32_t count);
    static bool RateUsInitialShown();
    static void SetRateUsInitialShown(bool shown);
    static std::int32_t RateUsSuccessfulShownCount();
    static void SetRateUsSuccessfulShownCount(std::int32_t count);
    static void SetRateUsShown(bool shown);

    // The review information between a successful request and the end of its launch.
    static const std::optional<platform::ReviewInfo>& PlayReviewInfo();

    static const ZantraLog::ZanLog& Log();

    // The remainder of the try count by a schedule setting: truncating, the count itself for 0, and 0 for
    // -1.
    static std::int32_t Remainder(std::int32_t count, std::int32_t setting);

  private:
    ZanRateUsController() = default;
    // The routines are members so that they carry this class's name, from which their keys are made.
    static ZanRateUsController& Self();
    engine::Routine RequestReviewFlowRoutine();
    engine::Routine LaunchReviewFlowRoutine();
};

}  // namespace ZantraAds
