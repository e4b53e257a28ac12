/*
 * Checks how play time and advert totals become upload records that last until the backend has
 * them. A pause, an advert or the 30 s tick turns the stopwatch's seconds into a record in the
 * stored queue, which is posted to /updateSessionData. An accepted record leaves the queue, and
 * its key waits in the store until /updateSessionDataSuccess is answered; a failed upload is
 * retried after 10 s. Uploads leave within the reporting call but answers need a frame, so a test
 * can look at the queue in between. The later tests run handshake and gate themselves to cover
 * restarts, migration and the legacy mode.
 */
#include <cstdint>
#include <string>

#include "backend/core/ImpressionData.h"
#include "backend/core/SentSessionDataCollection.h"
#include "backend/net/ZanGmSecurity.h"
#include "foundation/device/AdFormat.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/backend/reporting/ReportingFixture.h"

namespace reportingtest {
namespace {

using platform::HttpResponse;
using testsupport::backend::ServerAnswer;
using ZantraCoroutine::CoroutineController;
using ZantraGM::ImpressionData;
using ZantraGM::MediationType;
using ZantraGM::SentSessionData;
using ZantraUtils::Models::AdFormat;

// Start of the test clock, 1000 s after the Unix epoch. Record keys end in the Unix second of
// their making, so a record made 5 s into a test is keyed 42_1005.
constexpr std::int64_t kUnix1000 = engine::DateTime::UnixEpochTicks + 1000 * engine::TimeSpan::TicksPerSecond;

// Session reporting running: the handshake applied and the controller's gate open, so the stopwatch
// runs and the 30 s reports are scheduled.
class SessionTest : public ReportingTest {
  protected:
    // The clock is set before anything can start the stopwatch, so key times and measured seconds
    // count from the same moment. The calls are cleared last, so that each test counts only its
    // own requests.
    void SetUp() override {
        ReportingTest::SetUp();
        Clock().SetUtc(engine::DateTime(kUnix1000, engine::DateTimeKind::Utc));
        MakeReporting();
        Handshake();
        OpenGate();
        RunFrames(2);
        Http().ClearCalls();
    }

    // Two seconds of play, then a pause (which reports them) and the resume.
    void HandleStopAndStart() {
        // Every pass needs seconds to report, because a pause with nothing to report sends no
        // upload and the scripted answer would never be used.
        RunFor(2.0);
        Pause(true);
        Pause(false);
    }

    // Seconds kept in the store that no record has taken over yet; 0 when the key is absent.
    static int StoredSeconds() { return engine::Prefs::GetInt("gmSessionDuration", 0); }
    // Comma-separated keys of records the backend has accepted but whose acknowledgement has not
    // succeeded yet.
    static std::string WaitingKeys() { return engine::Prefs::GetString("gmUpdatedSessionDataKeys"); }
};

TEST_F(SessionTest, PauseReportsTheRoundedSecondsInAQueuedRecordAndPostsIt) {
    RunFor(12.5 - 2 * kFrame);  // the stopwatch has run since the gate opened, before SetUp's frames
    Pause(true);

    // The record is queued at once, before any answer: half of a second rounds to the even neighbour.
    const auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u);
    // The two frames of SetUp complete the 12.5 s, and rounding half to even gives 12, where
    // rounding half up would give 13.
    EXPECT_EQ(records[0].d, 12);
    // Player id, underscore, Unix second: the clock stands at 1000 + 12.5 s, which gives 1012.
    EXPECT_EQ(records[0].k, "42_1012");
    EXPECT_EQ(records[0].i, "{}");
    // A missing value here is still written to the upload, as the empty string in the body
    // expected below.
    EXPECT_FALSE(records[0].r.has_value());
    // The seconds now belong to the record; if they also stayed in the store, the next report
    // would count them again.
    EXPECT_EQ(StoredSeconds(), 0);

