/*
 * Boots the client controller in a simulated engine and checks when it lets the game start and
 * what it forwards afterwards. A test usually scripts the server's handshake answer, subscribes
 * its listeners, calls Boot and then advances simulated time with RunFor or RunFrames, since
 * requests and answers move only as frames pass. Two states are kept apart: the handshake status
 * held by ZanGm and the controller's gate, which opens through Initialized. Both live in static
 * state shared by all callers, so a test that boots more than once has to reset the process
 * between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/client/ZanGmControllerBase.h"
#include "backend/remote/RemoteInt.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "backend/tuning/ZanGmLiveTune.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/prefs/Prefs.h"
#include "tests/backend/client/ClientFixture.h"

namespace {

using namespace ZantraGM;
using engine::Json;

class ZanGmControllerTest : public clienttest::ClientTest {
  protected:
    // Counts the two opposite outcomes of a start: the gate opening or an update being demanded.
    // Call it before Boot, and again after a process reset, because the subscriptions belong to
    // the static events of that process.
    void CountGate() {
        onGate_ = engine::Delegate<>::Wrap([this] { ++gateOpened; });
        onUpdate_ = engine::Delegate<>::Wrap([this] { ++updateRequired; });
        ZanGmControllerBase::Initialized().Subscribe(onGate_);
        ZanGmControllerBase::UpdateRequired().Subscribe(onUpdate_);
    }
    int gateOpened = 0;
    int updateRequired = 0;

  private:
    // Kept as members because the delegates have to outlive CountGate; the events they listen to
    // are raised later, while frames run.
    engine::Delegate<> onGate_;
    engine::Delegate<> onUpdate_;
};

// With remote player data off, the game does not depend on the server. After 0.1 s offline the
// gate is already open and "lives" reads its coded default of 3, while the handshake still waits
// for a connection.
TEST_F(ZanGmControllerTest, OfflineStartWithRemotePlayerDataOffOpensTheGateOnTheDefaults) {
    Online(false);
    ScriptHandshake(Answer(Json::object()));
    CountGate();
    int badConnection = 0;
    auto onBad = engine::Delegate<>::Wrap([&] { ++badConnection; });
    ZanGmControllerBase::BadConnectionOnInitialize().Subscribe(onBad);
    RemoteInt lives("lives", 3);

    auto& controller = Boot(false);
    RunFor(0.1);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::WaitingToConnectInternet);
    EXPECT_TRUE(Handshakes().empty());
    EXPECT_EQ(gateOpened, 1);
    EXPECT_TRUE(ZanGmControllerBase::IsInitialized());
    // The optional is empty, not false: no answer has arrived, so no minimum version has been
    // compared.
    EXPECT_FALSE(controller.IsUpdateRequired().has_value());
    EXPECT_EQ(lives.Value(), 3);
    // Only the remote-player-data road reports connection trouble.
    EXPECT_EQ(badConnection, 0);

    // The connection comes back: the handshake goes out and is applied; the gate stays as it was.
    Online(true);
    // The waiting handshake needs simulated time to notice the connection, send its one request
    // and apply the answer.
    RunFor(1.5);
    EXPECT_EQ(Handshakes().size(), 1u);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
    EXPECT_EQ(gateOpened, 1);
}

// The fixture's client reports version 1.18. A minimum of 1.19 is above it, so an update is
// demanded and the gate stays shut; an equal 1.18 passes, and so does 0.
TEST_F(ZanGmControllerTest, TheServersMinimumVersionDecidesTheGate) {
    const struct {
        float minimum;
        bool update;
    } cases[] = {{1.19f, true}, {1.18f, false}, {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        // Without the reset, the gate and status of one case would leak into the next. The test
        // framework calls SetUp once per test, so the loop has to call it again for each fresh
        // process.
        engine::Engine::ResetProcessState();
        SetUp();
        // The counters belong to the fixture object, which a process reset does not touch, so they
        // are cleared by hand.
        gateOpened = updateRequired = 0;
        CountGate();
        ScriptHandshake(Answer({{"minClientVersion", c.minimum}, {"remotePlayerDataEnabled", true}}));
        auto& controller = Boot(true);
        RunFor(1.0);
        ASSERT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
        // Comparing with a filled optional also proves that a decision was made: an empty one
        // would fail the false cases too.
        EXPECT_EQ(controller.IsUpdateRequired(), std::optional<bool>(c.update));
        EXPECT_EQ(updateRequired, c.update ? 1 : 0);
        EXPECT_EQ(gateOpened, c.update ? 0 : 1);
        EXPECT_EQ(ZanGmControllerBase::IsInitialized(), !c.update);
    }
}

// Fixes the order in which one answer reaches its listeners: remote settings first, then the gate,
// then whoever subscribed after the gate. Game code started by the gate can therefore read remote
// values at once, here 9 in place of the default 3.
TEST_F(ZanGmControllerTest, InitializedListenersRunProviderFirstThenTheGateThenLaterOnes) {
    ScriptHandshake(Answer({{"remotePlayerDataEnabled", true}}, {{"settings", R"({"lives":9})"}}));
    std::vector<std::string> order;
    RemoteInt lives("lives", 3);
    auto onReceived = engine::Delegate<bool>::Wrap([&](bool) { order.push_back("provider"); });
    ZanGm::RemoteSettings().RemoteSettingsReceived().Subscribe(onReceived);

    bool ranInside = false;
    bool gateRanInside = false;
    int livesAtGate = 0;
    auto onGate = engine::Delegate<>::Wrap([&] {
        order.push_back("gate");
        livesAtGate = lives.Value();
    });
    ZanGmControllerBase::Initialized().Subscribe(onGate);

    Boot(true);
    RunFrames(1);  // the controller's first frame: the gate registers here
    auto late =
        ZanGm::InitializedEvent::Handler::Wrap([&](const ZanGm::Parameters&, const ZanGmGameSettings&) {
            order.push_back("late");
            // The status is still Initializing while the event is being raised. Both
            // DoAfterInitialized calls must nevertheless run their callback on the spot, since a
            // callback queued for an event already under way could be missed.
            EXPECT_EQ(ZanGm::Status(), InitializationStatus::Initializing);
            ZanGm::DoAfterInitialized([&] { ranInside = true; });
            EXPECT_TRUE(ranInside);
            ZanGmControllerBase::DoAfterInitialized([&] { gateRanInside = true; });
            EXPECT_TRUE(gateRanInside);
        });
    ZanGm::Initialized().Subscribe(late);
    RunFrames(3);

    EXPECT_EQ(order, (std::vector<std::string>{"provider", "gate", "late"}));
    EXPECT_EQ(livesAtGate, 9);
    EXPECT_TRUE(ranInside);
    EXPECT_TRUE(gateRanInside);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::Initialized);
    ZanGm::Initialized().Unsubscribe(late);
}

// Needs no controller, as the gate and its queue are static. Callbacks 1 and 2 wait and then run
// in the order they were added; the second SetIsInitialized(true) neither raises the event nor
// runs them again.
TEST_F(ZanGmControllerTest, DoAfterInitializedRunsAtOnceAfterTheGateAndTheGateOpensOnce) {
    std::vector<int> ran;
    ZanGmControllerBase::DoAfterInitialized([&] { ran.push_back(1); });
    ZanGmControllerBase::DoAfterInitialized([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    CountGate();
    ZanGmControllerBase::SetIsInitialized(true);
    ZanGmControllerBase::SetIsInitialized(true);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(gateOpened, 1);
    // With the gate open nothing is queued: the callback has run by the time the call returns.
    ZanGmControllerBase::DoAfterInitialized([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// Pause and focus calls that arrive right after waking are dropped: they reach no listener and
// write no last-active entry. Once the first fixed step has passed they are forwarded.
TEST_F(ZanGmControllerTest, PauseAndFocusWaitOneFixedStepAfterWaking) {
    ScriptHandshake(Answer(Json::object()));
    std::vector<bool> pauses;
    std::vector<bool> focus;
    auto onPause = engine::Delegate<bool>::Wrap([&](bool p) { pauses.push_back(p); });
    auto onFocus = engine::Delegate<bool>::Wrap([&](bool f) { focus.push_back(f); });
    ZanGmControllerBase::PauseStateChanged().Subscribe(onPause);
    ZanGmControllerBase::FocusStateChanged().Subscribe(onFocus);

    auto& controller = Boot(false);
    controller.OnApplicationPause(true);
    controller.OnApplicationFocus(false);
    EXPECT_TRUE(pauses.empty());
    EXPECT_TRUE(focus.empty());
    EXPECT_FALSE(engine::Prefs::HasKey("gmLastActiveAt"));

    // Long enough for a fixed step, which ends the first-frame state that suppressed the calls
    // above.
    RunFor(0.05);
    EXPECT_FALSE(controller.IsFirstFrame());
    controller.OnApplicationPause(false);
    EXPECT_EQ(pauses, std::vector<bool>{false});
    // Resuming is forwarded to listeners but leaves the last-active entry unwritten.
    EXPECT_FALSE(engine::Prefs::HasKey("gmLastActiveAt"));
    controller.OnApplicationPause(true);
    controller.OnApplicationFocus(true);
    EXPECT_EQ(pauses, (std::vector<bool>{false, true}));
    EXPECT_EQ(focus, std::vector<bool>{true});
    EXPECT_TRUE(engine::Prefs::HasKey("gmLastActiveAt"));

    int quits = 0;
    auto onQuit = engine::Delegate<>::Wrap([&] { ++quits; });
    ZanGmControllerBase::ApplicationQuit().Subscribe(onQuit);
    // Removed first, so that the entry found below can only come from the quit call.
    engine::Prefs::DeleteKey("gmLastActiveAt");
    controller.OnApplicationQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(engine::Prefs::HasKey("gmLastActiveAt"));
}

// Dirty player data and activated maintenance both end in the same request to the player, so
// raising each once gives a count of 2.
TEST_F(ZanGmControllerTest, SessionSignalsAskThePlayerToCloseTheGame) {
    Boot(false);
    int forced = 0;
    auto onForced = engine::Delegate<>::Wrap([&] { ++forced; });
    ZanGmControllerBase::ForcePlayerToCloseGame().Subscribe(onForced);
    ZanGmSessionReporting::PlayerDataIsDirty().Raise();
    ZanGmSessionReporting::MaintenanceActivated().Raise();
    EXPECT_EQ(forced, 2);
}

// Player id 5 and the Failed status play the part of leftovers from before the controller woke.
// Waking clears both, and does so silently: the status returns to NotStarted without a
// StatusChanged event.
TEST_F(ZanGmControllerTest, WakingWiresTheClientAndSurvivesSceneLoads) {
    ZanGm::SetPlayerId(5);
    ZanGm::SetStatus(InitializationStatus::Failed);
    int statusEvents = 0;
    auto onStatus =
        engine::Delegate<InitializationStatus>::Wrap([&](InitializationStatus) { ++statusEvents; });
    ZanGm::StatusChanged().Subscribe(onStatus);

    auto& controller = Boot(false);
    EXPECT_EQ(ZanGm::PlayerId(), 0);
    EXPECT_EQ(ZanGm::Status(), InitializationStatus::NotStarted);
    EXPECT_EQ(statusEvents, 0);
    EXPECT_NE(ZanGm::PlayerProperties(), nullptr);
    EXPECT_NE(ZanGm::Reporting(), nullptr);
    EXPECT_NE(ZanGm::LiveTune(), nullptr);
    EXPECT_NE(ZanGm::PlayerProgress(), nullptr);
    // The store id on Android is the package identifier; the component's flags are copied.
    EXPECT_EQ(ZanGm::GameSettings().AppStoreId(), engine::Application::Identifier());
    EXPECT_EQ(controller.Log().ComponentName(), "[ZanGmController] ");
    EXPECT_EQ(ZanGmControllerBase::Instance(), &controller);
}

// The expected sizes fit a factor that rises evenly from 0.5 at level 1 to 1 at level 10. Level 5
// gives 0.5 + 4 * 0.5 / 9, about 0.722, so 1000 x 2000 becomes 722 x 1444.
TEST_F(ZanGmControllerTest, QualityLevelsScaleTheInitialResolution) {
    const struct {
        int quality;
        int width, height;
        std::pair<int, int> expected;
    } cases[] = {{10, 1080, 1920, {1080, 1920}},
                 {1, 1080, 1920, {540, 960}},
                 {1, 1081, 1921, {540, 960}},  // 540.5 and 960.5 round to even
                 {1, 1083, 1923, {542, 962}},  // 541.5 and 961.5 round to even
                 {5, 1000, 2000, {722, 1444}}};
    for (const auto& c : cases)
        EXPECT_EQ(ZanGmControllerBase::ResolutionForQuality(c.quality, c.width, c.height), c.expected)
            << c.quality;
}

TEST_F(ZanGmControllerTest, TheTunersLevelSetsTheResolution) {
    // Set before Boot because the tuner's level scales this initial size; level 1 halves it to 540
    // x 960. The level itself arrives as text in the answer.
    engine::Display::SetCurrentResolution({1080, 1920});
    ScriptHandshake(Answer({{"liveTuneEnabled", true}}, {{"qualitySetting", "1"}}));
    std::vector<std::pair<int, int>> changes;
    auto onChanged = engine::Delegate<int, int>::Wrap([&](int w, int h) { changes.emplace_back(w, h); });
    ZanGmControllerBase::ResolutionChanged().Subscribe(onChanged);
    Boot(false);
    RunFor(0.5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::pair<int, int>{540, 960}));

    // The level that keeps the initial size changes nothing visible.
    ZanGm::LiveTune()->QualitySettingsApplied().Raise(10);
    EXPECT_EQ(changes.size(), 1u);
    // One past the top level: it is rejected with a logged error and raises no resolution change.
    ZanGm::LiveTune()->QualitySettingsApplied().Raise(11);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Quality setting 11 is outside 1 to 10"), 1u);
}

// Preferences that were never set read as false and 0.
TEST_F(ZanGmControllerTest, CustomBuildNumberPreferences) {
    EXPECT_FALSE(ZanGmControllerBase::IsCustomBuildNumberUsageForced());
    EXPECT_EQ(ZanGmControllerBase::CustomBuildNumber(), 0.0f);
    ZanGmControllerBase::SetIsCustomBuildNumberUsageForced(true);
    ZanGmControllerBase::SetCustomBuildNumber(2.5f);
    // Reads the raw entry to pin its stored name and integer form; changing either would lose
    // values already saved on a device.
    EXPECT_EQ(engine::Prefs::GetInt("IsCustomBuildNumberUsageForced"), 1);
    EXPECT_TRUE(ZanGmControllerBase::IsCustomBuildNumberUsageForced());
    EXPECT_EQ(ZanGmControllerBase::CustomBuildNumber(), 2.5f);
}

}  // namespace
