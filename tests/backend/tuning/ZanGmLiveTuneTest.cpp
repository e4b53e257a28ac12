/*
 * Drives the live tuner through a fixture that plays the server handshake, feeds frames at a
 * chosen rate and collects applied levels, completion events and performance reports. At start the
 * tests expect a level from one of three places, in this order: the stored preference, the
 * server's answer, or a quick measurement. Later snapshots are judged against the one before, and
 * the level then moves or becomes final. A final level is stored in the preferences. Handshake,
 * snapshot and applied level share one tuner per test, so the order of calls inside a test decides
 * what the next call sees.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "backend/tuning/ZanGmLiveTune.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/display/Display.h"
#include "engine/display/QualitySettings.h"
#include "engine/prefs/Prefs.h"
#include "tests/backend/tuning/LiveTuneFixture.h"

namespace tunetest {
namespace {

using engine::LogType;
using engine::Prefs;
using engine::QualitySettings;
using ZantraGM::ZanGmLiveTune;

// --- The level formula ---

TEST(CalculateQualitySettingTest, MapsTheShareOfTheTargetOntoLevelsWithHalvesToEven) {
    // The rows follow 1 + 9 * average / target, rounded and then held within 1 to 10. For 45 of 60
    // that is 1 + 6.75 = 7.75, so level 8. A target of zero or less gives level 1 instead of a
    // division.
    struct Case {
        float average;
        float target;
        int level;
    };
    const std::vector<Case> cases = {
        {45.0f, 60.0f, 8},    // 7.75
        {30.0f, 60.0f, 6},    // 5.5 rounds to even
        {20.0f, 60.0f, 4},    // 4.0
        {10.0f, 60.0f, 2},    // 2.5 rounds to even
        {0.0f, 60.0f, 1},     // 1.0
        {21.0f, 60.0f, 4},    // 4.15
        {60.0f, 60.0f, 10},   // 10.0
        {120.0f, 60.0f, 10},  // 19, clamped
        {-30.0f, 60.0f, 1},   // clamped
        {15.0f, 30.0f, 6},    // a halved target: 5.5
        {50.0f, 0.0f, 1},     // no target to compare with
        {50.0f, -60.0f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZanGmLiveTune::CalculateQualitySetting(c.average, c.target), c.level)
            << c.average << " of " << c.target;
}

// --- The three roads at start ---

TEST_F(LiveTuneTest, GameSettingsWithoutTheSwitchLeaveEverythingAsItIs) {
    // The answer carries a level and the frames are slow enough for a quick tune, so either road
    // would show up in the checks below if the switch were ignored.
    Handshake(engine::Json{{"qualitySetting", "6"}}, /*liveTuneEnabled=*/false);
    QuickTuneAt(20);

    // Frame rate and vertical sync still hold the engine's defaults, and the initial width is 0,
    // because a tuner that is off must not even note the screen size.
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(tune->FpsSampler().Snapshots().empty());
    EXPECT_EQ(QualitySettings::TargetFrameRate(), QualitySettings::kDefaultTargetFrameRate);
    EXPECT_EQ(QualitySettings::VSyncCount(), QualitySettings::kDefaultVSyncCount);
    EXPECT_EQ(tune->InitialWidth(), 0);
    EXPECT_FALSE(tune->IsTuningCompleted());
}

TEST_F(LiveTuneTest, TheDevicesOwnSwitchKeepsTheTunerOffWhateverTheServerSays) {
    // The stored 0 has to be in place before the handshake, since that is when the tuner decides
    // whether to start.
    Prefs::SetInt(ZanGmLiveTune::LiveTuneEnabledKey, 0);
    Handshake(engine::Json{{"qualitySetting", "6"}});
    QuickTuneAt(20);

    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(tune->IsLiveTuneEnabled());
}

