/*
 * Checks the connection controller, which polls reachability and raises StatusChanged when the
 * online flag flips, and its ping with a time-out. Reachability and ping are scripted; a test sets
 * the network, then runs frames, since a change is noticed only when the next poll step reads it.
 * Initialize makes the first reading itself and starts the poll as a named coroutine. The ping
 * runs as a second named coroutine next to a watchdog, and whichever ends first delivers the
 * result.
 */
#include "foundation/device/InternetConnectionController.h"

#include <optional>

#include "foundation/scheduling/CoroutineController.h"
#include "platform/network/Ping.h"
#include "tests/support/EngineFixture.h"

namespace {
using platform::NetworkReachability;
using ZantraCoroutine::CoroutineController;
using ZantraUtils::InternetConnectionController;

// Gives each test a recorder for StatusChanged. Tests subscribe it by hand, because doing so
// before or after Initialize decides whether the first raise is seen.
class InternetConnectionControllerTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handler captures this, so it must not be raised once the fixture is gone.
        statusHandler = engine::Delegate<bool>::Wrap([this](bool v) { events.push_back(v); });
    }

    // Changes only what the next reading returns; no event comes until the controller reads again.
    void Network(NetworkReachability kind) { platform::DefaultReachability::Instance().Script(kind); }
    void ListenToStatus() { InternetConnectionController::StatusChanged() += statusHandler; }

    std::vector<bool> events;
    engine::Delegate<bool> statusHandler;
};

