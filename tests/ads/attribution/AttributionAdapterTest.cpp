/*
 * Checks how the attribution controller turns backend, advert and SDK events into calls on the
 * attribution SDK and into stored preferences. A test prepares preferences and the backend
 * configuration, adds the controller to a scene object, runs a frame so that it sets up the SDK,
 * then raises events and reads back what the SDK recorded. Preferences, the SDK, the HTTP client,
 * the handshake and the advert events are shared by the whole process, so loops over cases reset
 * what they depend on and destroy their controller. Order matters: stored values go in before the
 * controller or the configuration that reads them is created.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/attribution/ZanGMAppsFlyerController.h"
#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"
#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonUtility.h"
#include "engine/prefs/Prefs.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/http/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/backend/BackendAnswers.h"

namespace {
using ZantraAds::ZanAd;
using ZantraAds::ZanAdController;
using ZantraAds::ZanGMAppsFlyerController;
using ZantraAds::ZanImpressionData;
using ZantraGM::ZanGmConfig;
using AdFormat = ZantraUtils::Models::AdFormat;
using AdNetworkResult = ZantraAds::AdNetworkResult;
using AdUserResult = ZantraAds::AdUserResult;
using Values = platform::AttributionEventValues;
using Json = engine::Json;

// Sets the application identifier and the developer key before a controller exists, because the
// controller passes both to the SDK in its first frame.
class AttributionAdapterTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetIdentifier("com.example.game");
        ZanGMAppsFlyerController::SetDevToken("abcdefghij0123456789KL");
    }

    platform::DefaultAttributionSdk& sdk() { return platform::DefaultAttributionSdk::Instance(); }

    // On return the first frame has run, so the SDK set-up calls are already recorded. The
    // controller belongs to its scene object; a test that has to be rid of it destroys that object
    // and runs one more frame.
    ZanGMAppsFlyerController& StartController() {
        auto& controller =
            engine::SceneObject::Create("Attribution").AddComponent<ZanGMAppsFlyerController>();
        RunFrames(1);
        return controller;
    }

    // Sets the player id before raising the event, so a listener that asks for it during the raise
    // finds 5. The parameters and the game settings are left empty, as these tests need nothing
    // from them.
    static void Handshake() {
        ZantraGM::ZanGm::SetPlayerId(5);
        ZantraGM::ZanGm::Initialized().Raise(ZantraGM::ZanGm::Parameters::object(),
                                             ZantraGM::ZanGm::GameSettings());
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : sdk().Events()) names.push_back(e.Name);
        return names;
    }

    // The second condition for the FirstSession event. The handshake alone does not release that
    // event, so tests open this gate separately.
    static void OpenBackendGate() { ZantraGM::ZanGmControllerBase::SetIsInitialized(true); }
};

// The whole call list is compared, so a call that is added, dropped or moved fails the test. The
// customer id has to be known before InitSdk, and StartSdk comes last.
TEST_F(AttributionAdapterTest, TheSdkIsSetUpInOrderOnTheFirstFrame) {
    engine::Prefs::SetString("gmDeviceId", "device-1");
    StartController();
    EXPECT_EQ(sdk().Calls(), (std::vector<std::string>{"SetIsDebug(false)", "SetCustomerUserId", "InitSdk",
                                                       "SetCollectAndroidId(true)", "StartSdk"}));
    EXPECT_EQ(sdk().CustomerUserId(), "device-1");
    ASSERT_EQ(sdk().Inits().size(), 1u);
    EXPECT_EQ(sdk().Inits()[0].DevKey, "abcdefghij0123456789KL");
    EXPECT_EQ(sdk().Inits()[0].AppId, "com.example.game");
    // Adds up the Info and Error entries found for the developer key. A sum of zero means that
    // start-up wrote the key to the log at neither level.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "abcdefghij0123456789KL") +
                  engine::Log::Count(engine::LogType::Error, "abcdefghij0123456789KL"),
              0u);
}

// Replaces the identifier from SetUp before the controller starts. Compared with the normal order,
// InitSdk and SetCollectAndroidId are both missing, while the debug flag, the customer id and the
// start do not depend on the identifier.
TEST_F(AttributionAdapterTest, AnEmptyApplicationIdentifierSkipsTheInitialisationButStillStarts) {
    engine::Application::SetIdentifier("");
    StartController();
    EXPECT_EQ(sdk().Calls(),
              (std::vector<std::string>{"SetIsDebug(false)", "SetCustomerUserId", "StartSdk"}));
}

// One delivered payload and what must follow from it. The raised field is the value that
// DeeplinkCheckCompleted carries, not whether it fires: the event is expected exactly once in each
// case.
struct ConversionCase {
    const char* name;
    const char* json;
    bool stored;
    std::string status;
    bool deeplinkSession;
    bool raised;
};

TEST_F(AttributionAdapterTest, ConversionDataIsTrimmedStoredOnFirstLaunchAndSetsTheAttribution) {
    // Three separate rules show in these rows. Storing needs is_first_launch to be the JSON value
    // true, so the text "true" or a missing flag stores nothing. The event carries true when
    // af_status is a text, so the number 3 counts like a missing status. A session counts as a
    // deep link session unless the status is "Organic", which makes it true for an empty status as
    // well.
    const ConversionCase cases[] = {
        {"first launch, non-organic",
         R"({"af_status":"Non-organic","media_source":"net","is_first_launch":true,"click_time":"x","ts":"1",)"
         R"("af_message":"m","install_time":"t","iscache":false,"campaign":"c"})",
         true, "Non-organic", true, true},
        {"first launch, organic", R"({"af_status":"Organic","is_first_launch":true})", true, "Organic", false,
         true},
        {"no status", R"({"is_first_launch":true,"media_source":"net"})", true, "", true, false},
        {"later launch", R"({"af_status":"Non-organic","is_first_launch":false})", false, "Non-organic", true,
         true},
        {"flag missing", R"({"af_status":"Organic"})", false, "Organic", false, true},
        {"flag as text", R"({"af_status":"Organic","is_first_launch":"true"})", false, "Organic", false,
         true},
        {"status not a text", R"({"af_status":3,"is_first_launch":true})", true, "", true, false},
    };
    // The id that the SDK reports is added to the stored copy as appsFlyerId when the payload has
    // none of its own.
    sdk().ScriptInstallId("install-9");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy left by the previous row would make a row that must store nothing look as if it
        // had stored something.
        engine::Prefs::DeleteKey("gmConversionData");
        auto& controller = StartController();
        std::vector<bool> raised;
        controller.DeeplinkCheckCompleted().Subscribe(
            engine::Delegate<bool>::Wrap([&raised](bool present) { raised.push_back(present); }));
        sdk().DeliverConversionData(c.json);
        RunFrames(1);
        EXPECT_TRUE(controller.IsDeeplinkCheckCompleted());
        EXPECT_EQ(controller.AfStatus(), c.status);
        EXPECT_EQ(controller.IsDeeplinkSession(), c.deeplinkSession);
        EXPECT_EQ(raised, std::vector<bool>{c.raised});
        const std::string stored = ZanGmConfig::ConversionData();
        if (!c.stored) {
            EXPECT_EQ(stored, "");
        } else {
            const Json data = Json::parse(stored);
            // Uses the controller's own list of excluded keys, so a key added there is checked
            // here without a change to the test.
            for (const auto key : ZanGMAppsFlyerController::_excludedFieldList)
                EXPECT_FALSE(data.contains(std::string(key))) << key;
            EXPECT_EQ(data["appsFlyerId"], "install-9");
        }
        // The SDK instance outlives the row. Without this, the previous controller would still be
        // subscribed and would handle the next row's payload too.
        engine::SceneObject::Destroy(controller.Object());
        RunFrames(1);
    }
}

// The comparison is made on the text, so the order of the keys counts. Just is_first_launch drops
// out of the five keys, and the id "given" from the payload stays in its place instead of being
// replaced by the SDK's id.
TEST_F(AttributionAdapterTest, StoredConversionDataKeepsTheOtherKeysInOrderAndAnExistingId) {
    StartController();
    sdk().DeliverConversionData(
        R"({"media_source":"net","is_first_launch":true,"appsFlyerId":"given","campaign":"c","af_status":"Organic"})");
    RunFrames(1);
    EXPECT_EQ(ZanGmConfig::ConversionData(),
              R"({"media_source":"net","appsFlyerId":"given","campaign":"c","af_status":"Organic"})");
}

// The stored copy is neither replaced nor merged when the first-launch flag is false: "kept"
// remains and "new" does not appear.
TEST_F(AttributionAdapterTest, ALaterLaunchLeavesTheStoredCopyAlone) {
    ZanGmConfig::SetConversionData(R"({"kept":1})");
    StartController();
    sdk().DeliverConversionData(R"({"af_status":"Non-organic","is_first_launch":false,"new":2})");
    RunFrames(1);
    EXPECT_EQ(ZanGmConfig::ConversionData(), R"({"kept":1})");
}

// Conversion data arrives before the handshake here, so the controller has to hold the upload back
// and send it once the handshake comes. The answer is scripted up front because the request goes
// out and is answered within the few frames run afterwards.
TEST_F(AttributionAdapterTest, TheAttributionUploadWaitsForTheHandshakeAndRunsOnlyUntilConfirmed) {
    ZantraGM::ZanGm client{ZantraGM::ZanGmGameSettings()};
    constexpr const char* kPath = "/updatePlayerAppsFlyerAttributes";
    auto& http = platform::DefaultHttpClient::Instance();
    http.Script(kPath, platform::HttpResponse::Answer(200, testsupport::backend::ServerAnswer(0)));
    StartController();
    sdk().DeliverConversionData(R"({"af_status":"Organic","is_first_launch":true,"media_source":"net"})");
    RunFrames(2);
    EXPECT_TRUE(http.CallsTo(kPath).empty()) << "waits for the handshake";
    Handshake();
    RunFrames(3);
    const auto calls = http.CallsTo(kPath);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_NE(calls[0].Field("conversionData"), nullptr);
    // The request carries the stored text itself, after trimming and with the id added, not the
    // payload as the SDK delivered it.
    EXPECT_EQ(*calls[0].Field("conversionData"), ZanGmConfig::ConversionData());
    EXPECT_TRUE(ZanGmConfig::IsAttributionUpdated());

    // The confirmation is now stored, so a further delivery followed by the same three frames must
    // leave the count at one request.
    sdk().DeliverConversionData(R"({"af_status":"Organic","is_first_launch":false})");
    RunFrames(3);
    EXPECT_EQ(http.CallsTo(kPath).size(), 1u) << "confirmed once, never again";
}

// The two payloads fail for different reasons: the first does not parse, the second is valid JSON
// but an array instead of an object. Both end in the same log entry, leave the deep link check
// open and store nothing.
TEST_F(AttributionAdapterTest, UnreadableConversionDataIsLoggedAndChangesNothing) {
    auto& controller = StartController();
    sdk().DeliverConversionData("not json");
    sdk().DeliverConversionData("[1,2]");
    RunFrames(1);
    EXPECT_FALSE(controller.IsDeeplinkCheckCompleted());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Conversion data is not a JSON object"), 2u);
    EXPECT_EQ(ZanGmConfig::ConversionData(), "");
}

// The controller is not called directly. It has to exist so that its subscriptions to the static
// advert events are in place.
TEST_F(AttributionAdapterTest, AdvertEventsMapToAttributionEvents) {
    StartController();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the events are static and the lambdas capture
        // nothing.
        void (*raise)();
        std::vector<std::string> events;
    };
    // Rows with an empty list matter as much as the others. A banner is reported on Fill and not
    // when it is shown, a rewarded video the other way round; NotAvailable is reported for
    // rewarded videos but not for interstitials; and a finished rewarded video with an empty
    // reason sends nothing.
    const Case cases[] = {
        {"interstitial attempt",
         [] { ZanAdController::InterstitialStartAttempted().Raise(); },
         {"InterstitialAttempt"}},
        {"rewarded attempt", [] { ZanAdController::RewardedStartAttempted().Raise(); }, {"RewardedAttempt"}},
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
        {"banner fail",
         [] { ZanAdController::AdRequestResult().Raise(AdFormat::Banner, AdNetworkResult::Fail); },
         {}},
        {"rewarded fill",
         [] { ZanAdController::AdRequestResult().Raise(AdFormat::RewardedVideo, AdNetworkResult::Fill); },
         {}},
        {"rewarded not available",
         [] { ZanAdController::AdFinished().Raise(AdFormat::RewardedVideo, AdUserResult::NotAvailable); },
         {"RewardedNotReady"}},
        {"rewarded aborted",
         [] { ZanAdController::AdFinished().Raise(AdFormat::RewardedVideo, AdUserResult::Aborted); },
         {}},
        {"interstitial not available",
         [] { ZanAdController::AdFinished().Raise(AdFormat::Interstitial, AdUserResult::NotAvailable); },
         {}},
        {"rewarded without reason",
         [] { ZanAdController::RewardedVideoFinished().Raise(std::string(), AdUserResult::Watched, Json()); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The SDK keeps its events from row to row, so each row looks at those appended after this
        // index.
        const std::size_t before = sdk().Events().size();
        c.raise();
        std::vector<std::string> names;
        for (std::size_t i = before; i < sdk().Events().size(); ++i) {
            names.push_back(sdk().Events()[i].Name);
            // These events must carry no value list at all, which is not the same as an empty one.
            EXPECT_FALSE(sdk().Events()[i].Values.has_value());
        }
        EXPECT_EQ(names, c.events);
    }
}

// The values must be exactly Reason and Result in that order, so the extra parameter {"x":1} may
// not leak into the event. All four results are sent, the unsuccessful ones included.
TEST_F(AttributionAdapterTest, RewardedDetailsNameTheResult) {
    StartController();
    const std::pair<AdUserResult, const char*> results[] = {{AdUserResult::Watched, "Watched"},
                                                            {AdUserResult::Aborted, "Aborted"},
                                                            {AdUserResult::NotAvailable, "NotAvailable"},
                                                            {AdUserResult::Error, "Error"}};
    for (const auto& [result, name] : results) {
        ZanAdController::RewardedVideoFinished().Raise(std::string("freeStart"), result, Json{{"x", 1}});
        // Stops the test before back() is called on an empty list, which would be undefined
        // behaviour.
        ASSERT_FALSE(sdk().Events().empty());
        EXPECT_EQ(sdk().Events().back().Name, "RewardedVideoDetails");
        EXPECT_EQ(sdk().Events().back().Values, (Values{{"Reason", "freeStart"}, {"Result", name}}));
    }
}

// The revenue travels twice: as a number in the main data and as text among the additional values.
// The text form uses a capital E and a two-digit exponent for very small amounts, so 1.5e-7
// becomes "1.5E-07", while 0.0025 stays in plain notation.
TEST_F(AttributionAdapterTest, ImpressionsBecomeAdRevenueWithTheirValuesAsTexts) {
    StartController();
    ZanAd::ImpressionTracked().Raise(
        ZanImpressionData("unit-7", "NetworkA", 0.0025, "USD", "REWARDED", "DE", "shop"));
    ZanAd::ImpressionTracked().Raise(
        ZanImpressionData("unit-8", "NetworkB", 1.5e-7, "USD", "BANNER", "", ""));
    ASSERT_EQ(sdk().AdRevenues().size(), 2u);
    const auto& first = sdk().AdRevenues()[0];
    EXPECT_EQ(first.Data.MonetizationNetwork, "NetworkA");
    EXPECT_EQ(first.Data.MediationNetwork, ZanGMAppsFlyerController::MediationNetworkType);
    EXPECT_EQ(first.Data.CurrencyIso4217Code, "USD");
    EXPECT_EQ(first.Data.EventRevenue, 0.0025);
    EXPECT_EQ(first.Additional, (Values{{"ad_type", "REWARDED"},
                                        {"ad_unit", "unit-7"},
                                        {"country", "DE"},
                                        {"placement", "shop"},
                                        {"ad_network", "NetworkA"},
                                        {"revenue", "0.0025"},
                                        {"currency", "USD"}}));
    // Index 5 is the revenue after ad_type, ad_unit, country, placement and ad_network. This
    // impression has an empty country and placement, so finding the revenue here also shows that
    // empty texts keep their entries; if they were dropped, it would move to index 3.
    EXPECT_EQ(sdk().AdRevenues()[1].Additional[5],
              (std::pair<std::string, std::string>{"revenue", "1.5E-07"}));
}

// The event needs three things: a first session, the handshake and the open gate. A missing source
// and an empty one are both reported as "Organic".
TEST_F(AttributionAdapterTest, FirstSessionReportsTheReferralSourceOnceTheBackendIsReady) {
    struct Case {
        const char* name;
        std::optional<std::string> source;
        std::string expected;
    };
    const Case cases[] = {
        {"no source", std::nullopt, "Organic"}, {"empty", "", "Organic"}, {"stored", "net", "net"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the preferences makes the configuration created below count as a first session
        // again. The player id and the gate are static and would otherwise carry over from the
        // previous row.
        engine::Prefs::DeleteAll();
        ZantraGM::ZanGm::SetPlayerId(0);
        ZantraGM::ZanGmControllerBase::SetIsInitialized(false);
        if (c.source) ZanGmConfig::SetRefSource(*c.source);
        auto config = std::make_shared<ZanGmConfig>(1, "key");
        ZantraGM::ZanGm::SetConfig(config);
        auto& controller = StartController();
        const std::size_t before = sdk().Events().size();
        Handshake();
        EXPECT_EQ(sdk().Events().size(), before) << "waits for the backend controller's gate";
        OpenBackendGate();
        // No frame runs between opening the gate and this check, so the event must be sent within
        // the call that opens it.
        ASSERT_EQ(sdk().Events().size(), before + 1);
        EXPECT_EQ(sdk().Events().back().Name, "FirstSession");
        EXPECT_EQ(sdk().Events().back().Values, (Values{{"Source", c.expected}}));
        engine::SceneObject::Destroy(controller.Object());
        RunFrames(1);
    }
}

TEST_F(AttributionAdapterTest, ALaterSessionSendsNoFirstSession) {
    // Has to be stored before the configuration is created, which then reports a later session.
    // Handshake and gate are both completed below, so the empty event list comes from the session
    // and not from a condition still waited for.
    engine::Prefs::SetInt("gmIsFirstTime", 0);
    auto config = std::make_shared<ZanGmConfig>(1, "key");
    ASSERT_FALSE(config->IsFirstSession());
    ZantraGM::ZanGm::SetConfig(config);
    StartController();
    Handshake();
    OpenBackendGate();
    EXPECT_TRUE(sdk().Events().empty());
}

// No handshake takes place here, so both events must go to the SDK at once. The level is appended
// to the name, 13 giving "level_reached_13", and no values are sent with it.
TEST_F(AttributionAdapterTest, LevelsAndReportsGoOutAsGiven) {
    auto& controller = StartController();
    controller.SendLevelReachedEvent(13);
    controller.Report("ATTCustomOverlay", Values{{"Result", "Allow"}});
    ASSERT_EQ(sdk().Events().size(), 2u);
    EXPECT_EQ(sdk().Events()[0].Name, "level_reached_13");
    EXPECT_FALSE(sdk().Events()[0].Values.has_value());
    EXPECT_EQ(sdk().Events()[1].Values, (Values{{"Result", "Allow"}}));
}

// Unlike a plain report, this event is held until the handshake and then sent with the arguments
// of the earlier call. Booleans are written "True" and "False", numbers as decimal text, and the
// experiment values come from the configuration.
TEST_F(AttributionAdapterTest, ANativeTrackingRequestReportsItsStoredValues) {
    // Makes this a later session, so that FirstSession cannot add to the single event counted
    // below.
    engine::Prefs::SetInt("gmIsFirstTime", 0);
    auto config = std::make_shared<ZanGmConfig>(1, "key");
    config->SetExperimentId(12);
    config->SetExperimentVariant(3);
    ZantraGM::ZanGm::SetConfig(config);
    auto& controller = StartController();
    controller.OnIDFANativeUiAuthorizationInitiated(true, false, 4);
    EXPECT_TRUE(sdk().Events().empty()) << "waits for the handshake";
    Handshake();
    ASSERT_EQ(sdk().Events().size(), 1u);
    EXPECT_EQ(sdk().Events()[0].Name, "ATTNativeOverlay");
    EXPECT_EQ(sdk().Events()[0].Values, (Values{{"ExperimentId", "12"},
                                                {"ExperimentVariant", "3"},
                                                {"Result", "Initiated"},
                                                {"AtStart", "True"},
                                                {"IsInitial", "False"},
                                                {"Count", "4"}}));
}

// The subscriber count drops from 1 to 0 after one link, so a second link would not reach the
// controller. The advert events and the SDK outlive the controller, so a subscription left behind
// would call into a destroyed object; the empty event list and the unstored first-launch data show
// that none is.
TEST_F(AttributionAdapterTest, TheFirstDeepLinkUnsubscribesAndADestroyedControllerHearsNothing) {
    auto& controller = StartController();
    EXPECT_EQ(sdk().OnDeepLinkReceived().Count(), 1u);
    sdk().DeliverDeepLink("link");
    RunFrames(1);
    EXPECT_EQ(sdk().OnDeepLinkReceived().Count(), 0u);
    engine::SceneObject::Destroy(controller.Object());
    RunFrames(1);
    ZanAdController::InterstitialStartAttempted().Raise();
    sdk().DeliverConversionData(R"({"is_first_launch":true})");
    RunFrames(1);
    EXPECT_TRUE(sdk().Events().empty());
    EXPECT_EQ(ZanGmConfig::ConversionData(), "");
}

}  // namespace
