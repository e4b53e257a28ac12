/*
 * Follows the handshake from the posted form to the applied answer, and checks how the client
 * recovers when a step fails. Tests script the server's replies, boot the controller, advance
 * simulated frames and then inspect both the recorded requests and the static client state. An
 * answer can carry a token that replaces the component's key in later forms and opens the sealed
 * members of that same answer. A refused or malformed answer leaves the client in Failed until a
 * retry ten seconds later. The file also covers requests outside the handshake: player properties,
 * server time, deletion of remote data and store pages.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmPlayerProperties.h"
#include "backend/remote/RemoteInt.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/DateTimeExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/backend/client/ClientFixture.h"

namespace {

using namespace ZantraGM;
using clienttest::kComponentKey;
using clienttest::kToken;
using engine::Json;
using platform::HttpResponse;

class ZanGmHandshakeTest : public clienttest::ClientTest {
  protected:
    // Records the handshake's status changes with the real time of each.
    void WatchStatus() {
        // Subscribe before Boot, or the first change to Initializing goes unrecorded.
        onStatus_ = engine::Delegate<InitializationStatus>::Wrap([this](InitializationStatus status) {
            statuses.push_back(status);
            statusTimes.push_back(engine::Time::RealtimeSinceStartup());
        });
        ZanGm::StatusChanged().Subscribe(onStatus_);
    }

    // The two lists run in parallel: statusTimes[i] is the moment at which statuses[i] was raised.
    std::vector<InitializationStatus> statuses;
    std::vector<double> statusTimes;

  private:
    // A member, so that the delegate is still there when statuses change long after WatchStatus
    // has returned.
    engine::Delegate<InitializationStatus> onStatus_;
};

// Pins the form exactly as it is posted, including field order and the request settings. The first
// attempt has a timeout of 5 seconds; retries use a longer one.
TEST_F(ZanGmHandshakeTest, PostsTheHandshakeFormInItsOrderWithItsTransportSettings) {
    ZanGmConfig::SetAdvertisingId("ad-id-1");
    ScriptHandshake(Answer(Json::object()));
    Boot(false);
    RunFrames(3);

    const auto calls = Handshakes();
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.Url, ZanGm::ZanGmBaseUrl() + "/tracker/initialize");
    // The names are collected in sequence, so a field that is added, dropped or moved fails the
    // comparison, not just one with a wrong value.
    std::vector<std::string> names;
    for (const auto& [name, value] : call.Fields) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"clientApiVersion", "secretKey", "gameId", "platform",
                                               "environment", "deviceId", "userAge", "lang", "deviceModel",
                                               "deviceOs", "clientVersion", "locale", "advertiserId"}));
    EXPECT_EQ(*call.Field("clientApiVersion"), "1.3");
    // No token has been received yet, so the component's own key is sent. Later forms carry the
    // token if the answer supplied one.
    EXPECT_EQ(*call.Field("secretKey"), kComponentKey);
    EXPECT_EQ(*call.Field("gameId"), "7");
    EXPECT_EQ(*call.Field("platform"), "2");
    EXPECT_EQ(*call.Field("environment"), "3");
    EXPECT_EQ(*call.Field("deviceId"), ZanGm::Config()->DeviceId());
    EXPECT_EQ(*call.Field("userAge"), "0");
    EXPECT_EQ(*call.Field("clientVersion"), "1.18");
    EXPECT_EQ(*call.Field("advertiserId"), "ad-id-1");
    EXPECT_EQ(call.TimeoutSeconds, 5);
    EXPECT_FALSE(call.ChunkedTransfer);
    EXPECT_FALSE(call.UseHttpContinue);

    // 42 is the player id the fixture's Answer supplies unless a test passes another.
    EXPECT_EQ(ZanGm::PlayerId(), 42);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
    // The advertiser id went with the handshake.
    EXPECT_TRUE(ZanGmConfig::IsAdvertisingIdUpdated());
}

// The "platform" field follows the platform the application reports; each platform boots its own process.
struct PlatformCase {
    engine::RuntimePlatform platform;
    const char* field;
};
// The test framework finds this function by name and uses it to print the parameter; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << "platform field " << c.field;
}
class ZanGmHandshakePlatformTest : public clienttest::ClientTest,
                                   public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(ZanGmHandshakePlatformTest, ThePlatformFieldFollowsTheRuntimePlatform) {
    // Set before Boot, so that the configuration and the form are both built under the tested
    // platform.
    engine::Application::SetPlatform(GetParam().platform);
    ZanGmConfig::SetAdvertisingId("ad-id-1");
    ScriptHandshake(Answer(Json::object()));
    Boot(false);
    RunFor(6.0);  // past the advertising-id wait on iOS

    // One expected text checks two places: the number held by the configuration and the text
    // posted in the form.
    EXPECT_EQ(ZanGm::Config()->PlatformId(), std::stoi(GetParam().field));
    const auto calls = Handshakes();
    ASSERT_EQ(calls.size(), 1u);
    // Stops the test if the field is absent, because the next line dereferences the pointer.
    ASSERT_NE(calls[0].Field("platform"), nullptr);
    EXPECT_EQ(*calls[0].Field("platform"), GetParam().field);
}

// LinuxPlayer stands for platforms that are neither iOS nor Android and is expected to report 0.
INSTANTIATE_TEST_SUITE_P(Platforms, ZanGmHandshakePlatformTest,
                         ::testing::Values(PlatformCase{engine::RuntimePlatform::IPhonePlayer, "1"},
                                           PlatformCase{engine::RuntimePlatform::Android, "2"},
                                           PlatformCase{engine::RuntimePlatform::LinuxPlayer, "0"}),
                         [](const auto& tested) {
                             // These become test name suffixes, which must be unique within the
                             // suite. A second platform that falls into the default branch would
                             // produce "Elsewhere" twice and needs a branch of its own.
                             switch (tested.param.platform) {
                                 case engine::RuntimePlatform::IPhonePlayer:
                                     return std::string("iOS");
                                 case engine::RuntimePlatform::Android:
                                     return std::string("Android");
                                 default:
                                     return std::string("Elsewhere");
                             }
                         });

// Sends an answer with nearly every member filled and checks where each value ends up. Numbers and
// flags may arrive as text: variant "3" becomes 3, the difference count "4" becomes 4 and "True"
// becomes true.
TEST_F(ZanGmHandshakeTest, AppliesTheWholeAnswerAndLaterFormsCarryTheToken) {
    const Json properties = {
        {"available",
         Json::array(
             {{{"playerPropertyId", 3}, {"playerPropertyKey", "lvl"}, {"playerPropertyDataType", "int"}}})},
        {"current", Json::array()}};
    const Json gameSettings = {
        {"minClientVersion", 1.0}, {"appStoreId", "store-9"}, {"remotePlayerDataEnabled", true}};
    // The player data is JSON text inside a JSON object, which is then sealed as a whole. Opening
    // it takes two steps, and the inner text is kept unparsed.
    const Json remote = {{"data", R"({"Coins":5})"}, {"remotePlayerDataDiffCount", "4"}};
    // The sealed members can be opened only with the key derived from the token in this same
    // answer, so the token has to be processed before them.
    ScriptHandshake(Answer(gameSettings, {{"isMaintenance", true},
                                          {"experimentId", 12},
                                          {"experimentVariant", "3"},
                                          {"token", kToken},
                                          {"isTestDevice", "True"},
                                          {"playerProperties", Seal(properties.dump())},
                                          {"serverTime", 1700000000123LL},
                                          {"remotePlayerData", Seal(remote.dump())},
                                          {"settings", Seal(R"({"lives":5})")}}));
    RemoteInt lives("lives", 3);

    // What a listener sees while Initialized is raised.
    std::string keyDuringRaise;
    // Starts at a value other than the expected one, so a listener that never runs makes the check
    // below fail.
    InitializationStatus statusDuringRaise = InitializationStatus::NotStarted;
    auto listener = ZanGm::InitializedEvent::Handler::Wrap(
        [&](const ZanGm::Parameters& parameters, const ZanGmGameSettings& settings) {
            // Read inside the event because the order matters: the token is already the active
            // key, so a listener can send requests at once, although the status turns Initialized
            // only after the event.
            keyDuringRaise = ZanGm::Config()->SecretKey();
            statusDuringRaise = ZanGm::Status();
            EXPECT_EQ(parameters["playerId"], 42);
            EXPECT_EQ(settings.AppStoreId(), "store-9");
        });
    ZanGm::Initialized().Subscribe(listener);

    Boot(true);
    RunFrames(3);

    ASSERT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
    EXPECT_EQ(keyDuringRaise, kToken);
    EXPECT_EQ(statusDuringRaise, InitializationStatus::Initializing);
    EXPECT_TRUE(ZanGm::IsMaintenance());
    EXPECT_EQ(ZanGm::Config()->ExperimentId(), 12);
    EXPECT_EQ(ZanGm::Config()->ExperimentVariant(), 3);
    EXPECT_EQ(ZanGm::Config()->SecurityKey(), TokenKey());
    EXPECT_TRUE(ZanGmConfig::IsTestDevice());
    ASSERT_EQ(ZanGm::PlayerProperties()->CurrentPlayerProperties().count("lvl"), 1u);
    // The property is listed as available but has no entry under "current", so it is known to the
    // client without holding a value.
    EXPECT_FALSE(ZanGm::PlayerProperties()->CurrentPlayerProperties().at("lvl").playerPropertyValue);
    EXPECT_FLOAT_EQ(ZanGm::GameSettings().minClientVersion, 1.0f);
    EXPECT_EQ(ZanGm::GameSettings().AppStoreId(), "store-9");
    EXPECT_EQ(ZanGm::ServerTime(),
              ZantraUtils::DateTimeExtensions::FromUnixTimestamp(std::int64_t{1700000000123}));
    EXPECT_EQ(ZanGm::FetchServerTimeStatus(), ServerTimeStatus::Initialized);
    EXPECT_EQ(ZanGm::RemotePlayerData(), R"({"Coins":5})");
    EXPECT_EQ(ZanGmSessionReporting::RemotePlayerDataDiffCount(), 4u);
    // The settings went to the provider opened, and the stored copy is the opened text.
    EXPECT_EQ(lives.Value(), 5);
    EXPECT_EQ(engine::Prefs::GetString("settings"), R"({"lives":5})");

    // A newly created request shows that the token has replaced the component key for everything
    // sent from here on.
    EXPECT_EQ(*ZanGm::CreateRequest().Find("secretKey"), kToken);
    ZanGm::Initialized().Unsubscribe(listener);
}

// The server's time is given in milliseconds and then carried forward by the device clock, so two
// simulated seconds move it by two seconds without another request.
TEST_F(ZanGmHandshakeTest, ServerTimeFollowsTheDeviceClockAndZeroGivesTheEarliestDate) {
    ScriptHandshake(Answer(Json::object(), {{"serverTime", 1700000000000LL}}));
    Boot(false);
    RunFrames(3);
    const auto start = ZanGm::ServerTimeNow();
    EXPECT_EQ(start, ZantraUtils::DateTimeExtensions::FromUnixTimestamp(std::int64_t{1700000000000}));
    RunFor(2.0);
    EXPECT_NEAR((ZanGm::ServerTimeNow() - start).TotalSeconds(), 2.0, 1e-3);

    engine::Engine::ResetProcessState();
    SetUp();
    ScriptHandshake(Answer(Json::object(), {{"serverTime", 0}}));
    // In the fresh process no server time is known before Boot, and the current server time is the
    // earliest date.
    EXPECT_EQ(ZanGm::ServerTimeNow(), ZanGm::MinUtcDateTime());
    Boot(false);
    RunFrames(3);
    // Zero counts as a received answer, so the status is Initialized even though the time itself
    // is tick 0. The status, not the value, tells whether the server has replied.
    EXPECT_EQ(ZanGm::FetchServerTimeStatus(), ServerTimeStatus::Initialized);
    EXPECT_EQ(ZanGm::ServerTime().Ticks(), 0);
}

// Decides whose difference count wins. With the server's count at 4 and 3 stored, a false dirty
// flag keeps 3, while a true flag takes 4 and empties the queued changes. With nothing stored, the
// server's 4 is taken. With remote data switched off by the server, a stored 9 drops to 0 and no
// copy is kept.
TEST_F(ZanGmHandshakeTest, RemotePlayerDataCountRules) {
    // One queued record carrying two marks to look for later: "42_1000" identifies the record
    // itself and "a" its queued changes.
    SentSessionData record;
    record.k = "42_1000";
    record.d = 30;
    record.i = "{}";
    record.r = R"({"a":[1]})";
    record.c = 2;
    SentSessionDataContainer queue;
    queue.AddSessionData(ZantraUtils::Models::MediationType::Max, record);
    const std::string queued = queue.ToLibraryJson();
    const struct {
        const char* name;
        bool serverFlag;
        std::uint64_t storedCount;
        Json dirty;  // null: no member
        std::uint64_t expectedCount;
        bool expectedCopy;
        bool expectedQueueCleared;
    } cases[] = {
        {"server turns remote data off", false, 9, nullptr, 0, false, false},
        {"no flag, nothing stored", true, 0, nullptr, 4, true, false},
        {"flag false keeps a stored count", true, 3, false, 3, true, false},
        {"flag true takes over", true, 3, true, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::ResetProcessState();
        SetUp();
        // Stored before Boot, as though left by an earlier session, because the rules compare this
        // state with the answer.
        ZanGmSessionReporting::SetRemotePlayerDataDiffCount(c.storedCount);
        ZanGmSessionReporting::SetSentSessionData(queued);
        engine::Prefs::SetInt(ZanGmSessionReporting::SessionMigrationCompletedKey, 1);
        Json remote = {{"data", R"({"Coins":5})"}, {"remotePlayerDataDiffCount", "4"}};
        // A null in the table leaves the member out entirely, which is a different case from
        // sending false.
        if (!c.dirty.is_null()) remote["gmPlayerDataIsDirty"] = c.dirty;
        ScriptHandshake(Answer({{"remotePlayerDataEnabled", c.serverFlag}},
                               {{"token", kToken}, {"remotePlayerData", Seal(remote.dump())}}));
        // What the answer left, read before the session reporting (a later listener) sends the queue.
        std::string stored;
        std::uint64_t count = 0;
        std::string copy;
        auto first =
            ZanGm::InitializedEvent::Handler::Wrap([&](const ZanGm::Parameters&, const ZanGmGameSettings&) {
                stored = engine::Prefs::GetString(ZanGmSessionReporting::SentSessionDataKey);
                count = ZanGmSessionReporting::RemotePlayerDataDiffCount();
                copy = ZanGm::RemotePlayerData();
            });
        // Subscribing before Boot puts this handler ahead of the session reporting, since
        // listeners run in the order they subscribed.
        ZanGm::Initialized().Subscribe(first);
        Boot(true);
        RunFrames(3);
        ASSERT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
        EXPECT_EQ(count, c.expectedCount);
        EXPECT_EQ(copy, c.expectedCopy ? R"({"Coins":5})" : "{}");
        // The record survives in every case; taking over the server's data empties the changes in
        // it but does not remove it from the queue.
        EXPECT_NE(stored.find("42_1000"), std::string::npos) << stored;
        // The quotes around "a" are searched for with backslashes because the changes are stored
        // as JSON text within the queue's own JSON.
        EXPECT_EQ(stored.find(R"(\"a\")") == std::string::npos, c.expectedQueueCleared) << stored;
    }
}

// The body reports success but arrives with HTTP status 500, and that alone makes the attempt a
// failure. Attempts start at about 0, 10 and 20 seconds, so 25.5 seconds covers exactly three.
TEST_F(ZanGmHandshakeTest, FailuresCycleThroughRetriesEveryTenSecondsWithALongerTimeout) {
    ScriptHandshake(testsupport::backend::ServerAnswer(0), 500);
    WatchStatus();
    int badConnection = 0;
    auto onBad = engine::Delegate<>::Wrap([&] { ++badConnection; });
    ZanGmControllerBase::BadConnectionOnInitialize().Subscribe(onBad);

    Boot(true);
    RunFor(25.5, 0.05);

    using S = InitializationStatus;
    // The first attempt gives two changes and each retry three, because a retry also announces
    // that it is trying to solve connection problems: 2 + 3 + 3 = 8.
    EXPECT_EQ(statuses, (std::vector<S>{S::Initializing, S::Failed, S::Initializing,
                                        S::RetryingToSolveConnectionProblems, S::Failed, S::Initializing,
                                        S::RetryingToSolveConnectionProblems, S::Failed}));
    ASSERT_EQ(statusTimes.size(), 8u);
    // The wait is measured from a failure to the next start. The tolerance of 0.06 is just over
    // one simulated step of 0.05.
    EXPECT_NEAR(statusTimes[2] - statusTimes[1], 10.0, 0.06);
    EXPECT_NEAR(statusTimes[5] - statusTimes[4], 10.0, 0.06);
    std::vector<int> timeouts;
    for (const auto& call : Handshakes()) timeouts.push_back(call.TimeoutSeconds);
    // The timeout grows once, from 5 to 10 seconds, and then stays there.
    EXPECT_EQ(timeouts, (std::vector<int>{5, 10, 10}));
    // With remote player data on, each of the three failures is reported to the game and the gate
    // stays closed, unlike an offline start with it off.
    EXPECT_EQ(badConnection, 3);
    EXPECT_FALSE(ZanGmControllerBase::IsInitialized());

    // A retry finds the server back.
    ReplaceHandshakeScript(Answer(Json::object()));
    // The third failure came at about 20 seconds and the clock stands at 25.5, so the next retry,
    // due near 30, falls within these ten seconds.
    RunFor(10.0, 0.05);
    EXPECT_EQ(ZanGm::Status(), S::Initialized);
    EXPECT_TRUE(ZanGmControllerBase::IsInitialized());
}

// Return code 3 makes the first attempt fail. When its retry falls due the device is offline, so
// the client waits without posting anything, and the request count stays at 1.
TEST_F(ZanGmHandshakeTest, ARetryWithoutConnectionWaitsForIt) {
    ScriptHandshake(testsupport::backend::ServerAnswer(3));
    WatchStatus();
    Boot(true);
    RunFrames(3);
    ASSERT_EQ(ZanGm::Status(), InitializationStatus::Failed);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Server Error! ServerReturnCode: 3"), 1u);
    Online(false);
    RunFor(10.5);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::WaitingToConnectInternet);
    EXPECT_EQ(Handshakes().size(), 1u);

    ReplaceHandshakeScript(Answer(Json::object()));
    Online(true);
    // Shorter than the ten-second retry delay: the returning connection itself resumes the
    // attempt. It still counts as a retry, as the RetryingToSolveConnectionProblems entry shows.
    RunFor(1.5);
    using S = InitializationStatus;
    EXPECT_EQ(statuses,
              (std::vector<S>{S::Initializing, S::Failed, S::WaitingToConnectInternet, S::Initializing,
                              S::RetryingToSolveConnectionProblems, S::Initialized}));
}

// The request is held open, so both extra calls arrive while the handshake is running. Whether
// given a bare null or an empty shared pointer, they must neither post again nor disturb the
// running attempt.
TEST_F(ZanGmHandshakeTest, ASecondInitializeWhileTheHandshakeRunsStartsNoOther) {
    Http().ScriptPending("/initialize");
    Boot(false);
    RunFrames(2);
    ZanGm::Initialize(nullptr);
    ZanGm::Initialize(std::shared_ptr<ZanGmConfig>());
    RunFrames(3);
    EXPECT_EQ(Handshakes().size(), 1u);
    // The returned 1 confirms that a single request was waiting for its answer.
    EXPECT_EQ(Http().CompletePending(HttpResponse::Answer(200, Answer(Json::object()))), 1u);
    RunFrames(1);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
}

// Game id 0 is treated as a configuration error, not as a failed handshake: it is logged once and
// the status never leaves NotStarted.
TEST_F(ZanGmHandshakeTest, GameIdZeroStartsNothing) {
    ScriptHandshake(Answer(Json::object()));
    Boot(false, /*gameId=*/0);
    RunFor(1.0);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error,
                                 "[ZanGm] : Please change default gameId to a valid value!"),
              1u);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::NotStarted);
    EXPECT_TRUE(Handshakes().empty());
    // Runs past the ten-second retry delay to show that no retry was scheduled either.
    RunFor(11.0);
    EXPECT_TRUE(Handshakes().empty());
}