    const auto calls = Calls("/updateSessionData");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(*calls[0].Field("playerId"), "42");
    EXPECT_EQ(*calls[0].Field("mediation"), "3");
    EXPECT_EQ(*calls[0].Field("clientApiVersion"), "1.3");
    EXPECT_EQ(calls[0].TimeoutSeconds, 10);
    EXPECT_FALSE(calls[0].UseHttpContinue);
    EXPECT_EQ(*calls[0].Field("sessionData"),
              R"({"impressionDataList":[{"k":"42_1012","d":12,"i":"{}","r":"","c":0}]})");
}

TEST_F(SessionTest, AcceptedRecordsLeaveTheQueueAndTheirKeysAreAcknowledged) {
    RunFor(5.0);
    Pause(true);
    RunFrames(1);  // the upload's answer
    EXPECT_TRUE(QueuedRecords().empty());
    // The entry of the mediation type goes with its last record, so no empty list stays behind.
    EXPECT_EQ(engine::Prefs::GetString("gmSentSessionData"),
              R"({"SentSessionDataCollectionByMediationType":{}})");
    // The key moves to the waiting list in the same step that removes the record, and leaves only
    // after the acknowledgement's answer.
    EXPECT_EQ(WaitingKeys(), "42_1005");

    RunFrames(2);  // the acknowledgement routine posts, then its answer comes
    const auto acks = Calls("/updateSessionDataSuccess");
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(*acks[0].Field("keys"), "42_1005");
    EXPECT_EQ(WaitingKeys(), "");
}

TEST_F(SessionTest, FailedUploadsKeepTheRecordsAndRetryEveryTenSeconds) {
    // A server error, a timeout and a lost connection must all lead to the same retry. Each pass
    // ends with an accepted upload, so the next one starts from an empty queue.
    for (const HttpResponse& failure : {HttpResponse::Answer(500, ServerAnswer(0)), HttpResponse::TimedOut(),
                                        HttpResponse::ConnectionFailure("down")}) {
        SCOPED_TRACE(failure.ResponseCode);
        Answer("/updateSessionData", failure);
        Http().ClearCalls();
        HandleStopAndStart();
        RunFrames(1);
        EXPECT_EQ(QueuedRecords().size(), 1u);
        // While the retry is pending it takes the place of the 30 s interval, which runs again
        // only after an accepted upload.
        EXPECT_FALSE(Session().IsIntervalRoutineRunning());
        EXPECT_TRUE(CoroutineController::IsCoroutineRunning("RetrySessionData"));

        // The wait counts from the failed answer: at 9.9 s there is still one call, and 0.2 s
        // later the 10 s have passed and the second is out.
        RunFor(9.9);
        EXPECT_EQ(Calls("/updateSessionData").size(), 1u);
        RunFor(0.2);
        EXPECT_EQ(Calls("/updateSessionData").size(), 2u);  // the resend, still failing

        Answer("/updateSessionData", HttpResponse::Answer(200, ServerAnswer(0)));
        // The failed resend started another 10 s wait, and this run reaches its end, where the new
        // 200 answer applies.
        RunFor(10.1);
        EXPECT_TRUE(QueuedRecords().empty());
        EXPECT_TRUE(Session().IsIntervalRoutineRunning());
        // Lets the acknowledgement post and get its answer, so it does not run into the next pass.
        RunFrames(3);
    }
}

TEST_F(SessionTest, TheThirtySecondTickReportsOnlyWhileTheStopwatchRuns) {
    RunFor(30.05);
    auto calls = Calls("/updateSessionData");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(SentBody(calls[0])["impressionDataList"][0]["d"], 30);
    EXPECT_TRUE(Session().IsTimerRunning());

    // An advert and a focus loss stop it: the ticks meanwhile add nothing.
    reporting_->AdStarted();  // reports the seconds since the tick
    RunFrames(2);
    Http().ClearCalls();
    // Long enough for two ticks of 30 s, so a tick that ignored the stopped stopwatch would show
    // up as a call.
    RunFor(65.0);
    EXPECT_TRUE(Calls("/updateSessionData").empty());
    EXPECT_FALSE(Session().IsTimerRunning());
    EXPECT_EQ(StoredSeconds(), 0);

    Pause(false);  // ignored while the advert shows
    EXPECT_FALSE(Session().IsTimerRunning());
    reporting_->AdFinished();
    EXPECT_TRUE(Session().IsTimerRunning());
    // A focus loss stops the stopwatch as a pause does; it comes right after the restart, so there
    // are no whole seconds to report.
    Focus(false);
    Http().ClearCalls();
    RunFor(65.0);
    EXPECT_TRUE(Calls("/updateSessionData").empty());
}

TEST_F(SessionTest, AnAdvertsEndRestartsTheStopwatchFromZero) {
    RunFor(4.0);
    reporting_->AdStarted();
    RunFrames(1);
    EXPECT_EQ(SentBody(Calls("/updateSessionData").at(0))["impressionDataList"][0]["d"], 4);
    reporting_->AdStarted();  // already stopped: nothing more is reported
    RunFor(20.0);
    // Neither the 20 s under the advert nor this pause and resume may count. The final report must
    // hold only the 3 s played after the advert ended.
    Pause(true);
    Pause(false);
    reporting_->AdFinished();
    Http().ClearCalls();
    RunFor(3.0);
    Pause(true);
    EXPECT_EQ(SentBody(Calls("/updateSessionData").at(0))["impressionDataList"][0]["d"], 3);
}

TEST_F(SessionTest, AReportOfNoSecondsSendsNothingAndKeepsTheInterval) {
    // With no whole second and no impressions there is nothing to make a record from. Impressions
    // alone would be enough for a record of 0 s.
    Pause(true);  // right after the start: 0 s
    EXPECT_TRUE(Calls("/updateSessionData").empty());
    EXPECT_TRUE(QueuedRecords().empty());
    EXPECT_TRUE(Session().IsIntervalRoutineRunning());
}

TEST_F(SessionTest, AnswerFlagsRaiseTheSignalsOnlyWhenTheyAreTrue) {
    struct Case {
        engine::Json members;
        int dirty;
        int maintenance;
    };
    // Only a JSON boolean true raises a signal; the string "true" counts as unset, and the two
    // flags work independently of each other.
    const Case cases[] = {
        {{{"gmPlayerDataIsDirty", true}}, 1, 0},
        {{{"gmPlayerDataIsDirty", false}}, 0, 0},
        {{{"gmPlayerDataIsDirty", "true"}}, 0, 0},
        {{{"isMaintenance", true}}, 0, 1},
        {{{"isMaintenance", "true"}}, 0, 0},
        {{{"isMaintenance", true}, {"gmPlayerDataIsDirty", true}}, 1, 1},
    };
    int dirty = 0;
    int maintenance = 0;
    const auto onDirty = engine::Delegate<>::Wrap([&dirty] { ++dirty; });
    const auto onMaintenance = engine::Delegate<>::Wrap([&maintenance] { ++maintenance; });
    ZanGmSessionReporting::PlayerDataIsDirty().Subscribe(onDirty);
    ZanGmSessionReporting::MaintenanceActivated().Subscribe(onMaintenance);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members.dump());
        // The counters start again for each case, so the expected numbers describe a single
        // answer.
        dirty = maintenance = 0;
        Answer("/updateSessionData", HttpResponse::Answer(200, ServerAnswer(0, c.members)));
        HandleStopAndStart();
        RunFrames(1);
        EXPECT_EQ(dirty, c.dirty);
        EXPECT_EQ(maintenance, c.maintenance);
    }
}

