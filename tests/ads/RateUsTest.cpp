/*
 * Pins when the rate-us prompt comes up and what happens once it does. A try raises a stored
 * count, and a remainder test against a threshold or an interval decides whether it prompts; a
 * prompting try pings the network, then requests and launches the store review. The settings come
 * from the backend's remote settings, while the counts and flags live in the preferences. The
 * network and review steps need frames to finish, so tests run frames before they look at the
 * outcome.
 */
#include <climits>
#include <string>
#include <vector>

#include "ads/rateus/ZanRateUsController.h"
#include "backend/client/ZanGm.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"
#include "platform/ads/StoreReview.h"
#include "platform/network/Ping.h"
#include "tests/support/EngineFixture.h"

namespace {
using ZantraAds::ZanRateUsController;

class RateUsTest : public testsupport::EngineTest {
  protected:
    // Base set-up comes first. The player id must not be zero, or no try would prompt, and the
    // scripted ping reply of 5 stays below both time limits used here, so by default the
    // connection check succeeds.
    void SetUp() override {
        EngineTest::SetUp();
        ZantraGM::ZanGm::SetPlayerId(42);
        ZantraUtils::InternetConnectionController::SetPingAddress("127.0.0.1");
        platform::DefaultPing::Instance().ScriptReply(5);
        ZanRateUsController::Initialize();
    }

