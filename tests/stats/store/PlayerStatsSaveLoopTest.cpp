#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "backend/client/ZanGm.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "engine/core/Time.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/stats/store/StoreFixture.h"

namespace storetest {
namespace {

using engine::Prefs;
using ZantraCoroutine::CoroutineController;
using ZantraGM::ZanGm;
using ZantraGM::ZanGmSessionReporting;

constexpr const char* kLoopKey = "PlayerStatsSaveLoop";
constexpr double kStep = 0.25;  // exact in binary, so that the 15 s fall on a frame

class PlayerStatsSaveLoopTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        handler_ = engine::Delegate<>::Wrap([this] { ++saves; });
        PlayerStats::DirtyStatsSaved().Subscribe(handler_);
    }

    static std::shared_ptr<StatDictionary> Table() {
        return std::make_shared<StatDictionary>(StatDictionary{
            {"Synced", std::make_shared<IntStat>(0, 100, 1)},
            {"Local", std::make_shared<IntStat>(0, 100, 2, false)},
            {"LocalText", std::make_shared<StringStat>("t", false)},
            {"List", std::make_shared<ListStat<std::int32_t>>("")},
        });
    }

    int saves = 0;

  private:
    engine::Delegate<> handler_;
};

class PlayerStatsSaveLoopTimeScaleTest : public PlayerStatsSaveLoopTest,
                                         public ::testing::WithParamInterface<float> {};

TEST_P(PlayerStatsSaveLoopTimeScaleTest, FirstSaveOneFrameAfterTheLoadThenEveryFifteenRealSeconds) {
    engine::Time::SetTimeScale(GetParam());
    Init(Table());
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));

    RunFrames(1, kStep);  // t = 0.25: the first pass
    EXPECT_EQ(saves, 1);
    PlayerStats::Set<std::int32_t>("Synced", 9);

    RunFor(14.75, kStep);  // t = 15.0
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Prefs::GetInt("Synced"), 1);
    RunFrames(1, kStep);  // t = 15.25: 15 s after the first pass
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(Prefs::GetInt("Synced"), 9);

    RunFor(15.0, kStep);
    EXPECT_EQ(saves, 3);
}

INSTANTIATE_TEST_SUITE_P(TimeScale, PlayerStatsSaveLoopTimeScaleTest, ::testing::Values(1.0f, 0.0f));

// A child process runs the save loop on the file and tells the parent after its second pass; the parent
// kills it with no chance to quit, as the phone's system may, and finds both passes on file. Before, only
// quitting committed the file and the kill lost the whole session.
TEST_F(PlayerStatsSaveLoopTest, AProcessKilledAfterASaveLoopPassKeepsWhatThePassSavedOnFile) {
    engine::Prefs::UseMemory();  // no connection to the file is carried across the fork
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        engine::Prefs::UseFile(Path());
        Init(Table());
        RunFrames(1, kStep);  // the first pass writes the defaults of the entries that were missing
        PlayerStats::Set<std::int32_t>("Synced", 42);
        PlayerStats::Set<std::string>("LocalText", "kept");
        RunFor(15.0, kStep);  // the next pass
        const int passes = saves;
        if (::write(fds[1], &passes, sizeof passes) != static_cast<ssize_t>(sizeof passes)) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    int passes = 0;
    const bool told = ::read(fds[0], &passes, sizeof passes) == static_cast<ssize_t>(sizeof passes);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(told);
    ASSERT_EQ(passes, 2);
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::PrefsStore onFile(Path());
    ASSERT_TRUE(onFile.IsPersistent());
    EXPECT_EQ(onFile.GetInt("Synced", -1), 42);
    EXPECT_EQ(onFile.GetString("LocalText"), "kept");
    EXPECT_EQ(onFile.GetInt("Local", -1), 2);
    EXPECT_TRUE(onFile.HasKey("List"));
}

TEST_F(PlayerStatsSaveLoopTest, ASecondInitializeKeepsTheOneRunningLoop) {
    Init(Table());
    RunFrames(1, kStep);
    RunFor(5.0, kStep);
    ASSERT_EQ(saves, 1);

    auto second = Table();
    Init(second);
    RunFrames(2, kStep);
    EXPECT_EQ(saves, 1);  // a second loop would have saved one frame after its start
    EXPECT_EQ(CoroutineController::Coroutines().size(), 1u);
    EXPECT_EQ(engine::Routines::RunningCount(), 1u);

    RunFor(9.75, kStep);  // t = 15.25
    EXPECT_EQ(saves, 2);
    // The running loop saves the table of the latest Initialize.
    PlayerStats::Set<std::int32_t>("Synced", 40);
    RunFor(15.0, kStep);
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(Prefs::GetInt("Synced"), 40);
    EXPECT_FALSE(second->At("Synced")->IsDirty());
}

TEST_F(PlayerStatsSaveLoopTest, TheOverrideEndsTheLoopWithoutAWriteAndDeletesExactlyTheUnsyncedEntries) {
    Init(Table());
    RunFrames(1, kStep);
    ASSERT_EQ(saves, 1);
    for (const char* key : {"Synced", "Local", "LocalText", "List"}) ASSERT_TRUE(Prefs::HasKey(key)) << key;

    ZanGmSessionReporting::PlayerDataIsDirty().Raise();

    EXPECT_TRUE(Prefs::HasKey("Synced"));
    EXPECT_TRUE(Prefs::HasKey("List"));
    EXPECT_FALSE(Prefs::HasKey("Local"));
    EXPECT_FALSE(Prefs::HasKey("LocalText"));
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Local"), 2);  // values stay
    EXPECT_EQ(PlayerStats::Get<std::string>("LocalText"), "t");

    PlayerStats::Set<std::int32_t>("Synced", 7);
    RunFor(20.0, kStep);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Prefs::GetInt("Synced"), 1);
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(kLoopKey));
    EXPECT_EQ(engine::Routines::RunningCount(), 0u);

    // A direct save still writes.
    PlayerStats::SaveDirtyStats();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(Prefs::GetInt("Synced"), 7);

    // Only a new Initialize clears the override, and its loop starts afresh.
    Init(Table());
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));
    RunFrames(1, kStep);
    EXPECT_EQ(saves, 3);
}

TEST_F(PlayerStatsSaveLoopTest, RepeatedInitializeSubscribesToThePlayerDataSignalOnce) {
    for (int i = 0; i < 3; ++i) Init(Table());
    EXPECT_EQ(ZanGmSessionReporting::PlayerDataIsDirty().Count(), 1u);
}

TEST_F(PlayerStatsSaveLoopTest, WithRemotePlayerDataOnTheLoadWaitsForTheBackendsHandshake) {
    ZanGm::GameSettings().remotePlayerDataEnabled = true;
    PlayerStats::Initialize(Table(), {}, false);
    EXPECT_FALSE(Prefs::HasKey("Synced"));
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(kLoopKey));
    EXPECT_EQ(ZanGmSessionReporting::PlayerDataIsDirty().Count(), 1u);

    ZanGm::SetPlayerId(12);
    ZanGm::Initialized().Raise(ZanGm::Parameters::object(), ZanGm::GameSettings());
    EXPECT_TRUE(Prefs::HasKey("Synced"));
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));

    // forceLocal loads at once whatever the settings; so does remote player data off.
    Init(Table());
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Synced"), 1);
    ZanGm::GameSettings().remotePlayerDataEnabled = false;
    Prefs::DeleteAll();
    PlayerStats::Initialize(Table(), {}, false);
    EXPECT_TRUE(Prefs::HasKey("Synced"));
}

}  // namespace
}  // namespace storetest
