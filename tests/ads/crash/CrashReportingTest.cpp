#include <map>
#include <string>
#include <vector>

#include "ads/consent/ZantraConsentProvider.h"
#include "ads/controller/ZanAdController.h"
#include "ads/crash/ZanCrashlyticsController.h"
#include "ads/crash/ZanFirebaseController.h"
#include "ads/engine/ZanAd.h"
#include "backend/client/ZanGm.h"
#include "engine/core/Log.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "platform/crash/CrashAnalytics.h"
#include "platform/crash/CrashReporting.h"
#include "platform/crash/CrashReportingApp.h"
#include "tests/support/EngineFixture.h"

namespace {
using platform::AnalyticsConsentStatus;
using platform::AnalyticsConsentType;
using platform::AnalyticsParameter;
using ZantraAds::ConsentStatus;
using ZantraAds::ZanAd;
using ZantraAds::ZanAdController;
using ZantraAds::ZanCrashlyticsController;
using ZantraAds::ZanFirebaseController;
using ZantraAds::ZanImpressionData;
using AdFormat = ZantraUtils::Models::AdFormat;

class CrashReportingTest : public testsupport::EngineTest {
  protected:
    platform::DefaultCrashAnalytics& analytics() { return platform::DefaultCrashAnalytics::Instance(); }
    platform::DefaultCrashReporting& crash() { return platform::DefaultCrashReporting::Instance(); }
    platform::DefaultCrashReportingApp& app() { return platform::DefaultCrashReportingApp::Instance(); }

    // Initialise and let the dependency check answer.
    void InitializeAndCheck() {
        ZanFirebaseController::Initialize();
        // The dependency answer arrives on a frame, not inside Initialize; without this frame the
        // app stays unassigned and the environment key unset.
        RunFrames(1);
    }

    static void ShowScreen(const std::string& contentType) {
        // Raises the navigation event directly, so no real screen has to exist.
        ZantraNavigation::ContentManagerBase::ActiveContentTypeChanged().Raise(contentType);
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : analytics().Events()) names.push_back(e.Name);
        return names;
    }

    // Compared as a whole map, so a missing type, an extra type or one differing status each fail
    // the test.
    static std::map<AnalyticsConsentType, AnalyticsConsentStatus> AllConsent(AnalyticsConsentStatus status) {
        return {{AnalyticsConsentType::AdStorage, status},
                {AnalyticsConsentType::AnalyticsStorage, status},
                {AnalyticsConsentType::AdUserData, status},
                {AnalyticsConsentType::AdPersonalization, status}};
    }
};

TEST_F(CrashReportingTest, TheStoredDecisionGrantsOrDeniesAllFourConsentTypesWithCollectionOn) {
    struct Case {
        const char* name;
        ConsentStatus stored;
        AnalyticsConsentStatus expected;
    };
    const Case cases[] = {{"consented", ConsentStatus::Consented, AnalyticsConsentStatus::Granted},
                          {"rejected", ConsentStatus::Rejected, AnalyticsConsentStatus::Denied}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run against the same recorder, so only the calls made from here on belong to
        // the current case. The mark is taken ahead of SetStatus, which means a consent call
        // caused by storing the second decision would also show up in the slice.
        const std::size_t before = analytics().Calls().size();
        ZantraAds::ZantraConsentProvider::SetStatus(c.stored);
        ZanFirebaseController::Initialize();
        const std::vector<std::string> calls(
            analytics().Calls().begin() + static_cast<std::ptrdiff_t>(before), analytics().Calls().end());
        // The order counts too: collection is switched on before consent is sent, and a rejected
        // decision does not switch it off.
        EXPECT_EQ(calls, (std::vector<std::string>{"SetAnalyticsCollectionEnabled(true)", "SetConsent"}));
        EXPECT_EQ(analytics().Consents().back(), AllConsent(c.expected));
    }
}