TEST_F(SessionTest, AnAcceptedUploadWithoutAJsonAnswerStillRemovesTheRecordsAndGoesOn) {
    // The status alone decides acceptance. The body is read only for extra flags, so one that
    // cannot be parsed must neither keep the records nor stop the interval.
    Answer("/updateSessionData", HttpResponse::Answer(200, "<html>ok</html>"));
    HandleStopAndStart();
    RunFrames(1);
    EXPECT_TRUE(QueuedRecords().empty());
    EXPECT_FALSE(WaitingKeys().empty());
    EXPECT_TRUE(Session().IsIntervalRoutineRunning());
}

TEST_F(SessionTest, TheFirstMediationTypeWithRecordsGoesFirstAndDuplicateKeysAllLeave) {
    ZantraGM::SentSessionDataContainer queue;
    SentSessionData older;
    older.k = "42_900";
    older.d = 5;
    older.i = "{}";
    queue.AddSessionData(MediationType::IronSource, older);
    // Added twice on purpose: the queue does not merge records with equal keys, so both are
    // uploaded and both must leave.
    queue.AddSessionData(MediationType::IronSource, older);
    SentSessionData mine = older;
    mine.k = "42_950";
    queue.AddSessionData(MediationType::Max, mine);
    ZanGmSessionReporting::SetSentSessionData(queue.ToLibraryJson());

    // Zero seconds and no impressions add no record, so this call only resends what is queued.
    Session().ReportSession(0, false);
    auto calls = Calls("/updateSessionData");
    ASSERT_EQ(calls.size(), 1u);
    // One upload carries the records of one mediation type, here 2 for IronSource; the Max record
    // has to wait for the next report.
    EXPECT_EQ(*calls[0].Field("mediation"), "2");
    EXPECT_EQ(SentBody(calls[0])["impressionDataList"].size(), 2u);
    RunFrames(1);
    const auto left = QueuedRecords();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].k, "42_950");
    // One key is listed per removed record, so the duplicate appears twice.
    EXPECT_EQ(WaitingKeys(), "42_900,42_900");

    Session().ReportSession(0, false);
    EXPECT_EQ(*Calls("/updateSessionData").at(1).Field("mediation"), "3");
}