TEST_F(InternetConnectionControllerTest, OnlineAtStartRaisesInsideTheFirstInitialize) {
    Network(NetworkReachability::LocalNetwork);
    ListenToStatus();
    // The network is already up, but before Initialize nothing has read it, so the flag is still
    // false.
    EXPECT_FALSE(InternetConnectionController::HasConnection());
    InternetConnectionController::Initialize();
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_TRUE(InternetConnectionController::HasConnection());
    EXPECT_EQ(InternetConnectionController::InternetReachability(), NetworkReachability::LocalNetwork);

    int ran = 0;
    // With a connection present the action runs inside the call, without waiting for a raise.
    InternetConnectionController::DoAfterConnectionAvailable([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    const auto reads = platform::DefaultReachability::Instance().ReadCount();
    // A second Initialize must not read or start anything again; the unchanged read count shows
    // it.
    InternetConnectionController::Initialize();
    EXPECT_EQ(platform::DefaultReachability::Instance().ReadCount(), reads);
    EXPECT_TRUE(
        CoroutineController::IsCoroutineRunning("InternetConnectionControllerCheckConnectionRoutine"));
}

TEST_F(InternetConnectionControllerTest, OfflineAtStartWaitsForAPollStepEverySecondOfRealTime) {
    Network(NetworkReachability::None);
    ListenToStatus();
    InternetConnectionController::Initialize();
    EXPECT_TRUE(events.empty());
    auto& reachability = platform::DefaultReachability::Instance();
    EXPECT_EQ(reachability.ReadCount(), 1u);

    RunFrames(1, 0.1);  // the poll's first step: the frame after Initialize
    EXPECT_EQ(reachability.ReadCount(), 2u);
    Network(NetworkReachability::MobileData);
    // The poll last read in the frame before. Nine frames of 0.1 s leave it at 0.9 s, so the new
    // network goes unnoticed until the tenth completes the second and makes read number 3.
    RunFor(0.9, 0.1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(InternetConnectionController::HasConnection());
    RunFrames(1, 0.1);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(reachability.ReadCount(), 3u);
}

TEST_F(InternetConnectionControllerTest, SwitchingNetworksRaisesOnlyWhenTheFlagChanges) {
    Network(NetworkReachability::MobileData);
    InternetConnectionController::Initialize();
    // Subscribed after Initialize, so the raise for being online at the start is not recorded.
    ListenToStatus();
    Network(NetworkReachability::LocalNetwork);
    RunFor(1.5, 0.1);
    // Both kinds of network count as online. The stored kind follows the switch, but the flag
    // stays true and nothing is raised.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(InternetConnectionController::InternetReachability(), NetworkReachability::LocalNetwork);

    int ran = 0;
    Network(NetworkReachability::None);
    RunFor(1.0, 0.1);
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_FALSE(InternetConnectionController::HasConnection());
    InternetConnectionController::DoAfterConnectionAvailable([&] { ++ran; });
    RunFor(2.0, 0.1);
    EXPECT_EQ(ran, 0);  // a raise with false does not run pending actions
}

TEST_F(InternetConnectionControllerTest, QueuedActionsRunOnceInQueueOrderWithinOneRaise) {
    Network(NetworkReachability::None);
    InternetConnectionController::Initialize();
    std::vector<std::string> order;
    InternetConnectionController::DoAfterConnectionAvailable([&] { order.push_back("first"); });
    auto listener = engine::Delegate<bool>::Wrap(
        [&](bool v) { order.push_back(v ? "listener:true" : "listener:false"); });
    InternetConnectionController::StatusChanged() += listener;
    InternetConnectionController::DoAfterConnectionAvailable([&] { order.push_back("second"); });

    Network(NetworkReachability::LocalNetwork);
    RunFor(1.1, 0.1);
    // Pending actions and listeners run in one common order of registration, which is why the
    // listener stands between the two actions.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "listener:true", "second"}));
    // Only the listener is left: each action took itself off when it ran. The second round from
    // offline to online below confirms that neither runs again.
    EXPECT_EQ(InternetConnectionController::StatusChanged().Count(), 1u);

    order.clear();
    Network(NetworkReachability::None);
    RunFor(1.0, 0.1);
    Network(NetworkReachability::LocalNetwork);
    RunFor(1.0, 0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"listener:false", "listener:true"}));
}

TEST_F(InternetConnectionControllerTest, PollOutlivesASchedulerResetAndATimeScaleOfZero) {
    Network(NetworkReachability::None);
    InternetConnectionController::Initialize();
    RunFrames(1);
    // The reset makes the controller forget the coroutine's name, yet the poll must go on. A time
    // scale of 0 stops scaled time, so the event can come only if the poll waits in real time.
    CoroutineController::Reset();
    engine::Time::SetTimeScale(0.0f);
    ListenToStatus();
    EXPECT_FALSE(
        CoroutineController::IsCoroutineRunning("InternetConnectionControllerCheckConnectionRoutine"));
    Network(NetworkReachability::LocalNetwork);
    RunFor(1.1, 0.1);
    EXPECT_EQ(events, std::vector<bool>{true});
}

// Builds on the connection fixture and adds a ping address, without which a ping fails at once.
class PingGoogleTest : public InternetConnectionControllerTest {
  protected:
    void SetUp() override {
        InternetConnectionControllerTest::SetUp();
        InternetConnectionController::SetPingAddress("127.0.0.1");
    }
    platform::DefaultPing& Ping() { return platform::DefaultPing::Instance(); }

    // Pings and runs frames until the callback came (or 2 s passed); the result, if any.
    std::optional<bool> PingOnce(int pingTimeOverride = -1) {
        // Stays empty when no callback came, which is different from a ping that reported false.
        // An override of -1 leaves the default time-out in force.
        std::optional<bool> result;
        InternetConnectionController::PingGoogle([&](bool ok) { result = ok; }, pingTimeOverride);
        for (int i = 0; i < 200 && !result; ++i) RunFrames(1, 0.01);
        return result;
    }
};

TEST_F(PingGoogleTest, ATimeEqualToTheTimeOutIsSuccessAndOneMoreIsFailure) {
    struct Case {
        int reply;  // -1: scripted failure
        int pingTimeOverride;
        bool expected;
    };
    // The limit is inclusive: with the default of 100 ms a reply of 100 succeeds and 101 fails. An
    // override of 0 is a real limit, not a request for the default, so 0 passes and 1 fails.
    const std::vector<Case> cases = {
        {0, -1, true},  {100, -1, true}, {101, -1, false}, {-1, -1, false},
        {50, 50, true}, {51, 50, false}, {0, 0, true},     {1, 0, false},
    };
    for (const Case& c : cases) {
        if (c.reply < 0)
            Ping().ScriptFailure();
        else
            Ping().ScriptReply(c.reply);
        EXPECT_EQ(PingOnce(c.pingTimeOverride), c.expected)
            << "reply " << c.reply << " override " << c.pingTimeOverride;
        // Both coroutines must be gone by the time the callback has come, or the next case would
        // find a ping still running and be ignored.
        EXPECT_FALSE(CoroutineController::Coroutines().contains("PingRoutine"));
        EXPECT_FALSE(CoroutineController::Coroutines().contains("PingSkipTimer"));
    }
    // Stops the test here if a call is lacking, before the indexes below reach past the end.
    ASSERT_EQ(Ping().Calls().size(), cases.size());
    EXPECT_EQ(Ping().Calls()[0].Address, "127.0.0.1");
    EXPECT_EQ(Ping().Calls()[0].TimeoutMilliseconds, 100);  // the default time-out
    EXPECT_EQ(Ping().Calls()[4].TimeoutMilliseconds, 50);
}

TEST_F(PingGoogleTest, NoReplyEndsWithTheWatchdogAfterTheTimeOut) {
    Ping().ScriptNoReply();
    std::optional<bool> result;
    InternetConnectionController::PingGoogle([&](bool ok) { result = ok; }, 200);
    RunFrames(1, 0.01);  // the routine's first step starts the ping and the watchdog
    EXPECT_TRUE(CoroutineController::Coroutines().contains("PingSkipTimer"));
    // Together with the first frame this makes 0.2 s, but the watchdog started only in that frame
    // and has run for 0.19 s. The next 0.05 s carries it over the limit.
    RunFor(0.19, 0.01);
    EXPECT_FALSE(result.has_value());
    RunFor(0.05, 0.01);
    EXPECT_EQ(result, false);
    EXPECT_FALSE(CoroutineController::Coroutines().contains("PingSkipTimer"));
    // The watchdog leaves at once, while the ping routine needs one more frame to notice and end.
    RunFrames(1);
    EXPECT_FALSE(CoroutineController::Coroutines().contains("PingRoutine"));

    // A reply after the watchdog changes nothing.
    Ping().CompletePending(10);
    RunFrames(3);
    EXPECT_EQ(result, false);
}

TEST_F(PingGoogleTest, OnePingAtATimeEvenFromInsideItsCallback) {
    Ping().ScriptReply(5);
    std::vector<std::string> calls;
    InternetConnectionController::PingGoogle([&](bool ok) {
        calls.push_back(ok ? "first:true" : "first:false");
        // The first ping still counts as running during its own callback, so this request is
        // dropped and its callback never called, just like the "second" one below.
        InternetConnectionController::PingGoogle([&](bool) { calls.push_back("from callback"); });
    });
    InternetConnectionController::PingGoogle([&](bool) { calls.push_back("second"); });
    RunFrames(20, 0.01);
    EXPECT_EQ(calls, std::vector<std::string>{"first:true"});
    EXPECT_EQ(Ping().Calls().size(), 1u);

    // Once the first has ended, a new one runs.
    EXPECT_EQ(PingOnce(), true);
    EXPECT_EQ(Ping().Calls().size(), 2u);
}

TEST_F(PingGoogleTest, WithoutAConfiguredAddressThePingFailsAtOnce) {
    InternetConnectionController::SetPingAddress("");
    Ping().ScriptReply(1);  // the scripted network would answer, but nothing is sent
    std::optional<bool> result;
    InternetConnectionController::PingGoogle([&](bool ok) { result = ok; });
    RunFrames(3, 0.01);
    EXPECT_EQ(result, false);
    // The request does reach the platform ping, which records it, but the callback gets false
    // despite the scripted reply of 1 ms.
    ASSERT_EQ(Ping().Calls().size(), 1u);
    EXPECT_EQ(Ping().Calls()[0].Address, "");
}

}  // namespace