TEST_F(LiveTuneTest, TheSwitchSetterIsStoredAndANeverStoredSwitchCountsAsOn) {
    Handshake();
    // The key must stay absent after a handshake: reading the switch may not write its default, or
    // a device that never chose would look like one that did.
    EXPECT_FALSE(Prefs::Store().HasKey(ZanGmLiveTune::LiveTuneEnabledKey));
    EXPECT_TRUE(tune->IsLiveTuneEnabled());

    tune->SetIsLiveTuneEnabled(false);
    // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(Prefs::GetInt(ZanGmLiveTune::LiveTuneEnabledKey, -1), 0);
    EXPECT_FALSE(tune->IsLiveTuneEnabled());
    tune->SetIsLiveTuneEnabled(true);
    EXPECT_EQ(Prefs::GetInt(ZanGmLiveTune::LiveTuneEnabledKey, -1), 1);
    EXPECT_TRUE(tune->IsLiveTuneEnabled());
}

TEST_F(LiveTuneTest, AStoredLevelIsAppliedBeforeTheServersAndCompletesTheTuning) {
    // Stored 7 and server 3 differ so that the single applied level shows which one won. The
    // resolution is set before the handshake because the tuner takes its initial size from it.
    Prefs::SetInt(ZanGmLiveTune::QualitySettingKey, 7);
    engine::Display::SetCurrentResolution({1440, 2560});
    Handshake(engine::Json{{"qualitySetting", "3"}});
    QuickTuneAt(20);

    EXPECT_EQ(applied, std::vector<int>{7});
    EXPECT_EQ(tune->InitialWidth(), 1440);
    EXPECT_EQ(tune->InitialHeight(), 2560);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 60);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    EXPECT_TRUE(tune->IsTuningCompleted());
    // The received level reads 7 here although the server sent 3, so it holds the level that was
    // put to use, while the source stays None for a stored one.
    EXPECT_EQ(tune->ReceivedQualitySetting(), 7);
    EXPECT_EQ(tune->Source(), Source::None);
    // Reaching the completed state this way raises no completion event and sends no report; those
    // belong to a tuning that was finished by measuring.
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(Reports().empty());
    // A completed tuning measures nothing more.
    tune->TakeSnapshot(1, true);
    // Runs a little past the one second asked for, so a snapshot that had been accepted would have
    // ended and be waiting by now.
    RunAt(20, 1.3);
    EXPECT_FALSE(tune->IsWaitingForApplyResult());
}

TEST_F(LiveTuneTest, TheServersLevelIsAppliedForTheProcessWithoutBeingStored) {
    Handshake(engine::Json{{"qualitySetting", "6"}});

    EXPECT_EQ(applied, std::vector<int>{6});
    EXPECT_EQ(tune->Source(), Source::Remote);
    EXPECT_EQ(tune->ReceivedQualitySetting(), 6);
    EXPECT_EQ(tune->CurrentQualitySetting(), 6);
    // Level 10 is where a tuner begins, so it becomes the previous level on the first change. The
    // step rule later uses it as the other end of its half-way point.
    EXPECT_EQ(tune->PreviousQualitySetting(), 10);
    EXPECT_TRUE(tune->IsConfigApplied());
    EXPECT_FALSE(tune->IsTuningCompleted());
    // A level from the server is only a starting point: storing it would turn it into a final one
    // on the next start, ahead of whatever the server says then.
    EXPECT_FALSE(Prefs::Store().HasKey(ZanGmLiveTune::QualitySettingKey));
    // No quick tune follows a server level.
    QuickTuneAt(20);
    EXPECT_TRUE(tune->PreviousSamples().empty());
}

TEST_F(LiveTuneTest, AServerLevelAboveTheRangeIsClampedToTheCurrentLevelAndAppliedAsItIs) {
    // The level is a JSON number here and a string in the other tests; both forms are accepted.
    Handshake(engine::Json{{"qualitySetting", 15}});

    EXPECT_EQ(applied, std::vector<int>{10});
    EXPECT_EQ(tune->CurrentQualitySetting(), 10);
    EXPECT_EQ(tune->PreviousQualitySetting(), 10);
    // Only the received value keeps the raw 15; the applied and current levels are held at 10.
    EXPECT_EQ(tune->ReceivedQualitySetting(), 15);
}

class MalformedLevelTest : public LiveTuneTest, public ::testing::WithParamInterface<const char*> {};