// Parameters already at hand go through the same application as a server answer. With automatic
// start off nothing happens until the call, and its effects are checked at once, without running a
// frame.
TEST_F(ZanGmHandshakeTest, PackageParametersAreAppliedWithoutAHandshake) {
    ZanGmConfig::SetAdvertisingId("ad-id-2");
    Boot(false, 7, /*initializeAutomatically=*/false);
    RunFrames(3);
    EXPECT_TRUE(Handshakes().empty());
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::NotStarted);

    ZanGm::InitializeWithPackageInitializationData(Json::parse(Answer(Json::object(), {}, 77)));
    EXPECT_EQ(ZanGm::PlayerId(), 77);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
    // The advertising id counts as updated here as well, although no handshake carried it.
    EXPECT_TRUE(ZanGmConfig::IsAdvertisingIdUpdated());
    EXPECT_TRUE(Handshakes().empty());
}

// Changing a property sends it without a further call: its id and new value are sealed under the
// token's key, and the integer 7 travels as the text "7".
TEST_F(ZanGmHandshakeTest, SetPropertyIsSealedAndReportedOnSuccess) {
    const Json properties = {{"available", Json::array()},
                             {"current", Json::array({{{"playerPropertyId", 3},
                                                       {"playerPropertyKey", "lvl"},
                                                       {"playerPropertyValue", "1"},
                                                       {"playerPropertyDataType", "int"}}})}};
    ScriptHandshake(
        Answer(Json::object(), {{"token", kToken}, {"playerProperties", Seal(properties.dump())}}));
    // The body is not a valid server answer on purpose: the success event depends on the HTTP
    // result and not on the body.
    Http().Script("/setPlayerProperty", HttpResponse::Answer(200, "ignored"));
    int sent = 0;
    auto onSent = engine::Delegate<>::Wrap([&] { ++sent; });
    ZanGm::SentPlayerPropertyToGameMaster().Subscribe(onSent);

    ZanGm::SendPlayerProperty(3, "0");  // before any answer: nothing
    Boot(false);
    RunFrames(3);
    EXPECT_TRUE(Http().CallsTo("/setPlayerProperty").empty());

    // The answer gave "lvl" the value 1, so 7 is a real change. The form goes out over the
    // following frames.
    ASSERT_TRUE(ZanGm::PlayerProperties()->TrySetPlayerProperty("lvl", 7));
    RunFrames(2);
    const auto calls = Http().CallsTo("/setPlayerProperty");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(*calls[0].Field("playerId"), "42");
    EXPECT_EQ(*calls[0].Field("secretKey"), kToken);
    EXPECT_EQ(Json::parse(ZanGmSecurity::Decrypt(*calls[0].Field("property"), TokenKey())),
              (Json{{"propertyId", 3}, {"propertyValue", "7"}}));
    EXPECT_EQ(sent, 1);
}