TEST_F(SessionTest, KeysAcceptedWhileAnAcknowledgementRunsWaitForTheNextOne) {
    Hold("/updateSessionDataSuccess");
    RunFor(2.0);
    Pause(true);
    RunFrames(3);  // accepted; the acknowledgement of 42_1002 is in flight
    Pause(false);
    RunFor(3.0);
    Pause(true);
    RunFrames(1);  // accepted too; its acknowledgement start is dropped while the first runs
    EXPECT_EQ(WaitingKeys(), "42_1002,42_1005");
    // The count of one shows that the second accepted upload started no parallel acknowledgement.
    EXPECT_EQ(Http().CompletePending(HttpResponse::Answer(200, ServerAnswer(0))), 1u);
    RunFrames(1);
    // The answer clears only the keys its own request carried. Emptying the whole list would lose
    // 42_1005, which was added while that request was under way.
    EXPECT_EQ(WaitingKeys(), "42_1005");
}

TEST_F(SessionTest, AFailedAcknowledgementKeepsTheKeysAndRetries) {
    Answer("/updateSessionDataSuccess", HttpResponse::Answer(503, ""));
    RunFor(2.0);
    Pause(true);
    RunFrames(3);
    EXPECT_EQ(WaitingKeys(), "42_1002");
    // The acknowledgement retries under its own coroutine name, apart from the upload's
    // RetrySessionData, so the two can wait independently.
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning("RetrySessionSuccess"));
    Answer("/updateSessionDataSuccess", HttpResponse::Answer(200, ""));
    RunFor(10.2);
    EXPECT_EQ(WaitingKeys(), "");
}