// A malformed answer counts as no answer: one error is logged, the source stays None, and the
// measured 21 of 60 gives 4.15, so level 4.
TEST_P(MalformedLevelTest, IsLoggedAndReplacedByAQuickTune) {
    Handshake(engine::Json{{"qualitySetting", engine::Json::parse(GetParam())}});
    EXPECT_EQ(
        engine::Log::Count(LogType::Error, "[ZanGmLiveTune] : Server returned MALFORMED QualitySetting"), 1u);
    QuickTuneAt(21);

    EXPECT_EQ(applied, std::vector<int>{4});
    EXPECT_EQ(tune->Source(), Source::None);
    EXPECT_FALSE(tune->IsConfigApplied());
}

// Each parameter is raw JSON text, so the inner quotes make a string value. The cases are a word,
// a fraction in a string, a whole number too large for a 32-bit int, a fraction as a number, and
// null.
INSTANTIATE_TEST_SUITE_P(Answers, MalformedLevelTest,
                         ::testing::Values(R"("six")", R"("6.5")", R"("99999999999")", "6.5", "null"));

TEST_F(LiveTuneTest, WithoutAServerLevelAQuickTuneAppliesTheMeasuredLevelOnRealTime) {
    Handshake();
    // A stopped game clock changes nothing: the readings wait in real time and use the unscaled frame.
    engine::Time::SetTimeScale(0.0f);
    QuickTuneAt(21);

    EXPECT_EQ(applied, std::vector<int>{4});
    EXPECT_EQ(tune->InitialFps(), 21);
    // The sample is filed under level 10, which was in force while the frames were measured, and
    // not under level 4, which the measurement led to.
    EXPECT_EQ(tune->PreviousSamples(), (std::vector<std::pair<int, float>>{{10, 21.0f}}));
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 60);
    EXPECT_EQ(QualitySettings::VSyncCount(), 0);
    EXPECT_FALSE(tune->IsTuningCompleted());
    // A quick tune's level is provisional like the server's: it is applied but neither stored nor
    // reported, and snapshots may still change it.
    EXPECT_FALSE(Prefs::Store().HasKey(ZanGmLiveTune::QualitySettingKey));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LiveTuneTest, OfflineTheServersLevelIsNotAskedForAndAQuickTuneRuns) {
    // The scripted level 3 must not appear: 32 of 60 gives 1 + 4.8 = 5.8, so level 6, which can
    // only come from measuring.
    Handshake(engine::Json{{"qualitySetting", "3"}}, true, /*online=*/false);
    QuickTuneAt(32);

    EXPECT_EQ(applied, std::vector<int>{6});  // 32 fps: 5.8
    EXPECT_EQ(tune->Source(), Source::None);
    EXPECT_FALSE(tune->IsConfigApplied());
}

TEST_F(LiveTuneTest, AQuickTuneAboveThreeQuartersOfTheTargetAbortsWithoutApplyingALevel) {
    Handshake();
    // 50 of 60 is 0.83, above the 0.75 limit, so the device is fast enough to stay at its level.
    // The frame rate cap is also left alone, and the initial rate keeps its unset value of -1.
    QuickTuneAt(50);

    EXPECT_TRUE(tune->IsTuningAborted());
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(tune->InitialFps(), -1);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), QualitySettings::kDefaultTargetFrameRate);
    // The measurement is still recorded for the level it was taken at.
    EXPECT_EQ(tune->PreviousSamples(), (std::vector<std::pair<int, float>>{{10, 50.0f}}));
}

// --- A level measured before ---

TEST_F(LiveTuneTest, AskingForAMeasuredLevelAppliesTheBestMeasuredLevelAndMakesItFinal) {
    Handshake();
    QuickTuneAt(21);                           // level 10 measured at 21; level 4 applied
    Snapshot(40, /*applyOnCompleted=*/false);  // level 4 measured at 40
    applied.clear();

    // Level 10 has a sample already, so the request becomes a search for the best sample: 40 at
    // level 4 beats 21 at level 10. The winner's rate of 40 also becomes the frame rate cap and
    // the rate in the completion event.
    tune->ApplyConfig(10);

    EXPECT_EQ(applied, std::vector<int>{4});
    EXPECT_EQ(tune->CurrentQualitySetting(), 4);
    EXPECT_TRUE(tune->IsTuningCompleted());
    EXPECT_EQ(Prefs::GetInt(ZanGmLiveTune::QualitySettingKey, -1), 4);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 40);
    EXPECT_EQ(completed, (std::vector<std::tuple<int, int, Source>>{{4, 40, Source::Runtime}}));
}

