/*
 * Follows named progress steps from start to upload. A started step is held as non-finalized while
 * it gathers time; stopping it moves it to the finalized steps, which are stored in the
 * preferences and uploaded once the handshake is there. Steps finished while an upload is under
 * way wait in a separate list and are merged afterwards. A new install begins with an open
 * "GameStart" step that the first started step closes, so many tests see it in their first upload.
 */
#include <string>

#include "backend/reporting/PlayerProgress.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/backend/reporting/ReportingFixture.h"

namespace reportingtest {
namespace {

using platform::HttpResponse;
using testsupport::backend::ServerAnswer;
using ZantraCoroutine::CoroutineController;

// Progress tracking with the handshake applied and tracking switched on by the game settings.
class ProgressTest : public ReportingTest {
  protected:
    void SetUp() override {
        ReportingTest::SetUp();
        ZanGm::GameSettings().trackProgress = true;
        // Uploads are accepted unless a test sets another answer or holds the call.
        Answer("/updatePlayerProgress", HttpResponse::Answer(200, ServerAnswer(0)));
    }

    // The steps of the "progress" field of each upload so far.
    static std::vector<engine::Json> Uploads() {
        std::vector<engine::Json> bodies;
        // The field is a JSON text inside the request, so it is parsed on its own. Field gives a
        // pointer that is dereferenced here unchecked, so each upload must carry "progress".
        for (const auto& call : Calls("/updatePlayerProgress"))
            bodies.push_back(engine::Json::parse(*call.Field("progress")));
        return bodies;
    }
    // Builds one expected entry. Durations are whole seconds, and the status is 1 for success and
    // 0 for failure.
    static engine::Json Step(const std::string& name, int count, int duration, int status) {
        return {{"stepName", name}, {"stepCount", count}, {"stepDuration", duration}, {"status", status}};
    }
};

TEST_F(ProgressTest, LevelStepNamesHaveAtLeastThreeDigits) {
    EXPECT_EQ(ZanGmPlayerProgress::LevelStepName(5), "L005");
    EXPECT_EQ(ZanGmPlayerProgress::LevelStepName(42), "L042");
    EXPECT_EQ(ZanGmPlayerProgress::LevelStepName(1000), "L1000");
    // The stored form wraps the list in an object, while the upload sends the bare list.
    EXPECT_EQ(ZanGmPlayerProgress::ToUploadBody(R"({"ProgressList":[{"stepName":"L001"}]})"),
              R"([{"stepName":"L001"}])");
}

TEST_F(ProgressTest, TheFirstLevelStepOfANewInstallClosesGameStart) {
    auto& progress = MakeProgress();
    Handshake();
    RunFor(3.0);
    // Without an argument the step is named after the current level, which is 1 here and gives
    // "L001".
    progress.StartProgress();
    EXPECT_TRUE(progress.NonFinalizedProgress().ContainsKey("L001"));
    EXPECT_FALSE(progress.NonFinalizedProgress().ContainsKey("GameStart"));
    // This mark keeps "GameStart" from being opened again on a later start.
    EXPECT_EQ(engine::Prefs::GetInt("gmProgressGameStart", 0), 1);
    RunFrames(2);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    // The duration is the 3 s that ran before the first level step closed it.
    EXPECT_EQ(uploads[0], engine::Json::array({Step("GameStart", 1, 3, 1)}));
    const auto call = Calls("/updatePlayerProgress").at(0);
    EXPECT_EQ(*call.Field("playerId"), "42");
    EXPECT_EQ(call.TimeoutSeconds, 30);
    EXPECT_FALSE(call.ChunkedTransfer);
    EXPECT_FALSE(call.UseHttpContinue);
    EXPECT_EQ(engine::Prefs::GetInt("gmProgressLevel", 1), 1);  // GameStart holds no capital L
}

TEST_F(ProgressTest, StoppingRaisesTheLevelForSuccessAndPassedFailure) {
    auto& progress = MakeProgress();
    Handshake();
    progress.StartProgress();
    progress.StopProgress(2);  // failed but passed: stored as failed, level still rises
    EXPECT_EQ(ZanGmPlayerProgress::CurrentLevel(), 2);
    progress.StartProgress();
    // A plain failure leaves the level at 2, so the same level can be tried again.
    progress.StopProgress(0);
    EXPECT_EQ(ZanGmPlayerProgress::CurrentLevel(), 2);
    progress.StartProgress("bonus");
    progress.StopProgress("bonus", 1);
    EXPECT_EQ(ZanGmPlayerProgress::CurrentLevel(), 2);
    // Success raises the level when the step's name holds a capital L: "bonus" left it at 2,
    // "Lucky" takes it to 3.
    progress.StartProgress("Lucky");
    progress.StopProgress("Lucky", 1);
    EXPECT_EQ(ZanGmPlayerProgress::CurrentLevel(), 3);

    progress.StartProgress();
    // A lone number is the result, not the level. Results 0, 1 and 2 are accepted above; 3 is
    // refused and the step stays open.
    progress.StopProgress(3);
    EXPECT_TRUE(progress.NonFinalizedProgress().ContainsKey("L003"));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Stop progress could not be initiated."), 1u);
    progress.StartProgress("");
    progress.StartProgress(0);
    progress.StopProgress(0, 1);
    EXPECT_EQ(
        engine::Log::Count(engine::LogType::Error, "Progress can not be started, name is empty or null"), 1u);
    // One line comes from starting level 0 and one from stopping it.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Level can NOT be lower than 1!"), 2u);
}

TEST_F(ProgressTest, StepsFinishedDuringAnUploadMergeByNameAndResult) {
    Hold("/updatePlayerProgress");
    auto& progress = MakeProgress();
    Handshake();
    progress.StartProgress(3);  // closes GameStart: its upload starts and hangs
    RunFrames(2);
    ASSERT_EQ(Http().PendingCount(), 1u);
    for (int status : {0, 0, 1}) {
        progress.StartProgress(3);
        RunFor(4.0);
        progress.StopProgress(3, status);
    }
    // While the upload hangs, the three results are kept apart and unmerged, so the steps being
    // sent do not change.
    ASSERT_EQ(progress.WaitingToBeSentProgress().size(), 3u);

    Http().CompletePending(HttpResponse::Answer(200, ServerAnswer(0)));
    RunFrames(1);
    // The accepted "GameStart" is gone and three results have become two: both failures share name
    // and status, the success has its own entry.
    EXPECT_EQ(progress.FinalizedProgress().Count(), 2u);
    Answer("/updatePlayerProgress", HttpResponse::Answer(200, ServerAnswer(0)));
    RunFor(0.1);  // one fixed-step length later the rest follows
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    // Two failures of 4 s each give count 2 and duration 8; the single success gives 1 and 4.
    EXPECT_EQ(uploads[1], engine::Json::array({Step("L003", 2, 8, 0), Step("L003", 1, 4, 1)}));
    RunFrames(2);
    EXPECT_EQ(progress.FinalizedProgress().Count(), 0u);
    // With nothing left to send, the stored key is removed and not kept as an empty list.
    EXPECT_FALSE(engine::Prefs::HasKey("gmPlayerProgress"));
}

TEST_F(ProgressTest, OnlyAnAcceptedAnswerDeletesTheSteps) {
    struct Case {
        HttpResponse answer;
        // Whether the steps outlive the answer. A 200 alone is not enough: -1, a bare list and an
        // object without the usual content keep them, while 3 still deletes them.
        bool kept;
    };
    const Case cases[] = {
        {HttpResponse::Answer(200, ServerAnswer(-1)), true},
        {HttpResponse::Answer(200, ServerAnswer(3)), false},
        {HttpResponse::Answer(200, "[]"), true},
        {HttpResponse::Answer(200, R"({"ok":true})"), true},
        {HttpResponse::Answer(500, ServerAnswer(0)), true},
        {HttpResponse::TimedOut(), true},
    };
    // One tracker serves all the cases, so each must end with no finalized steps or the next would
    // start with leftovers.
    auto& progress = MakeProgress();
    Handshake();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer.ResponseCode) + " " + c.answer.Text);
        Answer("/updatePlayerProgress", c.answer);
        Http().ClearCalls();
        progress.StartProgress("step");
        progress.StopProgress("step", 1);
        RunFrames(3);
        EXPECT_EQ(Calls("/updatePlayerProgress").size(), 1u);
        EXPECT_EQ(progress.FinalizedProgress().Count() > 0, c.kept);
        EXPECT_EQ(engine::Prefs::HasKey("gmPlayerProgress"), c.kept);
        EXPECT_EQ(CoroutineController::IsCoroutineRunning("gmRetrySendProgress"), c.kept);

