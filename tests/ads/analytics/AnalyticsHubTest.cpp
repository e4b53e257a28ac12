/*
 * Pins how analytics events travel from the game and the advert code to the platform's analytics
 * service. The hub hands a report to its connectors, which queue it; a dispatch, triggered by
 * elapsed time, pause, focus loss or quit, empties the queue into the service. Connectors also
 * listen to the advert events and turn some of them into reports of their own. Nothing is accepted
 * before the hub's first frame, and nothing is sent until the service has answered its
 * initialisation, so tests run frames before they report.
 */
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"
#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "platform/analytics/EngineAnalytics.h"
#include "tests/support/EngineFixture.h"

namespace {
using ZantraAds::ZanAd;
using ZantraAds::ZanAdController;
using ZantraAds::ZanAnalyticsController;
using ZantraAds::ZanImpressionData;
using AdFormat = ZantraUtils::Models::AdFormat;
using AdNetworkResult = ZantraAds::AdNetworkResult;
using AdUserResult = ZantraAds::AdUserResult;
using Json = engine::Json;

class AnalyticsHubTest : public testsupport::EngineTest {
  protected:
    // Frames of a quarter second: binary-exact, so the clock meets 15 s exactly.
    static constexpr double kStep = 0.25;

    platform::DefaultEngineAnalytics& service() { return platform::DefaultEngineAnalytics::Instance(); }

    // The hub on its first frame; its service answers the initialisation one frame later.
    ZanAnalyticsController& StartHub() {
        auto& hub = engine::SceneObject::Create("Analytics").AddComponent<ZanAnalyticsController>();
        // Two frames are needed: the hub starts in the first and the service answers in the
        // second. After one frame a dispatch would still leave its events queued.
        RunFrames(2, kStep);
        return hub;
    }

    // Reads what the service has accepted since its list was last cleared, in order of arrival.
    // Events still queued in a connector do not show up here.
    std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& e : service().Events()) names.push_back(e.Name);
        return names;
    }

    // Sends what the advert events queued and returns it.
    std::vector<platform::DefaultEngineAnalytics::Event> Drain() {
        // The old events are cleared first, so the result holds only what this dispatch sends. It
        // is returned by value and stays valid when the service is cleared again.
        service().ClearEvents();
        ZanAnalyticsController::ReportEvents(true);
        return service().Events();
    }
};

// The hub compares with "more than", so a dispatch is due on the first frame past the limit and
// not on the one that meets it.
TEST_F(AnalyticsHubTest, TimedDispatchComesOnlyOnceMoreThanFifteenSecondsHavePassed) {
    StartHub();
    ZanAnalyticsController::Report("early");
    while (engine::Time::UnscaledTime() < 15.0) RunFrames(1, kStep);
    ASSERT_DOUBLE_EQ(engine::Time::UnscaledTime(), 15.0);
    EXPECT_TRUE(service().Events().empty()) << "exactly 15 s is not more than 15 s";
    // The clock now reads 15.25. The next wait counts from this dispatch and not from the 15 s
    // mark, so it ends after 30.25.
    RunFrames(1, kStep);
    EXPECT_EQ(SentNames(), std::vector<std::string>{"early"});

    ZanAnalyticsController::Report("later");
    RunFor(15.0, kStep);  // now 30.25: exactly 15 s after the last dispatch
    EXPECT_EQ(service().Events().size(), 1u);
    RunFrames(1, kStep);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"early", "later"}));
}