TEST_F(CrashReportingTest, WithoutADecisionConsentWaitsForTheFirstOne) {
    ZanFirebaseController::Initialize();
    EXPECT_TRUE(analytics().Consents().empty());
    ZantraAds::ZantraConsentProvider::SetStatus(ConsentStatus::Rejected);
    ASSERT_EQ(analytics().Consents().size(), 1u);
    EXPECT_EQ(analytics().Consents()[0], AllConsent(AnalyticsConsentStatus::Denied));
    // Collection went on once, during Initialize, although no decision existed; the later decision
    // adds no second switch.
    EXPECT_EQ(analytics().CollectionSwitches(), std::vector<bool>{true});
    ZantraAds::ZantraConsentProvider::SetStatus(ConsentStatus::Consented);
    EXPECT_EQ(analytics().Consents().size(), 1u) << "one decision only";
}

TEST_F(CrashReportingTest, AvailableDependenciesStartCrashReporting) {
    int waited = 0;
    // Registered before Initialize, so the callback has to be kept until the app is assigned.
    ZanFirebaseController::DoAfterInitialized([&waited] { ++waited; });
    int raised = 0;
    ZanFirebaseController::Initialized().Subscribe(engine::Delegate<>::Wrap([&raised] { ++raised; }));
    ZanFirebaseController::Initialize();
    // Between Initialize and the next frame nothing may be assigned yet; this pins the answer as
    // asynchronous.
    EXPECT_FALSE(ZanFirebaseController::IsFirebaseAssigned());
    EXPECT_FALSE(crash().CustomKey("environment"));
    RunFrames(1);
    EXPECT_TRUE(ZanFirebaseController::IsFirebaseAssigned());
    ASSERT_TRUE(ZanFirebaseController::App());
    EXPECT_TRUE(ZanCrashlyticsController::IsInitialized());
    EXPECT_EQ(crash().ReportUncaughtExceptionsAsFatal(), true);
    EXPECT_EQ(crash().CustomKey("environment"), "Production");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(waited, 1);
    ZanFirebaseController::DoAfterInitialized([&waited] { ++waited; });
    EXPECT_EQ(waited, 2) << "at once once assigned";
    // Raised by hand to find leftovers: a first callback still subscribed would run again and make
    // the count 3.
    ZanFirebaseController::Initialized().Raise();
    EXPECT_EQ(waited, 2) << "the wait removed itself";
}

TEST_F(CrashReportingTest, AnUnavailableDependencyIsLoggedAndLeavesCrashReportingOff) {
    app().ScriptStatus(platform::DependencyStatus::UnavailableMissing);
    int waited = 0;
    ZanFirebaseController::DoAfterInitialized([&waited] { ++waited; });
    InitializeAndCheck();
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error,
                                 "Could not resolve all Firebase dependencies: UnavailableMissing"),
              1u);
    EXPECT_FALSE(ZanFirebaseController::IsFirebaseAssigned());
    EXPECT_FALSE(ZanCrashlyticsController::IsInitialized());
    EXPECT_EQ(waited, 0);
    EXPECT_FALSE(crash().CustomKey("environment"));
    // Before the answer arrives impressions are logged, so this shows that the failure ends
    // logging that Initialize had begun.
    ZanAd::ImpressionTracked().Raise(ZanImpressionData("unit", "Net", 0.01, "USD", "INTER", "DE", "p"));
    EXPECT_TRUE(analytics().Events().empty()) << "impressions are no longer logged";
    ShowScreen("MainMenuPanel");
    engine::Log::Info("after the failure");
    EXPECT_FALSE(crash().CustomKey("navigation"));
    EXPECT_TRUE(crash().Lines().empty());
}

TEST_F(CrashReportingTest, EachImpressionIsLoggedTwiceInUsdWithItsSixParameters) {
    ZanFirebaseController::Initialize();  // the check has not answered: dependencies count as available
    ZanAd::ImpressionTracked().Raise(
        ZanImpressionData("unit-3", "NetworkC", 0.0042, "EUR", "REWARDED", "FR", "shop"));
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"ad_impression", "custom_ad_impression"}));
    // The impression says EUR, yet the currency is sent as USD with the amount 0.0042 unconverted.
    // Its country "FR" and placement "shop" are not among the parameters.
    const std::vector<AnalyticsParameter> expected = {
        {"ad_platform", std::string("applovin")}, {"ad_source", std::string("NetworkC")},
        {"ad_unit_name", std::string("unit-3")},  {"ad_format", std::string("REWARDED")},
        {"currency", std::string("USD")},         {"value", 0.0042},
    };
    EXPECT_EQ(analytics().Events()[0].Parameters, expected);
    EXPECT_EQ(analytics().Events()[1].Parameters, expected);
}

