/*
 * Counts each try at a review prompt and, when the schedule allows one, pings and then runs the
 * store's review flow as two routines. ShowRateUs drives the chain: CheckRateUsReady decides,
 * PingAndInitiate tests the connection, and InitiateRateUs records the prompt and starts the
 * request routine, whose completion callback starts the launch routine. The routines hand over the
 * review information through the process-local state, while the counters and flags live in the
 * preference store.
 */
#include "ads/rateus/ZanRateUsController.h"

#include <limits>
#include <memory>

#include "backend/client/ZanGm.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraAds {
namespace {
using ZantraCoroutine::CoroutineController;

// rateUsInterval doubles as the marker that the settings exist: Initialize fills it first and
// returns early once it is set. The setting pointers are null until then, so read them through
// Initialized(), not State().
struct RateUsState {
    std::unique_ptr<ZantraGM::RemoteInt> rateUsInterval;
    std::unique_ptr<ZantraGM::RemoteBool> rateUsEnabled;
    std::unique_ptr<ZantraGM::RemoteBool> rateUsPopupEnabled;
    std::unique_ptr<ZantraGM::RemoteInt> rateUsInitialThreshold;
    std::unique_ptr<ZantraGM::RemoteInt> rateUsPingTimeOut;
    std::optional<platform::ReviewInfo> playReviewInfo;
    ZantraLog::ZanLog log{"ZanRateUsController", ZantraLog::DebugLevels::Debug};
};

RateUsState& State() {
    static engine::ProcessLocal<RateUsState> state;
    return *state;
}

// Stored counters are outside input: one past the largest int wraps around instead of overflowing.
std::int32_t Incremented(std::int32_t value) {
    // The sum is unsigned because signed overflow is undefined; 2147483647 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

RateUsState& Initialized() {
    ZanRateUsController::Initialize();
    return State();
}
}  // namespace

ZanRateUsController& ZanRateUsController::Self() {
    static ZanRateUsController self;
    return self;
}

void ZanRateUsController::Initialize() {
    auto& s = State();
    if (s.rateUsInterval) return;
    s.rateUsInterval = std::make_unique<ZantraGM::RemoteInt>("rateUsInterval", 3);
    s.rateUsEnabled = std::make_unique<ZantraGM::RemoteBool>("rateUsEnabled", true);
    s.rateUsPopupEnabled = std::make_unique<ZantraGM::RemoteBool>("rateUsPopupEnabled", false);
    s.rateUsInitialThreshold = std::make_unique<ZantraGM::RemoteInt>("rateUsInitialThreshold", 2);
    s.rateUsPingTimeOut = std::make_unique<ZantraGM::RemoteInt>("rateUsPingTimeOut", 1000);
}

void ZanRateUsController::RegisterInitializer() {
    engine::SceneManager::AddStartupHook(engine::StartupHook::AfterFirstScene, [] { Initialize(); });
}

ZantraGM::RemoteInt& ZanRateUsController::RateUsInterval() {
    return *Initialized().rateUsInterval;
}
ZantraGM::RemoteBool& ZanRateUsController::RateUsEnabled() {
    return *Initialized().rateUsEnabled;
}
ZantraGM::RemoteBool& ZanRateUsController::RateUsPopupEnabled() {
    return *Initialized().rateUsPopupEnabled;
}
ZantraGM::RemoteInt& ZanRateUsController::RateUsInitialThreshold() {
    return *Initialized().rateUsInitialThreshold;
}
ZantraGM::RemoteInt& ZanRateUsController::RateUsPingTimeOut() {
    return *Initialized().rateUsPingTimeOut;
}

std::int32_t ZanRateUsController::RateUsTotalTryCount() {
    return engine::Prefs::GetInt(_rateUsTotalTryCountKey, 0);
}
void ZanRateUsController::SetRateUsTotalTryCount(std::int32_t count) {
    engine::Prefs::SetInt(_rateUsTotalTryCountKey, count);
}

bool ZanRateUsController::RateUsInitialShown() {
    // Only a stored 1 means shown; a missing key or any other number reads as not shown.
    return engine::Prefs::GetInt(_rateUsInGameInitialShownKey, 0) == 1;
}
void ZanRateUsController::SetRateUsInitialShown(bool shown) {
    engine::Prefs::SetInt(_rateUsInGameInitialShownKey, shown ? 1 : 0);
}

std::int32_t ZanRateUsController::RateUsSuccessfulShownCount() {
    return engine::Prefs::GetInt(_rateUsSuccessfulShownCountKey, 0);
}
void ZanRateUsController::SetRateUsSuccessfulShownCount(std::int32_t count) {
    engine::Prefs::SetInt(_rateUsSuccessfulShownCountKey, count);
}

void ZanRateUsController::SetRateUsShown(bool shown) {
    engine::Prefs::SetInt(_rateUsShownKey, shown ? 1 : 0);
}

const std::optional<platform::ReviewInfo>& ZanRateUsController::PlayReviewInfo() {
    return State().playReviewInfo;
}

const ZantraLog::ZanLog& ZanRateUsController::Log() {
    return State().log;
}

std::int32_t ZanRateUsController::Remainder(std::int32_t count, std::int32_t setting) {
    // Guards the division below against zero. With a setting of 0 a prompt needs a count of
    // exactly 0, which a counter running up from 0 does not meet, because the try is counted
    // before the test.
    if (setting == 0) return count;
    // Every count is a multiple of -1; taking it apart here also keeps the smallest int from overflowing.
    if (setting == -1) return 0;
    // A negative count gives a negative or zero remainder, such as -5 % 3 = -2. The schedule only
    // compares the result with 0, so the sign does not matter there.
    return count % setting;
}

void ZanRateUsController::ShowRateUs() {
    if (CheckRateUsReady()) PingAndInitiate();
}

bool ZanRateUsController::CheckRateUsReady() {
    // Counting comes before the tests, so tries made while the backend is not ready or the switch
    // is off still move the schedule on. Calling this method alone therefore uses up a try.
    SetRateUsTotalTryCount(Incremented(RateUsTotalTryCount()));
    if (!ZantraGM::ZanGm::IsInitialized() || !RateUsEnabled()) return false;

    const std::int32_t count = RateUsTotalTryCount();
    // With the defaults 2 and 3 and every try allowed, try 1 gives 1 % 2 = 1 and no prompt, and
    // try 2 gives 0, prompts and restarts the count. Later prompts come at counts 3, 6, 9 of the
    // new count.
    if (RateUsInitialShown()) return Remainder(count, RateUsInterval()) == 0;

    if (Remainder(count, RateUsInitialThreshold()) != 0) return false;
    // Restarting at 0 makes the interval run from the first prompt. Both writes happen before the
    // ping, so the switch to the interval schedule stays even when the ping then fails.
    SetRateUsTotalTryCount(0);
    SetRateUsInitialShown(true);
    return true;
}

void ZanRateUsController::PingAndInitiate() {
    ZantraUtils::InternetConnectionController::PingGoogle(
        [](bool success) {
            if (success) InitiateRateUs();
        },
        RateUsPingTimeOut());
}

void ZanRateUsController::InitiateRateUs() {
    // Both records are written before the store is asked, so the count also rises when the review
    // request fails.
    SetRateUsShown(true);
    SetRateUsSuccessfulShownCount(Incremented(RateUsSuccessfulShownCount()));
    CoroutineController::StartCoroutine(Self().RequestReviewFlowRoutine(), false, [](bool isStopped) {
        // The launch needs a request that ran to its end and review information to launch with;
        // otherwise the flow ends here.
        if (isStopped || !State().playReviewInfo) return;
        CoroutineController::StartCoroutine(Self().LaunchReviewFlowRoutine(), false);
    });
}

engine::Routine ZanRateUsController::RequestReviewFlowRoutine() {
    auto request = platform::StoreReview::Get().RequestReviewFlow();
    engine::Wait answered = engine::WaitUntil([request] { return request->IsDone(); });
    co_await std::move(answered);
    // A failed request stores nothing, so with no earlier information held the completion callback
    // starts no launch.
    if (!request->IsSuccessful()) {
        co_await engine::NextFrame();
        co_return;
    }
    State().playReviewInfo = request->Result();
}

engine::Routine ZanRateUsController::LaunchReviewFlowRoutine() {
    if (!State().playReviewInfo) co_return;
    auto launch = platform::StoreReview::Get().LaunchReviewFlow(*State().playReviewInfo);
    engine::Wait answered = engine::WaitUntil([launch] { return launch->IsDone(); });
    co_await std::move(answered);
    // The launch's outcome is not examined: the information is dropped once the launch is done,
    // and the next prompt has to request its own.
    State().playReviewInfo.reset();
}

}  // namespace ZantraAds