TEST_F(AnalyticsHubTest, PauseAndFocusLossDispatchButResumeAndFocusGainDoNot) {
    StartHub();
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*act)();
        bool dispatches;
    };
    const Case cases[] = {
        {"resume", [] { engine::Engine::SetApplicationPaused(false); }, false},
        {"focus gained", [] { engine::Engine::SetApplicationFocused(true); }, false},
        {"pause", [] { engine::Engine::SetApplicationPaused(true); }, true},
        {"focus lost", [] { engine::Engine::SetApplicationFocused(false); }, true},
        {"quit", [] { engine::Engine::Quit(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().ClearEvents();
        ZanAnalyticsController::Report(c.name);
        c.act();
        EXPECT_EQ(service().Events().size(), c.dispatches ? 1u : 0u);
        // Empties the queue whatever the case did. Without it the "resume" event would still be
        // queued and would be sent along with the first case that dispatches.
        ZanAnalyticsController::ReportEvents(true);
    }
}

// The service calls back into the hub while a drain runs: an unforced dispatch is ignored, the quit's
// forced one empties the queue in order.
class ReentrantAnalytics : public platform::DefaultEngineAnalytics {
  public:
    void CustomEvent(const std::string& name, const engine::Json& parameters) override {
        // The event is recorded before the calls back into the hub. Otherwise "b" and "c", sent
        // from inside the quit, would stand ahead of "a".
        DefaultEngineAnalytics::CustomEvent(name, parameters);
        if (done_) return;
        // Set before the re-entrant calls, because the quit's drain comes back into this method
        // for the next events and must only record them.
        done_ = true;
        const std::size_t queued = ZanAnalyticsController::Connectors().front()->QueuedCount();
        // A dispatch is already running, so this unforced one has to return with the queue as it
        // was. The count taken just before proves it.
        ZanAnalyticsController::ReportEvents(false);
        queuedAfterUnforced = ZanAnalyticsController::Connectors().front()->QueuedCount() == queued;
        engine::Engine::Quit();
    }
    bool queuedAfterUnforced = false;

  private:
    bool done_ = false;
};

TEST_F(AnalyticsHubTest, QuitDuringADispatchStillDrainsTheQueue) {
    auto analytics = std::make_shared<ReentrantAnalytics>();
    // Has to be installed before the hub is created, so that the hub starts up against this
    // service and not the default one.
    platform::EngineAnalytics::Install(analytics);
    engine::SceneObject::Create("Analytics").AddComponent<ZanAnalyticsController>();
    RunFrames(2, kStep);
    for (const char* name : {"a", "b", "c"}) ZanAnalyticsController::Report(name);
    // The pause starts the outer dispatch. It sends "a", and during that call the quit sends "b"
    // and "c", so the outer loop comes back to an empty queue.
    engine::Engine::SetApplicationPaused(true);
    EXPECT_TRUE(analytics->queuedAfterUnforced);
    std::vector<std::string> names;
    for (const auto& e : analytics->Events()) names.push_back(e.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ZanAnalyticsController::Connectors().front()->QueuedCount(), 0u);
    // The nested dispatch must not leave the reporting mark set, since later unforced dispatches
    // would then be ignored.
    EXPECT_FALSE(ZanAnalyticsController::Connectors().front()->Reporting());
}

// The numeric value travels as the parameter "valueToSum". A caller's own parameter of that name
// wins, and a parameter with a null value is left out of the packet.
TEST_F(AnalyticsHubTest, PacketsDropNullValuesAndNeverLetValueToSumOverrideAParameter) {
    StartHub();
    ZanAnalyticsController::Report("nulls", std::nullopt,
                                   Json{{"kept", 1}, {"gone", nullptr}, {"text", "t"}});
    // Both sources supply "valueToSum" here. The text "mine" is kept and 2.5 is dropped.
    ZanAnalyticsController::Report("both", 2.5f, Json{{"valueToSum", "mine"}});
    ZanAnalyticsController::Report("value", 2.5f);
    ZanAnalyticsController::Report("none");
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].Parameters, (Json{{"kept", 1}, {"text", "t"}}));
    EXPECT_EQ(sent[1].Parameters, (Json{{"valueToSum", "mine"}}));
    EXPECT_EQ(sent[2].Parameters, (Json{{"valueToSum", 2.5}}));
    // A report with no value and no parameters carries an empty object, not a null.
    EXPECT_EQ(sent[3].Parameters, Json::object());
}