TEST_F(SessionTest, ImpressionTotalsMergePerNetworkAndFormatAndTravelWithTheNextRecord) {
    ImpressionData paid;
    paid.n = "NetA";
    paid.f = "BANNER";
    paid.c = 1;
    paid.r = 25.0;
    reporting_->SaveAdWatched(paid);
    reporting_->SaveAdWatched(paid);
    reporting_->SaveAdWatched(AdFormat::Banner);
    reporting_->SaveAdWatched(AdFormat::RewardedVideo);
    // A format that has no counter is logged as an error and adds no entry to the totals.
    reporting_->SaveAdWatched(AdFormat::Native);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Enter a valid AdFormat! Current AdFormat: Native"),
              1u);
    // Entries merge only when network and format both match: the two paid banners become c 2 and r
    // 50, while the banner saved by format alone goes under the network NaN with no revenue.
    const std::string totals =
        R"({"impressionDataList":[{"g":"","n":"NetA","f":"BANNER","c":2,"r":50.0},)"
        R"({"g":"","n":"NaN","f":"BANNER","c":1,"r":0.0},{"g":"","n":"NaN","f":"REWARDED","c":1,"r":0.0}]})";
    EXPECT_EQ(engine::Prefs::GetString("gmRawImpressionData"), totals);

    // A resend with impressions and no seconds still makes a record, of 0 s.
    Session().ReportSession(0, false);
    const auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].d, 0);
    EXPECT_EQ(records[0].i, totals);
    // The totals moved into the record as text, so the store is emptied to keep them out of the
    // next record.
    EXPECT_EQ(engine::Prefs::GetString("gmRawImpressionData"), "{}");
}

TEST_F(SessionTest, QueuedUploadsTravelInTheEnvelopeOnceATokenHasArrived) {
    ASSERT_TRUE(config_->UpdateSecretKeyAndGenerateSecurityKey("tok3n-abcdefgh"));
    RunFor(6.0);
    Pause(true);
    const auto calls = Calls("/updateSessionData");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(*calls[0].Field("secretKey"), "tok3n-abcdefgh");
    // Once a token is set, the sessionData field is encrypted and SentBody could not parse it.
    // Opened with the config's security key, it holds the same JSON as an upload without a token.
    const std::string opened =
        ZantraGM::ZanGmSecurity::Decrypt(*calls[0].Field("sessionData"), *config_->SecurityKey());
    EXPECT_EQ(opened, R"({"impressionDataList":[{"k":"42_1006","d":6,"i":"{}","r":"","c":0}]})");
}

TEST_F(SessionTest, AnUnreadableQueueIsKeptAsideAndReportingGoesOn) {
    engine::Prefs::SetString("gmSentSessionData", "{not json");
    RunFor(3.0);
    Pause(true);
    // The text that could not be parsed is kept under a second key before a new queue replaces it,
    // so the data is not lost and the new record still goes out.
    EXPECT_EQ(engine::Prefs::GetString("gmSentSessionDataUnreadable"), "{not json");
    ASSERT_EQ(Calls("/updateSessionData").size(), 1u);
    RunFrames(1);
    EXPECT_TRUE(QueuedRecords().empty());
}

// Every change of the queue reaches the file at once, with the totals and keys that change with it, so a
// kill loses no record and counts no impression twice; before, only quitting committed the file.
TEST_F(SessionTest, EveryChangeOfTheQueueReachesTheFileWithWhatChangesWithIt) {
    Answer("/updateSessionData", HttpResponse::Answer(500, ServerAnswer(0)));
    Session().SaveAdWatched(AdFormat::Banner);
    RunFor(5.0);
    Pause(true);
    // OnFile opens the file through a separate store, so this passes only if the change was
    // written without a call to Save.
    const engine::Json queued = engine::Json::parse(OnFile("gmSentSessionData"));
    EXPECT_EQ(queued["SentSessionDataCollectionByMediationType"].size(), 1u) << queued.dump();
    EXPECT_NE(queued.dump().find("42_1005"), std::string::npos) << queued.dump();
    EXPECT_NE(queued.dump().find("BANNER"), std::string::npos) << queued.dump();
    // The banner is now inside the queued record, so totals still on the file would be counted
    // again after a kill.
    EXPECT_EQ(OnFile("gmRawImpressionData"), "{}");

    RunFrames(1);  // refused: the record stays
    Answer("/updateSessionData", HttpResponse::Answer(200, ServerAnswer(0)));
    // With the acknowledgement held open, the accepted key stays in the waiting list and can be
    // checked on the file.
    Hold("/updateSessionDataSuccess");
    RunFor(10.5);  // the retry is accepted
    ASSERT_EQ(Calls("/updateSessionData").size(), 2u);
    EXPECT_EQ(OnFile("gmSentSessionData"), R"({"SentSessionDataCollectionByMediationType":{}})");
    EXPECT_EQ(OnFile("gmUpdatedSessionDataKeys"), "42_1005");
}

