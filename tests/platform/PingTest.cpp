/*
 * Checks which addresses can be pinged, how scripted answers reach a request, and that real pings
 * end in time. A request starts through Ping, stays open until a frame delivers its answer or the
 * test completes it, and then reports a time in milliseconds, or -1 for failure.
 */
#include "platform/network/Ping.h"

#include <chrono>
#include <thread>

#include "tests/support/EngineFixture.h"

namespace {
class PingTest : public testsupport::EngineTest {};

TEST_F(PingTest, OnlyDottedIpv4AddressesArePinged) {
    for (const char* good : {"127.0.0.1", "0.0.0.0", "255.255.255.255"})
        EXPECT_TRUE(platform::IsIPv4Address(good));
    for (const char* bad : {"", "localhost", "127.0.0", "127.0.0.1.1", "256.0.0.1", "::1", " 127.0.0.1",
                            "127.0.0.1 ", "dns.example"})
        EXPECT_FALSE(platform::IsIPv4Address(bad)) << bad;
}

TEST_F(PingTest, AMissingOrInvalidAddressFailsAtOnceWhateverTheScript) {
    auto& ping = platform::DefaultPing::Instance();
    // A scripted success is set on purpose: the address check must win over it, and without
    // waiting for a frame.
    ping.ScriptReply(5);
    for (const char* address : {"", "example.invalid"}) {
        auto request = platform::Ping::Get().Start(address, 100);
        EXPECT_TRUE(request->IsDone()) << address;
        EXPECT_EQ(request->Time(), -1);
    }
    // Refused requests are logged as well, with the address and time-out they were given.
    ASSERT_EQ(ping.Calls().size(), 2u);
    EXPECT_EQ(ping.Calls()[0].Address, "");
    EXPECT_EQ(ping.Calls()[1].TimeoutMilliseconds, 100);
}

TEST_F(PingTest, ScriptedAnswersArriveOnTheMainThreadAtTheNextFrame) {
    auto& ping = platform::DefaultPing::Instance();
    ping.ScriptReply(40);
    auto reply = ping.Start("127.0.0.1", 100);
    // The script is read when a ping starts, so changing it now leaves the first request with its
    // reply of 40 while both are still open.
    ping.ScriptFailure();
    auto failure = ping.Start("127.0.0.1", 100);
    EXPECT_FALSE(reply->IsDone());
    EXPECT_FALSE(failure->IsDone());
    RunFrames(1);
    EXPECT_TRUE(reply->IsDone());
    EXPECT_EQ(reply->Time(), 40);
    EXPECT_TRUE(failure->IsDone());
    EXPECT_EQ(failure->Time(), -1);
}

TEST_F(PingTest, UnansweredPingsWaitUntilCompletedInOrder) {
    auto& ping = platform::DefaultPing::Instance();
    ping.ScriptNoReply();
    auto first = ping.Start("127.0.0.1", 100);
    auto second = ping.Start("127.0.0.1", 100);
    RunFrames(10);
    EXPECT_FALSE(first->IsDone());
    // Answers both waiting requests with 7 and returns how many there were; a second call finds
    // none left and returns 0.
    EXPECT_EQ(ping.CompletePending(7), 2u);
    EXPECT_EQ(first->Time(), 7);
    EXPECT_EQ(second->Time(), 7);
    first->Complete(99);  // only the first completion counts
    EXPECT_EQ(first->Time(), 7);
    EXPECT_EQ(ping.CompletePending(1), 0u);
}

// The one test that uses the operating system: loopback only. Where the system refuses unprivileged ICMP
// sockets the ping fails; either way it must end within its time-out and report on the main thread.
TEST_F(PingTest, SystemPingOfLoopbackEndsWithinItsTimeOut) {
    EXPECT_GE(platform::SystemPingOnce("127.0.0.1", 200, {}), -1);
    EXPECT_EQ(platform::SystemPingOnce("", 200, {}), -1);

    auto request = platform::Ping::Get().Start("127.0.0.1", 200);
    // Far longer than the 200 ms time-out, so a ping that hangs fails the assertion below and does
    // not block the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
        // Frames must keep running while waiting, because the result is handed over in one; the
        // short sleep keeps the loop from spinning.
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Time() == -1 || (request->Time() >= 0 && request->Time() <= 200)) << request->Time();
}

TEST_F(PingTest, AResetWhileASystemPingWaitsStopsItsThread) {
    auto request = platform::Ping::Get().Start("127.0.0.1", 60'000);
    // Taken after the start, so only the reset is timed. With a time-out of 60 seconds, finishing
    // in under 5 means that the wait was cut short.
    const auto before = std::chrono::steady_clock::now();
    engine::Engine::ResetProcessState();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(platform::DefaultPing::Instance().Calls().size(), 0u);
}

}  // namespace