// The id is encoded for its place in the address. On Android it is a query value, so a space
// becomes + and & becomes %26, or it would start another parameter. On iOS it is part of the path,
// so a space becomes %20 and / becomes %2F, which keeps the id in one segment.
TEST_F(ZanGmHandshakeTest, StorePageAddressesEncodeTheStoreId) {
    EXPECT_EQ(ZanGm::StorePageUrl(), "https://play.google.com/store/apps/details?id=");
    ZanGm::GameSettings().appStoreId = "com.zantra.a b&c";
    EXPECT_EQ(ZanGm::StorePageUrl(), "https://play.google.com/store/apps/details?id=com.zantra.a+b%26c");
    // The platform is read on each call, so switching it here changes the address without a boot.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    ZanGm::GameSettings().appStoreId = "12 34/../x";
    EXPECT_EQ(ZanGm::StorePageUrl(), "https://apps.apple.com/app/id12%2034%2F..%2Fx");
    ZanGm::OpenStorePage();
    EXPECT_EQ(engine::Application::LastOpenedURL(), ZanGm::StorePageUrl());
}

TEST_F(ZanGmHandshakeTest, ServerTimeQueryAndDeleteRequest) {
    using ZantraCoroutine::CoroutineController;
    // Scripted replies to one address are used up in order: the first query gets a valid time, the
    // forced one gets a word that is not a number.
    Http().Script("/getServerTime", HttpResponse::Answer(200, R"({"timestamp":"1700000000000"})"));
    Http().Script("/getServerTime", HttpResponse::Answer(200, R"({"timestamp":"soon"})"));
    // The query is a coroutine, so it makes progress only while frames run. The arguments are the
    // timeout in seconds and whether to ask even when the time is already known.
    CoroutineController::StartCoroutine(ZanGm::FetchServerDateTimeAsync(5, false), std::string("fetch"));
    RunFrames(3);
    EXPECT_EQ(ZanGm::FetchServerTimeStatus(), ServerTimeStatus::Initialized);
    EXPECT_EQ(ZanGm::ServerTime(),
              ZantraUtils::DateTimeExtensions::FromUnixTimestamp(std::int64_t{1700000000000}));
    const auto get = Http().CallsTo("/getServerTime");
    ASSERT_EQ(get.size(), 1u);
    EXPECT_EQ(get[0].Url, ZanGm::ZanGmBaseUrl() + "/getServerTime");
    EXPECT_EQ(get[0].TimeoutSeconds, 5);

    // Known already: no second query unless forced; a bad body fails.
    CoroutineController::StartCoroutine(ZanGm::FetchServerDateTimeAsync(5, false), std::string("again"));
    RunFrames(3);
    EXPECT_EQ(Http().CallsTo("/getServerTime").size(), 1u);
    CoroutineController::StartCoroutine(ZanGm::FetchServerDateTimeAsync(5, true), std::string("forced"));
    RunFrames(3);
    // A failed forced query replaces the earlier Initialized status, so callers can see that the
    // latest attempt did not succeed.
    EXPECT_EQ(ZanGm::FetchServerTimeStatus(), ServerTimeStatus::Failed);
    EXPECT_EQ(
        engine::Log::Count(engine::LogType::Error,
                           "Failed to parse unix millie seconds while trying to get date time from server!"),
        1u);

    // Deleting the server's copy forgets the local one only when the backend accepts.
    ZanGm::GameSettings().remotePlayerDataEnabled = true;
    ZanGm::SetRemotePlayerData(R"({"Coins":1})");
    // Both replies have HTTP status 200; only the return code differs. Code 1 is a refusal and
    // keeps the local copy, code 0 is acceptance and empties it to "{}".
    Http().Script("/deleteRemotePlayerData",
                  HttpResponse::Answer(200, testsupport::backend::ServerAnswer(1)));
    Http().Script("/deleteRemotePlayerData",
                  HttpResponse::Answer(200, testsupport::backend::ServerAnswer(0)));
    CoroutineController::StartCoroutine(ZanGm::SendDeletePlayerDataRequest(), std::string("delete"));
    RunFrames(3);
    EXPECT_EQ(ZanGm::RemotePlayerData(), R"({"Coins":1})");
    CoroutineController::StartCoroutine(ZanGm::SendDeletePlayerDataRequest(), std::string("delete2"));
    RunFrames(3);
    EXPECT_EQ(ZanGm::RemotePlayerData(), "{}");
}

