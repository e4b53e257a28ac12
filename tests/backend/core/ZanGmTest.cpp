/*
 * Tests the static state the client keeps about its handshake and the actions that wait for it. A
 * nonzero player id is what marks the handshake as done: before that, DoAfterInitialized adds a
 * one-time listener to the Initialized event, and afterwards it runs the action at once. Applying
 * an answer therefore means setting the id and then raising the event, in that order. All of this
 * is process-wide, so the last test checks that a reset clears it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/client/ZanGm.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using ZantraGM::ZanGm;
using ZantraGM::ZanGmGameSettings;

class ZanGmTest : public testsupport::EngineTest {
  protected:
    // What applying a handshake answer does to the state this library holds.
    static void ApplyAnswer(std::int64_t playerId, const ZanGm::Parameters& parameters) {
        // Has to come before the raise: a listener that asks to wait would otherwise be queued on
        // the event that is already running.
        ZanGm::SetPlayerId(playerId);
        ZanGm::Initialized().Raise(parameters, ZanGm::GameSettings());
    }
};

TEST_F(ZanGmTest, StartsUninitialisedWithAnEmptyServerCopy) {
    EXPECT_EQ(ZanGm::PlayerId(), 0);
    EXPECT_FALSE(ZanGm::IsInitialized());
    EXPECT_EQ(ZanGm::RemotePlayerData(), "{}");
    EXPECT_EQ(ZanGm::EmptyRemotePlayerData, "{}");
    EXPECT_EQ(ZanGm::GameSettings(), ZanGmGameSettings());
}

TEST_F(ZanGmTest, RemotePlayerDataIsEmptyOnlyForTheEmptyObjectOrNoText) {
    // The check compares text and does not parse. "{ }" is an empty object in JSON but counts as
    // data because of its blank.
    const struct {
        const char* data;
        bool empty;
    } cases[] = {{"{}", true}, {"", true}, {"{\"Coins\":5}", false}, {"{ }", false}, {"[]", false}};
    for (const auto& c : cases) {
        ZanGm::SetRemotePlayerData(c.data);
        EXPECT_EQ(ZanGm::IsRemotePlayerDataEmpty(), c.empty) << c.data;
    }
}

TEST_F(ZanGmTest, AWaitBeforeTheHandshakeRunsOnceWithTheAnswer) {
    // Set before the wait is made and read only when it runs; the + in the expected "42+" comes
    // from this flag.
    ZanGm::GameSettings().remotePlayerDataEnabled = true;
    std::vector<std::string> calls;
    ZanGm::DoAfterInitialized([&](const ZanGm::Parameters& parameters, const ZanGmGameSettings& settings) {
        calls.push_back(parameters.value("playerId", std::string()) +
                        (settings.remotePlayerDataEnabled ? "+" : "-"));
    });
    ZanGm::DoAfterInitialized([&] { calls.push_back("plain"); });
    EXPECT_TRUE(calls.empty());
    // Each wait is one listener on the event, so the count shows how many are still pending.
    EXPECT_EQ(ZanGm::Initialized().Count(), 2u);

    ApplyAnswer(42, {{"playerId", "42"}});
    // Both forms of the action run, in the order in which they were added, and the count below
    // shows that each removed itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"42+", "plain"}));
    EXPECT_EQ(ZanGm::Initialized().Count(), 0u);

    ApplyAnswer(42, ZanGm::Parameters::object());  // a later answer finds the waits gone
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ZanGmTest, AWaitAfterTheHandshakeRunsAtOnce) {
    ZanGm::SetPlayerId(7);
    int runs = 0;
    ZanGm::DoAfterInitialized([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The action ran directly and was not subscribed as well, so a later raise cannot run it a
    // second time.
    EXPECT_EQ(ZanGm::Initialized().Count(), 0u);
}

TEST_F(ZanGmTest, WaitsKeepTheirPlaceAmongTheOtherListeners) {
    std::vector<std::string> order;
    ZanGm::Initialized().Subscribe(ZanGm::InitializedEvent::Handler::Wrap(
        [&](const ZanGm::Parameters&, const ZanGmGameSettings&) { order.push_back("first"); }));
    ZanGm::DoAfterInitialized([&] { order.push_back("wait"); });
    const auto last =
        ZanGm::InitializedEvent::Handler::Wrap([&](const ZanGm::Parameters&, const ZanGmGameSettings&) {
            order.push_back("last");
            // The player id is set before the raise, so a wait made by a listener runs before the call
            // returns.
            ZanGm::DoAfterInitialized([&] { order.push_back("inner"); });
            order.push_back("after inner");
        });
    ZanGm::Initialized().Subscribe(last);
    ApplyAnswer(1, ZanGm::Parameters::object());
    // The wait ran between the two ordinary listeners, where it was added. "inner" stands before
    // "after inner" because that call ran its action before returning.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "wait", "last", "inner", "after inner"}));
}

TEST_F(ZanGmTest, AWaitThatThrowsIsStillDropped) {
    int runs = 0;
    ZanGm::DoAfterInitialized([&] {
        ++runs;
        throw std::runtime_error("listener failed");
    });
    // The exception passes through the raise to whoever applied the answer. The second call does
    // not throw, since the failed wait is already gone and gets no retry.
    EXPECT_THROW(ApplyAnswer(3, ZanGm::Parameters::object()), std::runtime_error);
    ApplyAnswer(3, ZanGm::Parameters::object());
    EXPECT_EQ(runs, 1);
}

TEST_F(ZanGmTest, EmptyActionsAreIgnored) {
    ZanGm::DoAfterInitialized(std::function<void()>());
    ZanGm::DoAfterInitialized(ZanGm::InitializedAction());
    EXPECT_EQ(ZanGm::Initialized().Count(), 0u);
    // With an id set the action would be called directly, and calling an empty std::function
    // throws std::bad_function_call. The check for an empty action has to cover this path as well
    // as the waiting one.
    ZanGm::SetPlayerId(1);
    EXPECT_NO_THROW(ZanGm::DoAfterInitialized(std::function<void()>()));
}

// A wait that never runs is dropped with the rest of the state; the sanitizer's leak check sees to it
// that nothing is left behind.
TEST_F(ZanGmTest, ResetRestoresTheStartState) {
    int runs = 0;
    ZanGm::DoAfterInitialized([&] { ++runs; });
    ZanGm::SetRemotePlayerData("{\"a\":1}");
    ZanGm::GameSettings().remotePlayerDataEnabled = true;
    ZanGm::SetPlayerId(0);
    engine::Engine::ResetProcessState();
    EXPECT_EQ(ZanGm::Initialized().Count(), 0u);
    EXPECT_TRUE(ZanGm::IsRemotePlayerDataEmpty());
    EXPECT_FALSE(ZanGm::GameSettings().remotePlayerDataEnabled);
    // Raising after the reset shows that the wait is really gone and not merely missing from the
    // count.
    ApplyAnswer(5, ZanGm::Parameters::object());
    EXPECT_EQ(runs, 0);
}

}  // namespace