// --- before the handshake, restarts ------------------------------------------------------------------

class SessionLifecycleTest : public ReportingTest {};

TEST_F(SessionLifecycleTest, SecondsWithoutAPlayerIdWaitInTheStoreAndGoOutAfterARestart) {
    Clock().SetUtc(engine::DateTime(kUnix1000, engine::DateTimeKind::Utc));
    MakeReporting();
    OpenGate();  // offline start: the gate opens without a handshake
    RunFor(7.0);
    Pause(true);
    // A record's key needs the player id, so without a handshake the seconds are only added to the
    // store.
    EXPECT_EQ(engine::Prefs::GetInt("gmSessionDuration", 0), 7);
    EXPECT_TRUE(Calls("/updateSessionData").empty());

    Restart();
    // Sets the new process's clock to the same second, because the record takes its key from the
    // time it is made, 1000, and not from when the 7 s were played.
    Clock().SetUtc(engine::DateTime(kUnix1000, engine::DateTimeKind::Utc));
    MakeReporting();
    Handshake(42);  // the start-up resend makes the record from the stored seconds
    const auto calls = Calls("/updateSessionData");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(SentBody(calls[0])["impressionDataList"][0]["d"], 7);
    EXPECT_EQ(SentBody(calls[0])["impressionDataList"][0]["k"], "42_1000");
    EXPECT_TRUE(Session().IsIntervalRoutineRunning());
}

TEST_F(SessionLifecycleTest, RecordsOfAFailedUploadSurviveARestartAndAreResent) {
    Answer("/updateSessionData", HttpResponse::ConnectionFailure("offline"));
    MakeReporting();
    Handshake();
    OpenGate();
    RunFor(9.0);
    Pause(true);
    RunFrames(1);
    ASSERT_EQ(QueuedRecords().size(), 1u);

    Restart();
    MakeReporting();
    // The handshake alone triggers the resend; this run neither opens the gate nor pauses. The
    // restart has put the default 200 answers back, so the upload is now accepted.
    Handshake();
    RunFrames(1);
    EXPECT_EQ(Calls("/updateSessionData").size(), 1u);
    EXPECT_TRUE(QueuedRecords().empty());
}

TEST_F(SessionLifecycleTest, StoredImpressionsOfAnEarlierRunAreNotOverwrittenBeforeTheHandshake) {
    MakeReporting();
    reporting_->SaveAdWatched(AdFormat::Banner);
    Restart();
    MakeReporting();
    reporting_->SaveAdWatched(AdFormat::Banner);
    // The count of 2 shows that the new process adds to the stored totals instead of starting from
    // its own empty ones.
    EXPECT_EQ(engine::Prefs::GetString("gmRawImpressionData"),
              R"({"impressionDataList":[{"g":"","n":"NaN","f":"BANNER","c":2,"r":0.0}]})");
}

