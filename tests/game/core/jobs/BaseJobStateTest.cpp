/*
 * Checks how a job's state record moves between a live job, its held record and Prefs. TestFarmJob
 * loads or creates its record while it is constructed, and later saves copy the live fields into
 * that record through SetCurrentData before it is written. The job counts those copies, so the
 * tests can tell a save from a plain load. The controller is a scene component that the fixture
 * adds first, so it exists before a job is built. Most expectations compare the stored JSON text
 * exactly, field order included.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/jobs/BaseJobState.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace game;

// Stored as its number: Ready appears as 2 in the JSON, so renumbering the values would change
// what stored entries mean.
enum class TestFarmStatus { Idle = 0, Growing = 1, Ready = 2 };

// A record shaped like the farms' own: arrays, an enumeration, a number.
class TestFarmStateData : public JobStateRecord<TestFarmStateData> {
  public:
    using JobStateRecord::JobStateRecord;
    std::vector<int> SownPoints;
    TestFarmStatus Status = TestFarmStatus::Idle;
    float TroughFill = 0.0f;

    // The base fields are joined in first, which is why Id leads the stored text. The exact string
    // comparisons below depend on this order.
    static auto JsonFields() {
        return std::tuple_cat(JobStateData::JsonFields(),
                              std::make_tuple(engine::Field("SownPoints", &TestFarmStateData::SownPoints),
                                              engine::Field("Status", &TestFarmStateData::Status),
                                              engine::Field("TroughFill", &TestFarmStateData::TroughFill)));
    }
};

// A holder as the farms build theirs: the job first, then Initialize from the constructor.
class TestFarmJob : public BaseJobState<TestFarmStateData> {
  public:
    // _plot must be set before Initialize runs, because Id() builds the storage key from it. The
    // live fields have their initial values by then too, so a first save can already copy them.
    explicit TestFarmJob(int plot) : _plot(plot) { Initialize(); }

    std::string Id() const override { return "FarmBehaviour_" + std::to_string(_plot); }

    // The live job.
    std::vector<int> sown;
    TestFarmStatus status = TestFarmStatus::Idle;
    float fill = 0.0f;
    int refreshes = 0;

  protected:
    // The 0.5 differs on purpose from the live fill of 0.0. A new job's stored text shows 0.0,
    // which proves that the default is refreshed from the job before it is written.
    std::shared_ptr<TestFarmStateData> CreateDefaultStateData() override {
        auto data = std::make_shared<TestFarmStateData>(Id());
        data->TroughFill = 0.5f;
        return data;
    }
    // Overwrites all three farm fields and leaves Id alone.
    void SetCurrentData(TestFarmStateData& data) override {
        ++refreshes;
        data.SownPoints = sown;
        data.Status = status;
        data.TroughFill = fill;
    }

  private:
    int _plot;
};

class BaseJobStateTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject::Create("Persistency").AddComponent<GameStatePersistencyController>();
    }
};

TEST_F(BaseJobStateTest, AJobNeverSavedGetsItsDefaultWrittenAtOnce) {
    TestFarmJob job(4950);
    EXPECT_EQ(job.refreshes, 1);
    EXPECT_EQ(engine::Prefs::GetString("FarmBehaviour_4950"),
              R"({"Id":"FarmBehaviour_4950","SownPoints":[],"Status":0,"TroughFill":0.0})");
    // The held record is the refreshed default.
    ASSERT_TRUE(job.StateData());
    EXPECT_EQ(job.StateData()->Id, "FarmBehaviour_4950");
    EXPECT_EQ(job.ExtractStateData(), job.StateData());
}

TEST_F(BaseJobStateTest, AStoredRecordLoadsAsWrittenAndIsRefreshedAtTheNextSave) {
    // The entry has to be in place before the job is built, since loading happens inside the
    // constructor.
    engine::Prefs::SetString(
        "FarmBehaviour_5050",
        R"({"Id":"FarmBehaviour_5050","SownPoints":[1,3],"Status":2,"TroughFill":0.25})");
    TestFarmJob job(5050);
    EXPECT_EQ(job.refreshes, 0);  // nothing is written on load
    EXPECT_EQ(job.StateData()->SownPoints, (std::vector<int>{1, 3}));
    EXPECT_EQ(job.StateData()->Status, TestFarmStatus::Ready);
    EXPECT_FLOAT_EQ(job.StateData()->TroughFill, 0.25f);

    // All three live fields now differ from the loaded record, so the text stored after the pause
    // can only come from the refresh.
    job.sown = {2};
    job.status = TestFarmStatus::Growing;
    job.fill = 1.0f;
    engine::Engine::SetApplicationPaused(true);
    EXPECT_EQ(engine::Prefs::GetString("FarmBehaviour_5050"),
              R"({"Id":"FarmBehaviour_5050","SownPoints":[2],"Status":1,"TroughFill":1.0})");
}

// The cases run in order on the same two jobs, so each starts from the pause and focus state left
// by the one before.
TEST_F(BaseJobStateTest, SavingHappensOnPauseAndFocusLossOnly) {
    struct Case {
        const char* what;
        void (*act)();
        int saves;
    };
    const std::vector<Case> cases = {
        {"pause", [] { engine::Engine::SetApplicationPaused(true); }, 1},
        {"resume", [] { engine::Engine::SetApplicationPaused(false); }, 0},
        {"focus loss", [] { engine::Engine::SetApplicationFocused(false); }, 1},
        {"focus regained", [] { engine::Engine::SetApplicationFocused(true); }, 0},
        {"pause then focus loss",
         [] {
             engine::Engine::SetApplicationPaused(true);
             engine::Engine::SetApplicationFocused(false);
         },
         2},
        {"quit", [] { engine::Engine::Quit(); }, 0},
    };
    TestFarmJob first(1);
    TestFarmJob second(2);
    for (const Case& c : cases) {
        const int before = first.refreshes;
        const int beforeSecond = second.refreshes;
        // A new fill per case shows whether this action wrote. After the pause 1.0 is stored; the
        // resume case looks for 2, does not find it, and so confirms that nothing was saved.
        first.fill += 1.0f;
        c.act();
        EXPECT_EQ(first.refreshes - before, c.saves) << c.what;
        EXPECT_EQ(second.refreshes - beforeSecond, c.saves) << c.what;
        const bool written =
            engine::Prefs::GetString("FarmBehaviour_1")
                .find("\"TroughFill\":" + std::to_string(static_cast<int>(first.fill))) != std::string::npos;
        EXPECT_EQ(written, c.saves > 0) << c.what;
    }
}

TEST_F(BaseJobStateTest, AnUnreadableEntryIsLoggedAndReplacedByTheDefault) {
    // Three kinds of bad entry: text that is no JSON, a string where a list belongs, and an array
    // where an object belongs. The log is cleared each round so that one warning is counted per
    // text.
    for (const char* text : {"not json", R"({"Id":"FarmBehaviour_7","SownPoints":"x"})", "[1,2]"}) {
        engine::Log::ClearEntries();
        engine::Prefs::SetString("FarmBehaviour_7", text);
        TestFarmJob job(7);
        ASSERT_TRUE(job.StateData()) << text;
        EXPECT_EQ(engine::Prefs::GetString("FarmBehaviour_7"),
                  R"({"Id":"FarmBehaviour_7","SownPoints":[],"Status":0,"TroughFill":0.0})")
            << text;
        EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "FarmBehaviour_7"), 1u) << text;
    }
}

TEST_F(BaseJobStateTest, AHolderThatIsGoneIsNoLongerAskedToSave) {
    auto gone = std::make_unique<TestFarmJob>(11);
    TestFarmJob kept(12);
    gone.reset();
    engine::Engine::SetApplicationPaused(true);  // would reach freed memory if the holder were still listed
    // One refresh from construction without a stored entry, one from the pause.
    EXPECT_EQ(kept.refreshes, 2);

    // A holder that goes during a raise (a save that ends another job) is not reached by that raise either.
    struct Ender : TestFarmJob {
        std::unique_ptr<TestFarmJob>* victim;
        // The base constructor runs Initialize while the object is still a TestFarmJob, so the
        // override below is not called before victim is set.
        explicit Ender(std::unique_ptr<TestFarmJob>* v) : TestFarmJob(14), victim(v) {}
        void SetCurrentData(TestFarmStateData& data) override {
            TestFarmJob::SetCurrentData(data);
            victim->reset();
        }
    };
    // Declared before the ender, so it outlives the pointer the ender keeps to it.
    std::unique_ptr<TestFarmJob> victim;
    Ender ender(&victim);
    victim = std::make_unique<TestFarmJob>(13);  // listed after the ender
    engine::Engine::SetApplicationFocused(false);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(kept.refreshes, 3);
}

TEST_F(BaseJobStateTest, ControllerWritesAnyRecordUnderTheGivenId) {
    auto* controller = GameStatePersistencyController::Instance();
    ASSERT_NE(controller, nullptr);
    TestFarmStateData data("ignored");
    data.SownPoints = {4};
    // The key comes from the argument and the Id in the text from the record: the entry "other"
    // holds "ignored".
    controller->SaveStateData("other", data);
    EXPECT_EQ(engine::Prefs::GetString("other"),
              R"({"Id":"ignored","SownPoints":[4],"Status":0,"TroughFill":0.0})");
    // A record handed over as its base still writes its own fields.
    JobStateData& base = data;
    controller->SaveStateData("base", base);
    EXPECT_EQ(engine::Prefs::GetString("base"), engine::Prefs::GetString("other"));
    EXPECT_EQ(controller->LoadStateData<TestFarmStateData>("absent"), nullptr);
}

}  // namespace