// A malformed answer changes nothing of the identity, the settings or the player, and counts as a
// failed handshake: the retry comes 10 s later.
struct MalformedCase {
    const char* name;
    std::string body;
    // The member the error has to name. It proves that the answer was rejected for the intended
    // reason and not for some other defect.
    const char* member;
};

class MalformedAnswerTest : public ZanGmHandshakeTest, public ::testing::WithParamInterface<MalformedCase> {};

// Runs once per broken member. The rest of the answer holds values that differ from the defaults,
// so anything applied before the defect was found would show up in one of these checks.
TEST_P(MalformedAnswerTest, LeavesNothingHalfApplied) {
    // A stored count that none of the answers contain, so an overwrite or a reset would both be
    // noticed.
    ZanGmSessionReporting::SetRemotePlayerDataDiffCount(6);
    ScriptHandshake(GetParam().body);
    int gateOpened = 0;
    auto onGate = engine::Delegate<>::Wrap([&] { ++gateOpened; });
    ZanGmControllerBase::Initialized().Subscribe(onGate);
    Boot(true);
    RunFrames(3);

    EXPECT_EQ(ZanGm::Status(), InitializationStatus::Failed);
    EXPECT_EQ(ZanGm::PlayerId(), 0);
    EXPECT_EQ(ZanGm::Config()->SecretKey(), kComponentKey);
    EXPECT_FALSE(ZanGm::Config()->SecurityKey());
    EXPECT_EQ(ZanGm::Config()->ExperimentId(), 0);
    EXPECT_FALSE(ZanGm::IsMaintenance());
    EXPECT_FALSE(ZanGmConfig::IsTestDevice());
    EXPECT_FLOAT_EQ(ZanGm::GameSettings().minClientVersion, 0.0f);
    // Boot(true) switched this on; the rejected answer must leave it as the component set it.
    EXPECT_TRUE(ZanGm::GameSettings().remotePlayerDataEnabled);
    EXPECT_EQ(ZanGm::FetchServerTimeStatus(), ServerTimeStatus::NotStarted);
    EXPECT_EQ(ZanGm::RemotePlayerData(), "{}");
    EXPECT_EQ(ZanGmSessionReporting::RemotePlayerDataDiffCount(), 6u);
    EXPECT_TRUE(ZanGm::PlayerProperties()->CurrentPlayerProperties().empty());
    EXPECT_EQ(
        engine::Log::Count(engine::LogType::Error,
                           std::string("The handshake answer cannot be applied: \"") + GetParam().member),
        1u);
    // Remote player data is on, so the gate waits for a valid answer and a malformed one must not
    // open it.
    EXPECT_EQ(gateOpened, 0);
    // No secret reaches the log.
    for (const auto& entry : engine::Log::Entries()) EXPECT_EQ(entry.Message.find(kToken), std::string::npos);

    // Just past the ten-second delay, which makes the second request the retry.
    RunFor(10.1);
    EXPECT_EQ(Handshakes().size(), 2u);
}