TEST_F(LiveTuneTest, TheFirstOfEqualBestRatesWinsAndTheFirstMeasurementOfALevelIsKept) {
    tune->RecordSample(3, 40.0f);
    tune->RecordSample(5, 40.0f);
    tune->RecordSample(3, 55.0f);  // a second measurement of level 3 is not kept
    EXPECT_EQ(tune->PreviousSamples(), (std::vector<std::pair<int, float>>{{3, 40.0f}, {5, 40.0f}}));

    // Level 5 is asked for, but levels 3 and 5 both hold 40 and a later sample must be strictly
    // faster to take over, so level 3 wins. Had the second sample of level 3 replaced the first,
    // the last rate below would read 55.
    tune->SetQualitySetting(5);

    EXPECT_EQ(tune->CurrentQualitySetting(), 3);
    EXPECT_EQ(tune->FpsOnLastSnapshot(), 40.0f);
    EXPECT_TRUE(tune->IsTuningCompleted());
}

TEST_F(LiveTuneTest, WithoutAnyPositiveRateTheMeasuredLevelAskedForStays) {
    tune->RecordSample(5, 0.0f);

    // A rate of 0 does not beat the search's starting value, so no best sample is found and the
    // level asked for has to be kept.
    tune->SetQualitySetting(5);

    // Never the non-level 0 the search starts from.
    EXPECT_EQ(applied, std::vector<int>{5});
    EXPECT_EQ(Prefs::GetInt(ZanGmLiveTune::QualitySettingKey, -1), 5);
}

TEST_F(LiveTuneTest, TheCurrentLevelAgainIsAppliedWithoutBecomingPrevious) {
    tune->ApplyConfig(6);
    // The second call applies the level again but must not shift it into the previous slot;
    // otherwise previous and current would both be 6 and the step rule would have no distance to
    // halve.
    tune->ApplyConfig(6);

    EXPECT_EQ(applied, (std::vector<int>{6, 6}));
    EXPECT_EQ(tune->PreviousQualitySetting(), 10);
    EXPECT_FALSE(tune->IsTuningCompleted());
}

// --- The step rule ---

TEST_F(LiveTuneTest, AFastSnapshotAfterAServerLevelStepsUpHalfWayAndTuningGoesOn) {
    Handshake(engine::Json{{"qualitySetting", "6"}});
    // After a server level the first snapshot only sets the rate to compare with, so no level
    // changes and nothing is left waiting.
    Snapshot(30);  // the baseline
    EXPECT_FALSE(tune->IsWaitingForApplyResult());
    EXPECT_EQ(tune->CurrentQualitySetting(), 6);

    // The ratio is 58 / 60, the change (58 - 30) / 60, and the half-way level (6 + 10) / 2 = 8.
    // The device got faster and is near its target, so a higher level is tried without making it
    // final.
    Snapshot(58);  // ratio 0.97, change 0.47, mid 8

    EXPECT_EQ(tune->CurrentQualitySetting(), 8);
    EXPECT_EQ(tune->PreviousQualitySetting(), 6);
    EXPECT_FALSE(tune->IsTuningCompleted());
    EXPECT_FALSE(tune->IsTuningAborted());
    EXPECT_TRUE(tune->CanBeTuned());
}

TEST_F(LiveTuneTest, ASlowerSecondSnapshotGoesBackToThePreviousLevelAndReportsIt) {
    Handshake(engine::Json{{"qualitySetting", "6"}});
    Snapshot(50);
    EXPECT_EQ(tune->InitialFps(), 50);
    EXPECT_FALSE(tune->IsTuningAborted());

    // The change is (40 - 50) / 60. A mild fall at level 6 means lowering the level did not help,
    // so the tuner returns to level 10, stores it and caps the frame rate at the 40 just measured.
    Snapshot(40);  // change -0.17
    RunFrames(2);  // the report goes out and is answered

    EXPECT_EQ(tune->CurrentQualitySetting(), 10);
    EXPECT_TRUE(tune->IsTuningCompleted());
    EXPECT_EQ(Prefs::GetInt(ZanGmLiveTune::QualitySettingKey, -1), 10);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 40);
    EXPECT_EQ(tune->Source(), Source::Runtime);
    EXPECT_EQ(completed, (std::vector<std::tuple<int, int, Source>>{{10, 40, Source::Runtime}}));
    const std::vector<platform::HttpCall> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const platform::HttpCall& report = reports.front();
    EXPECT_EQ(*report.Field("qualitySetting"), "10");
    // The report pairs the baseline rate of 50 with the last one of 40, so the initial rate must
    // survive the second snapshot.
    EXPECT_EQ(*report.Field("initialFps"), "50");
    EXPECT_EQ(*report.Field("finalFps"), "40");
}

