/*
 * Checks how changes in player statistics travel to the server as JSON deltas inside session
 * records. Statistics marked as synced are compared with the server's copy held by ZanGm; the
 * difference goes into the record's `r`, a running count into `c`, and the copy then moves
 * forward. The statistics must be initialized and the server's copy set before the handshake,
 * after which the gate opens and play can be reported. One test follows an accepted upload, the
 * other a restart with an unsent record.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/json/JsonDiffPatch.h"
#include "stats/kinds/IntStat.h"
#include "stats/store/BaseStatConverter.h"
#include "stats/store/PlayerStats.h"
#include "stats/store/StatDictionary.h"
#include "stats/text/StringStat.h"
#include "tests/backend/reporting/ReportingFixture.h"

namespace reportingtest {
namespace {

using foundation::json::JsonDiffPatch;
using platform::HttpResponse;
using namespace ZantraGM::YolStats;

// Serves both as the default of "Name" and as its value in the server copy, so the name enters a
// delta only after a test changes it.
const std::string kLongName(60, 'a');

// Remote player data on: every report diffs the synced statistics against the server's copy.
class PlayerDataDeltaTest : public ReportingTest {
  protected:
    void SetUp() override {
        ReportingTest::SetUp();
        ZanGm::GameSettings().remotePlayerDataEnabled = true;
        JsonSerializerSettings settings;
        settings.Converters.push_back(std::make_shared<BaseStatConverter>());
        // The last argument of each statistic marks it as synced: true for "Level" and "Name",
        // false for "Local".
        PlayerStats::Initialize(std::make_shared<StatDictionary>(StatDictionary{
                                    {"Level", std::make_shared<IntStat>(0, 1000, 1, true)},
                                    {"Name", std::make_shared<StringStat>(kLongName, true)},
                                    {"Local", std::make_shared<IntStat>(0, 10, 1, false)},
                                }),
                                settings, true);
    }

    // Equals the synced defaults, so a fresh start has no difference to report. "Local" is absent
    // because it is not synced.
    static std::string ServerCopy() { return R"({"Level":1,"Name":")" + kLongName + R"("})"; }

    void Start() {
        ZanGm::SetRemotePlayerData(ServerCopy());
        MakeReporting();
        Handshake();
        OpenGate();
        RunFrames(2);
    }

    // One report of a few seconds of play.
    void Play() {
        RunFor(2.0);
        // Pausing closes the record and queues it; resuming lets the next call start a new one.
        Pause(true);
        Pause(false);
    }
};

TEST_F(PlayerDataDeltaTest, AChangeOfASyncedStatTravelsAsADeltaAndMovesTheBase) {
    Start();
    PlayerStats::Set<std::int32_t>("Level", 3);
    PlayerStats::Set<std::int32_t>("Local", 9);  // not synced: never in the delta
    Play();
    auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u);
    // A changed value is written as a pair of old and new: 1 became 3.
    EXPECT_EQ(records[0].r, std::optional<std::string>(R"({"Level":[1,3]})"));
    EXPECT_EQ(records[0].c, 1u);
    EXPECT_EQ(ZanGmSessionReporting::RemotePlayerDataDiffCount(), 1u);
    // The base moves as soon as the delta is queued. Otherwise the next record would repeat the
    // same change.
    EXPECT_EQ(ZanGm::RemotePlayerData(), R"({"Level":3,"Name":")" + kLongName + R"("})");
    EXPECT_EQ(SentBody(Calls("/updateSessionData").at(0))["impressionDataList"][0]["r"],
              R"({"Level":[1,3]})");
    RunFrames(1);

    // Nothing changed since: the next record has no delta and the count stays.
    Play();
    records = QueuedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].r.has_value());
    EXPECT_EQ(ZanGmSessionReporting::RemotePlayerDataDiffCount(), 1u);
}

TEST_F(PlayerDataDeltaTest, AfterARestartTheNextDeltaStartsFromTheServerCopyWithTheQueuedDeltas) {
    // With the upload failing, the first record stays queued across the restart.
    Answer("/updateSessionData", HttpResponse::ConnectionFailure("offline"));
    Start();
    PlayerStats::Set<std::string>("Name", kLongName + "b");
    Play();
    ASSERT_EQ(QueuedRecords().size(), 1u);

    // The next start: the handshake hands back the server's copy, which has not seen the queued delta.
    Restart();
    // The switch and the statistics do not outlast the restart, so the set-up is repeated here
    // before Start.
    ZanGm::GameSettings().remotePlayerDataEnabled = true;
    JsonSerializerSettings settings;
    settings.Converters.push_back(std::make_shared<BaseStatConverter>());
    PlayerStats::Initialize(std::make_shared<StatDictionary>(StatDictionary{
                                {"Level", std::make_shared<IntStat>(0, 1000, 1, true)},
                                {"Name", std::make_shared<StringStat>(kLongName, true)},
                            }),
                            settings, true);
    Answer("/updateSessionData", HttpResponse::ConnectionFailure("offline"));
    Start();
    PlayerStats::Set<std::string>("Name", kLongName + "bc");
    Play();

    // The backend applies the queued deltas in count order onto its copy; that must give the export.
    const auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 2u);
    JsonDiffPatch jsonDiffPatch;
    engine::Json server = engine::Json::parse(ServerCopy());
    // The first delta takes the name to its "b" ending and the second from there to "bc". Had the
    // second been made against the bare server copy, it would not fit text that already holds the
    // first.
    for (const auto& record : records) server = jsonDiffPatch.Patch(server, engine::Json::parse(*record.r));
    std::string exported;
    ASSERT_TRUE(PlayerStats::TryGetPlayerDataAsJsonString(true, exported));
    EXPECT_EQ(server, engine::Json::parse(exported));
    // The count goes on from the queued record's 1 instead of starting again after the restart.
    EXPECT_EQ(records[1].c, 2u);
}

}  // namespace
}  // namespace reportingtest