// Builds a handshake answer from valid defaults and lets a case replace or remove single members.
// A null removes one: {"playerId", nullptr} gives an answer with no playerId at all.
std::string Full(const engine::Json& members, const engine::Json& gameSettings = engine::Json::object()) {
    engine::Json all = engine::Json::object();
    all["playerId"] = 42;
    all["isMaintenance"] = true;
    all["experimentId"] = 5;
    all["isTestDevice"] = true;
    // The game settings travel as JSON text inside the answer, hence the dump. A case can
    // therefore break the inner text while the outer JSON stays valid.
    all["gameSettings"] = engine::Json{{"minClientVersion", 2.5}, {"remotePlayerDataEnabled", true}}.dump();
    all["serverTime"] = 1700000000000LL;
    if (!gameSettings.empty()) all["gameSettings"] = gameSettings.dump();
    // Runs after the defaults are filled in, so the case's own members win.
    for (const auto& [key, value] : members.items()) all[key] = value;
    // Erasing returns the element that follows, which lets the loop go on without using an
    // iterator that erasing has made invalid.
    for (auto it = all.begin(); it != all.end();) it = it->is_null() ? all.erase(it) : std::next(it);
    return testsupport::backend::ServerAnswer(0, all);
}

// A free function because the parameters below are built outside any fixture object. The
// dereference relies on the token yielding a key.
std::string SealWithToken(const std::string& text) {
    return ZanGmSecurity::Encrypt(text, *ZanGmConfig::SecurityKeyFor(kToken));
}