// The mapping is uneven by format: an interstitial reports its attempt and its showing, a rewarded
// video only its showing, and a banner only a filled request. An event without a mapping must send
// nothing, so the empty lists matter as much as the others.
TEST_F(AnalyticsHubTest, AdvertEventsMapToTheConnectorsEvents) {
    StartHub();
    struct Case {
        const char* name;
        void (*raise)();
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"interstitial attempt",
         [] { ZanAdController::InterstitialStartAttempted().Raise(); },
         {"InterstitialAttempt"}},
        {"rewarded attempt", [] { ZanAdController::RewardedStartAttempted().Raise(); }, {}},
        {"rewarded shown",
         [] { ZanAdController::AdStarted().Raise(AdFormat::RewardedVideo); },
         {"RewardedShow"}},
        {"interstitial shown",
         [] { ZanAdController::AdStarted().Raise(AdFormat::Interstitial); },
         {"InterstitialShow"}},
        {"banner shown", [] { ZanAdController::AdStarted().Raise(AdFormat::Banner); }, {}},
        {"banner fill",
         [] { ZanAdController::AdRequestResult().Raise(AdFormat::Banner, AdNetworkResult::Fill); },
         {"BannerWatched"}},
        {"banner no fill",
         [] { ZanAdController::AdRequestResult().Raise(AdFormat::Banner, AdNetworkResult::NoFill); },
         {}},
        {"interstitial fill",
         [] { ZanAdController::AdRequestResult().Raise(AdFormat::Interstitial, AdNetworkResult::Fill); },
         {}},
        {"rewarded without reason",
         [] { ZanAdController::RewardedVideoFinished().Raise(std::string(), AdUserResult::Watched, Json()); },
         {}},
        {"impression without ad unit",
         [] {
             // Only the ad unit is empty here, and only the currency in the next case, so each of
             // the two checks is met on its own.
             ZanAd::ImpressionTracked().Raise(ZanImpressionData("", "Net", 0.01, "USD", "INTER", "DE", "p"));
         },
         {}},
        {"impression without currency",
         [] {
             ZanAd::ImpressionTracked().Raise(ZanImpressionData("unit", "Net", 0.01, "", "INTER", "DE", "p"));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        std::vector<std::string> names;
        for (const auto& e : Drain()) names.push_back(e.Name);
        EXPECT_EQ(names, c.sent);
    }
    // The two impressions with an empty field are logged as errors and dropped. Counting exactly
    // two also shows that no other case in the table was taken for a bad impression.
    EXPECT_EQ(
        engine::Log::Count(engine::LogType::Error, "[OnImpressionTrackedEvent]: ImpressionData is invalid."),
        2u);
}

TEST_F(AnalyticsHubTest, RewardedDetailsCarryTheGivenParametersReasonAndResultNumber) {
    StartHub();
    // "skip" has a null value and disappears, while "plot" is passed through beside the added
    // Reason and Result.
    ZanAdController::RewardedVideoFinished().Raise(std::string("doubleReward"), AdUserResult::Watched,
                                                   Json{{"plot", 305}, {"skip", nullptr}});
    // A null Json is accepted as "no parameters"; Reason and Result are then the only entries.
    ZanAdController::RewardedVideoFinished().Raise(std::string("freeStart"), AdUserResult::NotAvailable,
                                                   Json());
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Name, "RewardedVideoDetails");
    // The result is sent as the number of the enum value, 0 for Watched and 2 for NotAvailable.
    // Reordering that enum would change the meaning of the reported data.
    EXPECT_EQ(sent[0].Parameters, (Json{{"plot", 305}, {"Reason", "doubleReward"}, {"Result", 0}}));
    EXPECT_EQ(sent[1].Parameters, (Json{{"Reason", "freeStart"}, {"Result", 2}}));
}

// Revenue is narrowed to float, then multiplied by 10000 as a float. Doing the product in double
// would change the reported figures in their last digits.
TEST_F(AnalyticsHubTest, ImpressionRevenueIsScaledInFloatArithmetic) {
    StartHub();
    ZanAd::ImpressionTracked().Raise(ZanImpressionData("unit-1", "NetA", 0.0025, "USD", "BANNER", "DE", "p"));
    ZanAd::ImpressionTracked().Raise(
        ZanImpressionData("Fullscreen", "NetA", 0.00123456789, "EUR", "INTER", "DE", "p"));
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Name, "mobile_content_view");
    EXPECT_EQ(sent[0].Parameters["content_type"], "unit-1");
    EXPECT_EQ(sent[0].Parameters["currency_type"], "USD");
    // 0.0025 times 10000 gives exactly 25 after float rounding, so an exact comparison holds.
    EXPECT_EQ(sent[0].Parameters["valueToSum"].get<double>(), 25.0);
    // The unit "Fullscreen" of format "INTER" is reported as "Interstitial", whereas the banner's
    // "unit-1" keeps its own name as content type.
    EXPECT_EQ(sent[1].Parameters["content_type"], "Interstitial");
    EXPECT_EQ(sent[1].Parameters["currency_type"], "EUR");
    const float expected = static_cast<float>(0.00123456789) * 10000.0f;
    EXPECT_EQ(sent[1].Parameters["valueToSum"].get<double>(), static_cast<double>(expected));
    // Guards the test itself: if both products were equal for this revenue, the check above could
    // not tell float from double arithmetic.
    EXPECT_NE(static_cast<double>(expected), 0.00123456789 * 10000.0)
        << "the value is the float product, not the double one";
}