    // The text may name only the settings a test cares about. One that gives just the threshold
    // leaves the interval at its default of 3.
    static void ServerSettings(const std::string& json) {
        ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(json);
    }
    platform::DefaultStoreReview& review() { return platform::DefaultStoreReview::Instance(); }
    // -99 marks a key that was never written, which has to be told apart from a stored 0.
    static int Pref(const char* key) { return engine::Prefs::GetInt(key, -99); }
};

// Until the first prompt a try prompts when the count is a multiple of the threshold; afterwards
// the interval takes over on a restarted count.
TEST_F(RateUsTest, TheScheduleOverThresholdAndInterval) {
    struct Case {
        int threshold;
        int interval;
        std::vector<int> prompts;  // tries 1 to 9 that prompt
    };
    // With threshold 2 and interval 3, try 2 prompts and sets the count to 0, then tries 5 and 8
    // bring it to 3 and 6. A zero setting matches no count: {2, 0} prompts once and {0, 3} never.
    const std::vector<Case> cases = {
        {2, 3, {2, 5, 8}},
        {1, 3, {1, 4, 7}},
        {1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, 0, {2}},
        {0, 3, {}},
        {-1, 3, {1, 4, 7}},
        {3, 2, {3, 5, 7, 9}},
        {-3, 2, {3, 5, 7, 9}},  // truncating remainders: a negative setting acts as its size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", interval " << c.interval);
        // Removes the count and the flag of the first prompt, so the next row starts again at try
        // 1 under the threshold rule.
        engine::Prefs::DeleteAll();
        ServerSettings("{\"rateUsInitialThreshold\":" + std::to_string(c.threshold) +
                       ",\"rateUsInterval\":" + std::to_string(c.interval) + "}");
        std::vector<int> prompts;
        for (int attempt = 1; attempt <= 9; ++attempt)
            if (ZanRateUsController::CheckRateUsReady()) prompts.push_back(attempt);
        EXPECT_EQ(prompts, c.prompts);
    }
}

TEST_F(RateUsTest, TheFirstPromptRestartsTheCountOnce) {
    EXPECT_FALSE(ZanRateUsController::CheckRateUsReady());
    EXPECT_EQ(Pref("rateUsTotalTryCount"), 1);
    // The flag is written at the first prompt and not at the first try. It decides which of the
    // two rules applies.
    EXPECT_EQ(Pref("rateUsInGameInitialShown"), -99);
    EXPECT_TRUE(ZanRateUsController::CheckRateUsReady());
    EXPECT_EQ(Pref("rateUsTotalTryCount"), 0);
    EXPECT_EQ(Pref("rateUsInGameInitialShown"), 1);
    // The third of these tries prompts as well, yet the count stays at 3. Restarting there again
    // would break nothing in the schedule at once, but only the first prompt is meant to reset.
    for (int i = 0; i < 3; ++i) ZanRateUsController::CheckRateUsReady();
    EXPECT_EQ(Pref("rateUsTotalTryCount"), 3);
}

// The count goes up before the other conditions are looked at, so tries made while prompting is
// impossible still bring the next prompt closer.
TEST_F(RateUsTest, TriesCountButNeverPromptBeforeTheBackendOrWhileSwitchedOff) {
    ZantraGM::ZanGm::SetPlayerId(0);
    EXPECT_FALSE(ZanRateUsController::CheckRateUsReady());
    EXPECT_FALSE(ZanRateUsController::CheckRateUsReady());
    EXPECT_EQ(ZanRateUsController::RateUsTotalTryCount(), 2);

    ZantraGM::ZanGm::SetPlayerId(42);
    ServerSettings(R"({"rateUsEnabled":"False"})");
    EXPECT_FALSE(ZanRateUsController::CheckRateUsReady());
    EXPECT_EQ(ZanRateUsController::RateUsTotalTryCount(), 3);
    // Switched on again, the fourth try meets the threshold of 2 at once.
    ServerSettings(R"({"rateUsEnabled":"True"})");
    EXPECT_TRUE(ZanRateUsController::CheckRateUsReady());
}

// INT_MAX plus one wraps to INT_MIN, where a plain signed addition would be undefined behaviour.
TEST_F(RateUsTest, AStoredCountAtItsLimitWrapsInsteadOfOverflowing) {
    engine::Prefs::SetInt("rateUsTotalTryCount", INT_MAX);
    ServerSettings(R"({"rateUsInitialThreshold":-1})");
    // INT_MIN divides evenly by -1, so this is the first prompt. It sets the flag, and the next
    // try is therefore judged by the interval of 3.
    EXPECT_TRUE(ZanRateUsController::CheckRateUsReady());
    engine::Prefs::SetInt("rateUsTotalTryCount", INT_MAX);
    EXPECT_FALSE(ZanRateUsController::CheckRateUsReady());  // INT_MIN is not a multiple of 3
    EXPECT_EQ(ZanRateUsController::RateUsTotalTryCount(), INT_MIN);
    // In C++ the expression INT_MIN % -1 is undefined because the quotient does not fit an int, so
    // the divisor -1 needs its own answer of 0.
    EXPECT_EQ(ZanRateUsController::Remainder(INT_MIN, -1), 0);
}

TEST_F(RateUsTest, APromptingTryPingsThenRequestsAndLaunchesTheReviewFlow) {
    // Count 1 misses the default threshold of 2, so this call ends before any ping. The second
    // call brings the count to 2 and goes through the whole flow.
    ZanRateUsController::ShowRateUs();
    RunFrames(10);
    EXPECT_TRUE(platform::DefaultPing::Instance().Calls().empty());
    EXPECT_EQ(review().RequestCount(), 0u);

    ZanRateUsController::ShowRateUs();
    RunFrames(10);
    ASSERT_EQ(platform::DefaultPing::Instance().Calls().size(), 1u);
    EXPECT_EQ(platform::DefaultPing::Instance().Calls()[0].TimeoutMilliseconds, 1000);
    EXPECT_EQ(review().RequestCount(), 1u);
    ASSERT_EQ(review().Launches().size(), 1u);
    EXPECT_EQ(review().Launches()[0], platform::ReviewInfo{1});
    // The review information is given up after the launch, so a later prompt has to request its
    // own.
    EXPECT_FALSE(ZanRateUsController::PlayReviewInfo());
    EXPECT_EQ(Pref("zantraRateUsShown"), 1);
    EXPECT_EQ(Pref("rateUsSuccessfulShownCount"), 1);
}

TEST_F(RateUsTest, AFailedOrSlowPingLeavesOnlyTheCount) {
    // With both settings at 1 each call prompts, so both calls get as far as the ping.
    ServerSettings(R"({"rateUsInitialThreshold":1,"rateUsInterval":1,"rateUsPingTimeOut":250})");
    platform::DefaultPing::Instance().ScriptFailure();
    ZanRateUsController::ShowRateUs();
    RunFrames(10);
    // A reply of 300 is over the limit of 250 and counts as no connection, just like the failure
    // before it.
    platform::DefaultPing::Instance().ScriptReply(300);
    ZanRateUsController::ShowRateUs();
    RunFrames(10);
    ASSERT_EQ(platform::DefaultPing::Instance().Calls().size(), 2u);
    EXPECT_EQ(platform::DefaultPing::Instance().Calls()[1].TimeoutMilliseconds, 250);
    EXPECT_EQ(review().RequestCount(), 0u);
    EXPECT_EQ(Pref("zantraRateUsShown"), -99);
    EXPECT_EQ(Pref("rateUsSuccessfulShownCount"), -99);
    // The first call prompted and reset the count to 0, the second raised it to 1. The failed
    // pings undo neither step.
    EXPECT_EQ(ZanRateUsController::RateUsTotalTryCount(), 1);
}

TEST_F(RateUsTest, AReviewErrorEndsWithoutALaunchAfterTheFlagsAreWritten) {
    review().ScriptRequestError(platform::ReviewErrorCode::ServiceUnavailable);
    ZanRateUsController::InitiateRateUs();
    RunFrames(10);
    EXPECT_EQ(review().RequestCount(), 1u);
    EXPECT_TRUE(review().Launches().empty());
    // The flag and the count are written when the flow starts, so they are set even though no
    // review was launched.
    EXPECT_EQ(Pref("zantraRateUsShown"), 1);
    EXPECT_EQ(Pref("rateUsSuccessfulShownCount"), 1);

    // A launch error also ends quietly, and the information is not kept for another launch.
    review().ScriptRequestError(platform::ReviewErrorCode::NoError);
    review().ScriptLaunchError(platform::ReviewErrorCode::ServiceUnavailable);
    ZanRateUsController::InitiateRateUs();
    RunFrames(10);
    // The launch was attempted once and answered with an error; the empty list above shows that it
    // belongs to this second run.
    EXPECT_EQ(review().Launches().size(), 1u);
    EXPECT_FALSE(ZanRateUsController::PlayReviewInfo());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception), 0u);
}