TEST_F(CrashReportingTest, AdvertStartsAndLevelsAreLoggedWithoutParameters) {
    InitializeAndCheck();
    ZanFirebaseController::Initialize();  // a second call subscribes nothing more
    ZanAdController::AdStarted().Raise(AdFormat::RewardedVideo);
    // Banner starts are not logged, so of these three starts the list below holds two names.
    ZanAdController::AdStarted().Raise(AdFormat::Banner);
    ZanAdController::AdStarted().Raise(AdFormat::Interstitial);
    // The level becomes part of the event name, 35 giving "level_reached_35", which is why this
    // event has no parameters either.
    ZanFirebaseController::SendLevelReachedEvent(35);
    ZanFirebaseController::SendCustomEvent("custom");
    ZanFirebaseController::SendCustomEventWithParameter("withParam", "count", 7);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"RewardedShow", "InterstitialShow", "level_reached_35",
                                                      "custom", "withParam"}));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(analytics().Events()[i].Parameters.empty());
    // The plain int 7 is expected back as a 64-bit integer value.
    EXPECT_EQ(analytics().Events()[4].Parameters,
              (std::vector<AnalyticsParameter>{{"count", std::int64_t{7}}}));
}

TEST_F(CrashReportingTest, TheLastFiveScreensLiveInTheNavigationKeyOldestFirst) {
    ShowScreen("Before");
    InitializeAndCheck();
    // Six screens for a list of five: "A" drops out, and Index is the position in the remaining
    // list, not a running count, so "F" gets 5 rather than 6.
    for (const char* screen : {"A", "B", "C", "D", "E", "F"}) ShowScreen(screen);
    EXPECT_EQ(
        crash().CustomKey("navigation"),
        R"([{"Name":"B","Index":1},{"Name":"C","Index":2},{"Name":"D","Index":3},{"Name":"E","Index":4},)"
        R"({"Name":"F","Index":5}])");
    EXPECT_EQ(ZanCrashlyticsController::NavigationScreens().size(), 5u);
}

TEST_F(CrashReportingTest, LogLinesUserIdAndExceptionsReachTheCrashReporterOnlyOnceInitialised) {
    // A line, an exception and a key sent before initialisation are dropped, not queued. The exact
    // line list, the exception count of 1 and the unset key "k" further down each check one of
    // them.
    engine::Log::Info("too early");
    ZanCrashlyticsController::LogException(std::runtime_error("too early"));
    ZanCrashlyticsController::SetCustomKey("k", "v");
    InitializeAndCheck();
    engine::Log::Warning("a warning");
    engine::Log::Error("an error");
    EXPECT_EQ(crash().Lines(), (std::vector<std::string>{"a warning", "an error"}));
    EXPECT_FALSE(crash().UserId()) << "waits for the handshake";
    // The id has to be set before the handshake event is raised, because that event is what passes
    // it on. The number is above 4294967295, so an id cut to 32 bits would give a different text.
    ZantraGM::ZanGm::SetPlayerId(9876543210);
    ZantraGM::ZanGm::Initialized().Raise(ZantraGM::ZanGm::Parameters::object(),
                                         ZantraGM::ZanGm::GameSettings());
    EXPECT_EQ(crash().UserId(), "9876543210");
    ZanCrashlyticsController::LogException(std::runtime_error("boom"));
    ASSERT_EQ(crash().Exceptions().size(), 1u);
    // The reporter gets a readable type name and the message as separate fields, not one combined
    // text.
    EXPECT_EQ(crash().Exceptions()[0].TypeName, "std::runtime_error");
    EXPECT_EQ(crash().Exceptions()[0].Message, "boom");
    EXPECT_FALSE(crash().CustomKey("k"));
}

}  // namespace