        Answer("/updatePlayerProgress", HttpResponse::Answer(200, ServerAnswer(0)));
        // The retry comes after 10 s; the extra 0.2 s leaves room for its upload to finish.
        RunFor(10.2);  // the retry settles what was kept
        EXPECT_EQ(progress.FinalizedProgress().Count(), 0u);
    }
}

TEST_F(ProgressTest, PersistentStepsAddTheTimeBeforeAndAfterAPause) {
    auto& progress = MakeProgress(true);
    Handshake();
    progress.StartProgress();
    RunFor(20.0);
    Pause(true);
    // Pausing a persistent tracker writes the open steps as two parallel lists, names in one and
    // steps in the other.
    const auto stored = engine::Json::parse(engine::Prefs::GetString("gmNonFinalizedPlayerProgress"));
    EXPECT_EQ(stored["m_keys"], engine::Json::array({"L001"}));
    EXPECT_EQ(stored["m_values"][0]["stepDuration"], 20);
    RunFor(30.0);  // paused: not counted
    Pause(false);
    RunFor(10.0);
    progress.StopProgress(1);
    RunFrames(3);
    // 20 s before the pause and 10 s after make 30. The last upload is read because an earlier one
    // carried "GameStart".
    EXPECT_EQ(Uploads().back(), engine::Json::array({Step("L001", 1, 30, 1)}));
}