// While a request is running, another call raises the shown count but does not start or queue a
// second request.
TEST_F(RateUsTest, ASecondInitiateWhileTheRequestRunsCountsButStartsNothing) {
    review().HoldOperations(true);
    ZanRateUsController::InitiateRateUs();
    RunFrames(2);
    ZanRateUsController::InitiateRateUs();
    RunFrames(2);
    EXPECT_EQ(review().RequestCount(), 1u);
    EXPECT_EQ(Pref("rateUsSuccessfulShownCount"), 2);

    // The first answer released is the request's. The launch it leads to is then held in turn and
    // needs its own CompletePending().
    EXPECT_EQ(review().CompletePending(), 1u);
    RunFrames(3);
    ASSERT_EQ(review().Launches().size(), 1u);
    EXPECT_TRUE(ZanRateUsController::PlayReviewInfo());  // held until the launch answers
    EXPECT_EQ(review().CompletePending(), 1u);
    RunFrames(2);
    EXPECT_FALSE(ZanRateUsController::PlayReviewInfo());
    // Still one request: the second call was dropped for good and not kept for when the first
    // finished.
    EXPECT_EQ(review().RequestCount(), 1u);
}

TEST_F(RateUsTest, TheSettingsAreMadeByTheStartUpHookWithTheirDefaults) {
    // SetUp() has already made the settings by calling Initialize(). The reset discards them, so
    // what is read below can only come from the registered hook, which must be in place before
    // Boot().
    engine::Engine::ResetProcessState();
    engine::Log::SetCapture(true);
    ZanRateUsController::RegisterInitializer();
    engine::SceneManager::RegisterScene("Boot", [](engine::Scene&) {});
    engine::Engine::Boot("Boot");
    EXPECT_EQ(ZanRateUsController::RateUsInterval().RemoteKey(), "rateUsInterval");
    EXPECT_EQ(static_cast<int>(ZanRateUsController::RateUsInterval()), 3);
    EXPECT_TRUE(ZanRateUsController::RateUsEnabled());
    EXPECT_FALSE(ZanRateUsController::RateUsPopupEnabled());
    EXPECT_EQ(ZanRateUsController::RateUsPopupEnabled().RemoteKey(), "rateUsPopupEnabled");
    EXPECT_EQ(static_cast<int>(ZanRateUsController::RateUsInitialThreshold()), 2);
    EXPECT_EQ(static_cast<int>(ZanRateUsController::RateUsPingTimeOut()), 1000);
}

}  // namespace