// One judged snapshot after a baseline, from a server level (previous level 10).
struct StepCase {
    // Also serves as the test name suffix, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    int serverLevel;
    double before;
    double last;
    int level;  // current level afterwards
    bool isFinal;
    // Differs from the starting 60 only in the rows where a slow snapshot halved it; ratio and
    // change are then worked out against the halved value.
    int targetFps;  // after the rule
};

// GoogleTest finds this overload by argument lookup and prints the name for a failing case instead
// of the struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class StepRuleTest : public LiveTuneTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepRuleTest, JudgesTheLastSnapshotAgainstTheOneBefore) {
    const StepCase& c = GetParam();
    Handshake(engine::Json{{"qualitySetting", std::to_string(c.serverLevel)}});
    // The two snapshots must come in this order: the first becomes the baseline and the second is
    // the one judged.
    Snapshot(c.before);
    Snapshot(c.last);

    EXPECT_EQ(tune->CurrentQualitySetting(), c.level);
    EXPECT_EQ(tune->IsTuningCompleted(), c.isFinal);
    EXPECT_EQ(tune->TargetFps(), c.targetFps);
    EXPECT_FALSE(tune->IsWaitingForApplyResult());
    // The stored key is checked for final rows only, because a level that is still being tuned is
    // not stored.
    if (c.isFinal) {
        EXPECT_EQ(Prefs::GetInt(ZanGmLiveTune::QualitySettingKey, -1), c.level);
    }
}

// Ratio is last / target and change is (last - before) / target. In RisingStepsDown the formula
// gives 1 + 9 * 40 / 60 = 7, but the rule caps it one below the current level, so 5. In the last
// row the half-way level (5 + 10) / 2 = 7.5 rounds to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, StepRuleTest,
    ::testing::Values(
        // ratio > 0.9
        StepCase{"FastAndRisingStepsToMid", 6, 30, 58, 8, false, 60},
        StepCase{"FastButSteadyIsFinal", 6, 54, 58, 6, true, 60},   // change 0.07
        StepCase{"FastButBelow95IsFinal", 6, 32, 55, 6, true, 60},  // ratio 0.917
        // ratio <= 0.9
        StepCase{"SteadyIsFinal", 6, 40, 41, 6, true, 60},           // |change| 0.017
        StepCase{"FallingFastStepsToMid", 6, 50, 32, 8, false, 60},  // change -0.3
        StepCase{"FallingBackToPreviousIsFinal", 6, 50, 40, 10, true, 60},
        StepCase{"RisingStepsDown", 6, 32, 40, 5, false, 60},  // min(Calc 7, 6 - 1)
        // slow snapshots halve the target first
        StepCase{"SlowHalvesTheTarget", 6, 21, 18, 10, true, 30},  // then change -0.1 at 30
        StepCase{"SlowAtALowLevelHalvesTooAndStepsUp", 5, 24, 40, 8, false,
                 30}),  // ratio 1.33, change 0.53, mid 7.5
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST_F(LiveTuneTest, WhenHalfWayIsTheCurrentLevelTheStepIsOneLevel) {
    Handshake(engine::Json{{"qualitySetting", "7"}});
    // Makes 7 the previous level. With half-way rounding back to 6, a plain half-way step would
    // change nothing, so the rule moves one level down to 5 instead.
    tune->ApplyConfig(6);  // current 6, previous 7: mid 6.5 rounds to 6
    Snapshot(50);          // the baseline
    Snapshot(32);          // change -0.3

    EXPECT_EQ(tune->CurrentQualitySetting(), 5);
    EXPECT_FALSE(tune->IsTuningCompleted());
}

