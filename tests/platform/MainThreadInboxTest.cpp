/*
 * Posts values from a worker thread and checks that the inbox hands them over on the main thread
 * at the next frame, in order, even when the handler throws for one of them.
 */
#include "platform/MainThreadInbox.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/WorkerThreads.h"
#include "tests/support/EngineFixture.h"

namespace {
class MainThreadInboxTest : public testsupport::EngineTest {};

std::vector<int> gDelivered;
std::thread::id gDeliveredOn;

// Created once and kept for the whole process, so the handler captures nothing and reports through
// the globals, which the test clears first.
platform::detail::MainThreadInbox<int>& Inbox() {
    static auto& inbox = platform::detail::MainThreadInbox<int>::Create([](int& value) {
        gDeliveredOn = std::this_thread::get_id();
        if (value < 0) throw std::runtime_error("refused");
        gDelivered.push_back(value);
    });
    return inbox;
}

TEST_F(MainThreadInboxTest, ResultsFromWorkersArriveOnTheMainThreadInOrderAndAFailingOneCostsNoOthers) {
    gDelivered.clear();
    engine::Log::SetCapture(true);
    auto& inbox = Inbox();
    {
        // Leaving the block joins the worker, so all five values are waiting before Withdraw runs.
        platform::detail::WorkerThreads workers;
        workers.Start([&inbox](std::stop_token) {
            for (int v : {1, -1, 2, 3, 4}) inbox.Post(v);
        });
    }  // joined
    // Takes 3 out undelivered and leaves 1, -1, 2, 4; the handler refuses -1, so 1, 2 and 4
    // arrive.
    const auto withdrawn = inbox.Withdraw([](int v) { return v == 3; });
    EXPECT_EQ(withdrawn, std::vector<int>{3});
    EXPECT_TRUE(gDelivered.empty());

    RunFrames(1);
    EXPECT_EQ(gDelivered, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(gDeliveredOn, std::this_thread::get_id());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "refused"), 1u);
}

}  // namespace