// The three values take different routes to the same refusal. Infinity and NaN are not finite to
// begin with, while 1e300 is an ordinary double but far above the largest float, about 3.4e38.
TEST_F(AnalyticsHubTest, RevenueAFloatCannotHoldIsLoggedAndDropped) {
    StartHub();
    for (double revenue :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e300})
        ZanAd::ImpressionTracked().Raise(
            ZanImpressionData("unit", "Net", revenue, "USD", "INTER", "DE", "p"));
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(
        engine::Log::Count(engine::LogType::Error, "ImpressionData is invalid. Exception message Revenue"),
        3u);
}

// The first call stores a flag in the preferences and queues the event. The second finds the flag
// and does nothing, and since preferences outlive a session, so does the rule.
TEST_F(AnalyticsHubTest, FirstLevelCompletedIsReportedOncePerInstall) {
    StartHub();
    EXPECT_FALSE(ZanAnalyticsController::IsFirstLevelCompleted());
    ZanAnalyticsController::ReportFirstLevelCompleted();
    ZanAnalyticsController::ReportFirstLevelCompleted();
    EXPECT_EQ(engine::Prefs::GetInt("gmFirstLevelCompleted", -1), 1);
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Name, "FirstLevelCompleted");
    EXPECT_EQ(sent[0].Parameters, Json::object());
}

TEST_F(AnalyticsHubTest, TheOlderInstallsFlagMeansTheFirstLevelIsNeverReported) {
    engine::Prefs::SetInt("facebookFirstLevelCompleted", 0);  // only its presence counts
    StartHub();
    // The newer key has not been written in this test, so the true can only come from the older
    // one.
    EXPECT_TRUE(ZanAnalyticsController::IsFirstLevelCompleted());
    ZanAnalyticsController::ReportFirstLevelCompleted();
    EXPECT_TRUE(Drain().empty());
}

// Two conditions must meet: the session is the install's first, and the backend has finished its
// handshake. The hub starts before the handshake here, so it has to wait for the event.
TEST_F(AnalyticsHubTest, FirstOpenOnTheFirstSessionOnceTheBackendIsReady) {
    auto config = std::make_shared<ZantraGM::ZanGmConfig>(1, "key");
    ZantraGM::ZanGm::SetConfig(config);
    ASSERT_TRUE(config->IsFirstSession());
    StartHub();
    EXPECT_TRUE(Drain().empty()) << "waits for the handshake";
    ZantraGM::ZanGm::SetPlayerId(77);
    // No frame runs between this and Drain(), so FirstOpen is queued by the calls made here and
    // not by a later update of the hub.
    ZantraGM::ZanGm::Initialized().Raise(ZantraGM::ZanGm::Parameters::object(),
                                         ZantraGM::ZanGm::GameSettings());
    const auto sent = Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Name, "FirstOpen");
}

TEST_F(AnalyticsHubTest, ServiceStartsUnderTheProductionEnvironmentAndThePlayerIdOfThatMoment) {
    // The id is above the 32-bit range, so it must stay a 64-bit number until it becomes text. It
    // is set before the hub starts because the service takes the id as it is at initialisation.
    ZantraGM::ZanGm::SetPlayerId(1234567890123);
    StartHub();
    ASSERT_EQ(service().Initializations().size(), 1u);
    EXPECT_EQ(service().Initializations()[0].EnvironmentName, "production");
    EXPECT_EQ(service().Initializations()[0].ExternalUserId, "1234567890123");
    EXPECT_EQ(service().DataCollectionStarts(), 1u);
}

TEST_F(AnalyticsHubTest, BeforeTheHandshakeNoUserIdIsSet) {
    StartHub();
    ASSERT_EQ(service().Initializations().size(), 1u);
    // Without a player id the field stays empty; it must not carry a number made from an unset id,
    // which different players would then share.
    EXPECT_EQ(service().Initializations()[0].ExternalUserId, "");
}

// Initialising is skipped when the service reports that it is done, but data collection still has
// to be started, exactly once.
TEST_F(AnalyticsHubTest, AServiceAlreadyInitialisedOnlyStartsCollection) {
    service().ScriptState(platform::ServicesInitializationState::Initialized);
    StartHub();
    EXPECT_TRUE(service().Initializations().empty());
    EXPECT_EQ(service().DataCollectionStarts(), 1u);
}