TEST_F(LiveTuneTest, WithoutAServerLevelTheFirstSnapshotIsJudgedAtOnce) {
    tune->ApplyConfig(6);
    Handshake(engine::Json::object(), true, /*online=*/false);  // an aborting quick tune
    QuickTuneAt(50);
    ASSERT_TRUE(tune->IsTuningAborted());

    // No server level was applied, so there is no baseline round. The initial rate is still -1
    // after the abort, which gives (40 + 1) / 60 = 0.68, a rise, and so min(7, 6 - 1) = 5.
    Snapshot(40);  // before -1: change 0.68

    EXPECT_EQ(tune->CurrentQualitySetting(), 5);
}

TEST_F(LiveTuneTest, ASnapshotWaitingToBeJudgedHoldsBackTheNextOneUntilApplyResult) {
    Handshake(engine::Json{{"qualitySetting", "6"}});
    Snapshot(40, /*applyOnCompleted=*/false);
    ASSERT_TRUE(tune->IsWaitingForApplyResult());
    EXPECT_FALSE(tune->CanBeTuned());

    // The unjudged result of 40 must not be overwritten, so the new snapshot is turned away and
    // the last rate stays at 40.
    Snapshot(20, false);  // refused
    EXPECT_EQ(tune->FpsOnLastSnapshot(), 40.0f);

    tune->ApplyResult();  // the baseline
    EXPECT_FALSE(tune->IsWaitingForApplyResult());
    tune->ApplyResult();  // nothing waits
    EXPECT_EQ(tune->CurrentQualitySetting(), 6);
}

TEST_F(LiveTuneTest, SnapshotsWithoutALengthOrTooLongToCountAreRefused) {
    Handshake(engine::Json{{"qualitySetting", "6"}});
    // 1 << 30 still fits in an int, so its refusal comes from a limit on the length and not from a
    // wrapped argument. Each of the three calls logs one error.
    for (int duration : {0, -1, 1 << 30}) tune->TakeSnapshot(duration, true);
    RunAt(20, 2.0);

    EXPECT_FALSE(tune->IsWaitingForApplyResult());
    EXPECT_EQ(engine::Log::Count(LogType::Error, "cannot be taken"), 3u);
}

TEST_F(LiveTuneTest, TargetFrameRatesOfZeroOrLessAreRefused) {
    // A valid value other than the default goes in first, so the check below shows that the
    // refused calls leave the old target standing instead of resetting it.
    tune->SetTargetFPS(45);
    tune->SetTargetFPS(0);
    tune->SetTargetFPS(-5);
    EXPECT_EQ(tune->TargetFps(), 45);
    EXPECT_EQ(engine::Log::Count(LogType::Error, "Target frame rate"), 2u);
}

TEST_F(LiveTuneTest, RepeatedHalvingStopsAtOneFramePerSecond) {
    Handshake(engine::Json{{"qualitySetting", "6"}});
    tune->SetTargetFPS(1);
    Snapshot(8);  // the baseline
    // Whole-number halving of 1 would give 0, and a target of 0 cannot be divided by; the target
    // therefore stays at 1. The change is (8 - 8) / 1 = 0, which is steady and ends the tuning.
    Snapshot(8);  // halving keeps 1, then steady: final

    EXPECT_EQ(tune->TargetFps(), 1);
    EXPECT_TRUE(tune->IsTuningCompleted());
}

// --- The performance report ---