TEST_F(SessionLifecycleTest, MigrationMovesTheOlderQueueAndTotalsUnderTheOlderMediationOnce) {
    Clock().SetUtc(engine::DateTime(kUnix1000, engine::DateTimeKind::Utc));
    engine::Prefs::SetString("gmSentImpressionData",
                             R"({"impressionDataList":[{"k":"5_10","d":30,"i":"{}","r":"","c":0}]})");
    engine::Prefs::SetString("gmRawImpressionData",
                             R"({"impressionDataList":[{"g":"","n":"NaN","f":"INTER","c":1,"r":0.0}]})");
    MakeReporting();
    EXPECT_EQ(engine::Prefs::GetInt("_sessionMigrationCompleted", 0), 1);
    EXPECT_EQ(engine::Prefs::GetString("gmRawImpressionData"), "{}");
    const auto list = Queue().GetSentSessionDataCollectionByMediationType(MediationType::IronSource);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].k, "5_10");
    // The old totals become a record of their own. No handshake has happened, so the player id in
    // its key is 0, and it is given a duration of 1 s.
    EXPECT_EQ((*list)[1].k, "0_1000");
    EXPECT_EQ((*list)[1].d, 1);

    // Once done it never runs again, and a failure leaves it to the next start.
    engine::Prefs::SetString("gmSentImpressionData", "garbage");
    // MakeReporting builds the new object before its assignment frees the old one, so without this
    // reset two would exist for a moment.
    reporting_.reset();
    MakeReporting();
    EXPECT_EQ(Queue().GetSentSessionDataCollectionByMediationType(MediationType::IronSource)->size(), 2u);
    engine::Prefs::SetInt("_sessionMigrationCompleted", 0);
    reporting_.reset();
    MakeReporting();
    // The flag is set only after success, so unreadable old data leaves it at 0. The single logged
    // error shows that the start with the flag at 1 never touched that data.
    EXPECT_EQ(engine::Prefs::GetInt("_sessionMigrationCompleted", 0), 0);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Unexpected error during session data migration: "),
              1u);
}

TEST_F(SessionLifecycleTest, LegacyModePostsTotalsOnceAndClearsEverything) {
    // Set before the reporting object is built and the handshake raised, so both already see the
    // legacy mode.
    ZanGm::GameSettings().legacyMarketingEnabled = true;
    Answer("/updateSession", HttpResponse::Answer(200, ""));
    MakeReporting();
    Handshake();
    OpenGate();
    reporting_->SaveAdWatched(AdFormat::Banner);
    reporting_->SaveAdWatched(AdFormat::Interstitial);
    reporting_->UpdateEstimatedAdRevenue(12.9, AdFormat::Banner);
    reporting_->UpdateEstimatedAdRevenue(3.5, AdFormat::RewardedVideo);
    RunFor(40.0);  // no interval in this mode
    EXPECT_TRUE(Calls("/updateSession").empty());
    Pause(true);
    const auto calls = Calls("/updateSession");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(*calls[0].Field("duration"), "40");
    EXPECT_EQ(*calls[0].Field("bannerWatched"), "1");
    EXPECT_EQ(*calls[0].Field("interstitialWatched"), "1");
    EXPECT_EQ(*calls[0].Field("rewardedWatched"), "0");
    // Revenue is cut to whole units, not rounded: 12.9 is sent as 12 and 3.5 as 3.
    EXPECT_EQ(*calls[0].Field("estBannerRevenue"), "12");
    EXPECT_EQ(*calls[0].Field("estRewardedRevenue"), "3");
    // The totals are cleared as soon as the post is made; no frame has run, so its answer cannot
    // have arrived yet.
    EXPECT_EQ(Session().BannerCountInCurrentSession(), 0);
    EXPECT_EQ(Session().EstimatedBannerRevenue(), 0.0);
    EXPECT_EQ(engine::Prefs::GetString("gmRawImpressionData"), "{}");
    EXPECT_EQ(engine::Prefs::GetInt("gmSessionDuration", 0), 0);
    EXPECT_TRUE(Calls("/updateSessionData").empty());

    // Here zero seconds are refused with a logged error, unlike the calls with false above, which
    // use zero for a plain resend.
    Session().ReportSession(0, true);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Duration can NOT be lower than 1!"), 1u);
}

}  // namespace
}  // namespace reportingtest