// A failed initialisation counts as an answer: the error is logged, collection starts and the
// queue is opened. Until that answer comes, a dispatch leaves events queued and loses none.
TEST_F(AnalyticsHubTest, EventsWaitForTheServiceAndAFailedStartIsLoggedButCollectionStillStarts) {
    service().HoldInitialization(true);
    service().ScriptInitializeError("no network");
    engine::SceneObject::Create("Analytics").AddComponent<ZanAnalyticsController>();
    // This single frame is the hub's first, which is enough for it to accept reports. The held
    // initialisation stays open however many frames run.
    RunFrames(1, kStep);
    ZanAnalyticsController::Report("early");
    engine::Engine::SetApplicationPaused(true);
    EXPECT_TRUE(service().Events().empty());
    EXPECT_EQ(ZanAnalyticsController::Connectors().front()->QueuedCount(), 1u);
    service().CompletePending();
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "[Initialize]: no network"), 1u);
    EXPECT_EQ(service().DataCollectionStarts(), 1u);
    // The earlier pause could not send the event. This one finds the service answered and delivers
    // the event that was kept.
    engine::Engine::SetApplicationPaused(true);
    EXPECT_EQ(SentNames(), std::vector<std::string>{"early"});
}

// A send the service refuses is not retried. Putting it back would hold up the events behind it
// for as long as the service kept refusing.
TEST_F(AnalyticsHubTest, RefusedSendsAreDroppedAndTheQueueMovesOn) {
    StartHub();
    ZanAnalyticsController::Report("refused");
    service().ScriptEventFailure("busy");
    // Tries "refused" while the failure is active, which uses the event up. It does not come back
    // once the failure is lifted.
    ZanAnalyticsController::ReportEvents(false);
    service().ScriptEventFailure(std::nullopt);
    ZanAnalyticsController::Report("accepted");
    ZanAnalyticsController::ReportEvents(false);
    EXPECT_EQ(SentNames(), std::vector<std::string>{"accepted"});
}

// Connectors exist only from the hub's first frame, so a report made earlier has no queue to go
// into. After the hub is destroyed they must let go of the advert events, which are static and
// outlive it.
TEST_F(AnalyticsHubTest, ReportsBeforeTheHubsFirstFrameAreLostAndTheDestroyedHubStopsListening) {
    ZanAnalyticsController::Report("lost");
    auto& hub = StartHub();
    EXPECT_TRUE(Drain().empty());
    engine::SceneObject::Destroy(hub.Object());
    // The frame after Destroy() lets the removal take effect before the advert event is raised.
    RunFrames(1, kStep);
    ZanAdController::InterstitialStartAttempted().Raise();
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(ZanAnalyticsController::Connectors().front()->IsFollowingAdvertEvents());
}

// A connector whose set-up throws still queues what the hub hands it, but follows no advert events.
class FailingConnector : public ZantraAds::ZanAnalyticsConnectorBase {
  public:
    std::string ConnectorName() const override { return "Failing"; }
    std::vector<std::string> sent;

  protected:
    // Thrown during set-up, this must be caught by the base class, which logs it with the
    // connector's name and the reason.
    void OnInitialized() override { throw std::runtime_error("no SDK"); }
    void Report(const ZantraAds::ZantraAnalyticsPacket& packet) override { sent.push_back(packet.EventName); }
    // The one advert handler here that queues something. If the connector were still subscribed
    // after its failure, "attempt" would turn up in the sent list.
    void ReportInterstitialAttempted() override { CacheEvent("attempt", std::nullopt, nullptr); }
    void ReportAdStarted(AdFormat) override {}
    void ReportAdRequestResult(AdFormat, AdNetworkResult) override {}
    void ReportRewardedVideoFinished(const std::string&, AdUserResult, const Json&) override {}
    void ReportImpressionTracked(const ZanImpressionData&) override {}
};

// The connector is driven directly, without a hub, so only the base class's own handling of the
// failure is at work.
TEST_F(AnalyticsHubTest, AConnectorThatFailsToInitializeKeepsQueueingWithoutAdvertEvents) {
    FailingConnector connector;
    connector.Initialize();
    EXPECT_EQ(engine::Log::Count(
                  engine::LogType::Error,
                  "[ZanAnalyticsConnectorBase] : Failed to initialize Failing connector, reason: no SDK"),
              1u);
    EXPECT_FALSE(connector.IsFollowingAdvertEvents());
    ZanAdController::InterstitialStartAttempted().Raise();
    connector.CacheEvent("queued", std::nullopt, nullptr);
    // Sends "queued" although set-up failed, so a connector without its service still has its
    // queue emptied and does not let it grow.
    connector.DispatchReports(false);
    EXPECT_EQ(connector.sent, std::vector<std::string>{"queued"});
}

}  // namespace