TEST_F(LiveTuneTest, ThePerformanceFormCarriesTheClientDeviceAndFrameRates) {
    Handshake();
    tune->ReportPerformance(7, 33, 44);
    RunFrames(2);

    const std::vector<platform::HttpCall> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const platform::HttpCall& call = reports.front();
    EXPECT_EQ(call.Method, platform::HttpMethod::Post);
    EXPECT_EQ(call.Url, ZantraGM::ZanGm::ZanGmTrackerUrl() + "/performance");
    const ZantraGM::ZanGmConfig& config = *ZantraGM::ZanGm::Config();
    // The comparison covers order as well as content, so adding, dropping or moving a form field
    // fails here. Rates of 33 and 44 differ so that swapped fields would show.
    const std::vector<platform::HttpForm::Field> expected = {
        {"clientApiVersion", "1.3"},
        {"secretKey", "test-key"},
        {"gameId", "7"},
        {"deviceModel", config.DeviceModel()},
        {"deviceOs", config.DeviceOs()},
        {"qualitySetting", "7"},
        {"initialFps", "33"},
        {"finalFps", "44"},
    };
    EXPECT_EQ(call.Fields, expected);
    EXPECT_FALSE(call.ChunkedTransfer);
    EXPECT_FALSE(call.UseHttpContinue);
    EXPECT_EQ(engine::Log::Count(LogType::Error, "[ZanGmLiveTune]"), 0u);
    EXPECT_EQ(engine::Log::Count(LogType::Error, "Server Error"), 0u);
}

TEST_F(LiveTuneTest, AReportWhileOneIsInFlightIsDroppedAndNothingIsSentBeforeTheHandshake) {
    // This report is dropped, not queued: the list at the end holds a single report even though
    // the handshake follows.
    tune->ReportPerformance(7, 33, 44);
    RunFrames(2);
    EXPECT_TRUE(Reports().empty());

    Handshake();
    // Keeps the first request unanswered, so the second call arrives while it is still in flight.
    Http().ScriptPending("/performance");
    tune->ReportPerformance(7, 33, 44);
    tune->ReportPerformance(8, 33, 44);
    RunFrames(3);
    EXPECT_EQ(Http().PendingCount(), 1u);
    Http().CompletePending(platform::HttpResponse::Answer(200, R"({"ServerReturnCode":0})"));
    RunFrames(2);
    const std::vector<platform::HttpCall> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // Level 7 shows that the first report survived and the one for level 8 neither replaced it nor
    // followed it once the answer came.
    EXPECT_EQ(*reports.front().Field("qualitySetting"), "7");
}

TEST_F(LiveTuneTest, ARejectedReportIsLoggedOnceAndNotRepeated) {
    Handshake();
    AnswerReports(platform::HttpResponse::Answer(500, "busy"));
    tune->ReportPerformance(7, 33, 44);
    // Half a minute of frames leaves room for a retry to show up, which would raise the count of
    // reports above one.
    RunFor(30.0, 0.5);

    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(engine::Log::Count(
                  LogType::Error,
                  "[ZanGmLiveTune] : Performance report REJECTED! responseCode: 500 errorCode: busy"),
              1u);
}

TEST_F(LiveTuneTest, AnAcceptedStatusWithAnErrorCodeIsLoggedByTheAnswerCheck) {
    Handshake();
    // The HTTP status is a success, so the failure is visible only in the body's return code, and
    // the log line for rejected reports must stay silent.
    AnswerReports(platform::HttpResponse::Answer(200, R"({"ServerReturnCode":3})"));
    tune->ReportPerformance(7, 33, 44);
    RunFrames(3);

    EXPECT_EQ(engine::Log::Count(LogType::Error, "Server Error! ServerReturnCode: 3"), 1u);
    EXPECT_EQ(engine::Log::Count(LogType::Error, "REJECTED"), 0u);
}

TEST_F(LiveTuneTest, CallbacksAfterTheTunerIsGoneReachNothing) {
    Handshake();  // the quick tune has started sampling
    // Destroys the tuner in the middle of its sampling; the frames that follow would run any
    // callback it left behind.
    tune.reset();
    QuickTuneAt(21);
    EXPECT_TRUE(applied.empty());

    // A tuner made after the handshake starts at once, and its sampling is not blocked by the old one.
    tune = std::make_unique<ZantraGM::ZanGmLiveTune>();
    auto onApplied = engine::Delegate<int>::Wrap([this](int level) { applied.push_back(level); });
    // The event belongs to the tuner instance, so a new tuner needs its own subscription before it
    // applies its first level.
    tune->QualitySettingsApplied().Subscribe(onApplied);
    RunFrames(3);
    QuickTuneAt(21);
    EXPECT_EQ(applied, std::vector<int>{4});
}

}  // namespace
}  // namespace tunetest