// Most cases carry the valid token, so that only the named member is at fault. The player data
// cases fail at different stages: sealed correctly but sent with no token to open it, opened but
// lacking "data", and text that cannot be opened. Case names become test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAnswerTest,
    ::testing::Values(
        MalformedCase{"NoPlayerId", Full({{"playerId", nullptr}, {"token", kToken}}), "playerId"},
        MalformedCase{"PlayerIdText", Full({{"playerId", "42"}, {"token", kToken}}), "playerId"},
        MalformedCase{"PlayerIdZero", Full({{"playerId", 0}, {"token", kToken}}), "playerId"},
        MalformedCase{"MaintenanceText", Full({{"isMaintenance", "yes"}, {"token", kToken}}),
                      "isMaintenance"},
        MalformedCase{"ExperimentText", Full({{"experimentId", "abc"}, {"token", kToken}}), "experimentId"},
        MalformedCase{"ShortToken", Full({{"token", "short"}}), "token"},
        MalformedCase{"TestDeviceWord", Full({{"isTestDevice", "maybe"}, {"token", kToken}}), "isTestDevice"},
        MalformedCase{"PropertiesNotAnEnvelope",
                      Full({{"token", kToken}, {"playerProperties", "{\"available\":[]}"}}),
                      "playerProperties"},
        MalformedCase{"NoGameSettings", Full({{"gameSettings", nullptr}, {"token", kToken}}), "gameSettings"},
        MalformedCase{"GameSettingsNotJson", Full({{"gameSettings", "not json"}, {"token", kToken}}),
                      "gameSettings"},
        MalformedCase{"ServerTimeWord", Full({{"serverTime", "x"}, {"token", kToken}}), "serverTime"},
        MalformedCase{
            "PlayerDataWithoutToken",
            Full({{"remotePlayerData", SealWithToken(R"({"data":"{}","remotePlayerDataDiffCount":"1"})")}}),
            "remotePlayerData"},
        MalformedCase{"PlayerDataWithoutData",
                      Full({{"token", kToken},
                            {"remotePlayerData", SealWithToken(R"({"remotePlayerDataDiffCount":"1"})")}}),
                      "remotePlayerData"},
        MalformedCase{"PlayerDataDamaged",
                      Full({{"token", kToken}, {"remotePlayerData", "0123456789abcdefAAAA"}}),
                      "remotePlayerData"}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) { return std::string(param.param.name); });

}  // namespace