TEST_F(ProgressTest, FocusLossPausesStepsInEitherMode) {
    auto& progress = MakeProgress(false);
    Handshake();
    progress.StartProgress();
    RunFor(20.0);
    Focus(false);
    RunFor(15.0);
    Focus(true);
    RunFor(10.0);
    progress.StopProgress(1);
    RunFrames(3);
    // The 15 s without focus are left out: 20 + 10 = 30.
    EXPECT_EQ(Uploads().back(), engine::Json::array({Step("L001", 1, 30, 1)}));
    // Without persistence the pause is kept in memory and no open step is written.
    EXPECT_FALSE(engine::Prefs::HasKey("gmNonFinalizedPlayerProgress"));
}

TEST_F(ProgressTest, StartingAnOpenStepAgainResumesItOnlyWhenPersistent) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent);
        auto& progress = MakeProgress(persistent);
        progress.StartProgress("step");
        progress.PauseProgress("step");
        progress.StartProgress("step");
        std::shared_ptr<ZantraGM::PlayerProgress> step;
        ASSERT_TRUE(progress.NonFinalizedProgress().TryGetValue("step", step));
        // The second start continues the paused step if it is persistent; otherwise the step stays
        // paused.
        EXPECT_EQ(step->IsRunning(), persistent);
        EXPECT_EQ(progress.NonFinalizedProgress().Count(), 1u);  // the first start closed GameStart
    }
}

TEST_F(ProgressTest, StepsFinishedBeforeTheHandshakeAreStoredAndSentAfterIt) {
    auto& progress = MakeProgress();
    progress.StartProgress();  // closes GameStart before any handshake
    RunFrames(2);
    // The finished step is stored at once but held back, since there is no handshake yet.
    EXPECT_TRUE(Calls("/updatePlayerProgress").empty());
    EXPECT_TRUE(engine::Prefs::HasKey("gmPlayerProgress"));

    Restart();  // it survives a restart, and the new process sends it once the handshake is there
    ZanGm::GameSettings().trackProgress = true;
    Answer("/updatePlayerProgress", HttpResponse::Answer(200, ServerAnswer(0)));
    auto& again = MakeProgress();
    EXPECT_EQ(again.FinalizedProgress().Count(), 1u);
    EXPECT_FALSE(again.NonFinalizedProgress().ContainsKey("GameStart"));  // closed for good
    // Loading stored steps does not send them either; these frames show that the new process also
    // waits for the handshake.
    RunFrames(2);
    EXPECT_TRUE(Calls("/updatePlayerProgress").empty());
    Handshake();
    RunFrames(3);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0][0]["stepName"], "GameStart");
    EXPECT_FALSE(engine::Prefs::HasKey("gmPlayerProgress"));
}

TEST_F(ProgressTest, PersistentOpenStepsComeBackAfterARestart) {
    auto& progress = MakeProgress(true);
    Handshake();
    progress.StartProgress(4);
    RunFor(12.0);
    // The pause stores the step with its 12 s; without it the restart would lose them.
    Pause(true);
    Restart();
    ZanGm::GameSettings().trackProgress = true;
    Answer("/updatePlayerProgress", HttpResponse::Answer(200, ServerAnswer(0)));
    auto& again = MakeProgress(true);
    Handshake();
    ASSERT_TRUE(again.NonFinalizedProgress().ContainsKey("L004"));
    again.StartProgress(4);  // resumes the stored step
    RunFor(5.0);
    again.StopProgress(4, 1);
    RunFrames(3);
    // 12 s before the restart and 5 s after it give 17, with count 1 because it is one continued
    // step.
    EXPECT_EQ(Uploads().back(), engine::Json::array({Step("L004", 1, 17, 1)}));
}

TEST_F(ProgressTest, SwitchedOffTrackingDiscardsEveryStep) {
    // Switched off before the tracker is made, undoing what SetUp had set.
    ZanGm::GameSettings().trackProgress = false;
    auto& progress = MakeProgress();
    Handshake();
    progress.StartProgress();
    RunFrames(3);
    EXPECT_TRUE(Calls("/updatePlayerProgress").empty());
    // Neither the started level step nor "GameStart" is held.
    EXPECT_EQ(progress.NonFinalizedProgress().Count(), 0u);
    EXPECT_EQ(progress.FinalizedProgress().Count(), 0u);
    EXPECT_FALSE(engine::Prefs::HasKey("gmPlayerProgress"));
}

}  // namespace
}  // namespace reportingtest
