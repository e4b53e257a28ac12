/*
 * Passes callbacks that throw and callbacks that return through the guard and reads the outcome
 * from the engine's shared log. A throw must stay inside the guard and leave a single entry of
 * type Exception.
 */
#include "engine/core/Guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

class GuardedTest : public testsupport::EngineTest {};

TEST_F(GuardedTest, EscapingExceptionsAreLoggedAndTheCallerGoesOn) {
    struct Case {
        const char* name;
        void (*thrower)();
        const char* logged;
    };
    // The derived case expects the name of the thrown class itself, not of a base; an int carries
    // no message, so a fixed text is logged.
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("boom"); }, "std::runtime_error: boom"},
        {"derived", [] { throw std::out_of_range("far"); }, "std::out_of_range: far"},
        {"not an exception class", [] { throw 42; }, "unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives each round, so without this the size check would see 2 entries in the
        // second case.
        engine::Log::ClearEntries();
        EXPECT_NO_THROW(engine::Guarded(c.thrower));
        // Stops the test here because the next lines index entry 0.
        ASSERT_EQ(engine::Log::Entries().size(), 1u);
        EXPECT_EQ(engine::Log::Entries()[0].Type, engine::LogType::Exception);
        EXPECT_EQ(engine::Log::Entries()[0].Message, c.logged);
    }
}

TEST_F(GuardedTest, CallsTheCallbackOnceAndLogsNothingWhenItReturns) {
    int calls = 0;
    engine::Guarded([&] { ++calls; });
    engine::Engine::Guard([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(engine::Log::Entries().empty());
}

}  // namespace
