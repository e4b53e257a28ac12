/*
 * Checks how a logger builds its line from component name, prefix and message, and which messages
 * its level lets through. Each test logs through a ZanLog and then reads the engine's log entries,
 * which are shared by all loggers, so loops clear them before each case.
 */
#include "foundation/log/ZanLog.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using ZantraLog::DebugLevels;
using ZantraLog::ZanLog;

class ZanLogTest : public testsupport::EngineTest {};

TEST_F(ZanLogTest, LineFormatKeepsTheBlankAfterTheNameAndNoneAfterThePrefix) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* line;
    };
    // The blank belongs to the bracketed name and the colon follows the prefix directly. An empty
    // name or prefix drops its brackets too, so with both empty the line starts with the colon.
    const Case cases[] = {
        {"PlayerStats", "TryGetPlayerDataAsJsonString",
         "[PlayerStats] [TryGetPlayerDataAsJsonString]: Player Stats is NOT initialized yet!"},
        {"PlayerStats", "", "[PlayerStats] : Player Stats is NOT initialized yet!"},
        {"", "", ": Player Stats is NOT initialized yet!"},
        {"", "Load", "[Load]: Player Stats is NOT initialized yet!"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearEntries();
        ZanLog log(c.name, DebugLevels::Debug);
        log.Error("Player Stats is NOT initialized yet!", c.prefix);
        ASSERT_EQ(engine::Log::Entries().size(), 1u);
        EXPECT_EQ(engine::Log::Entries()[0].Type, engine::LogType::Error);
        EXPECT_EQ(engine::Log::Entries()[0].Message, c.line);
    }
}

TEST_F(ZanLogTest, ExceptionLevelWritesAnExceptionEntryCarryingTheLine) {
    ZanLog log("Worker", DebugLevels::Warning);
    log.Exception("went wrong", "Run");
    ASSERT_EQ(engine::Log::Entries().size(), 1u);
    EXPECT_EQ(engine::Log::Entries()[0].Type, engine::LogType::Exception);
    // The entry is searched for the line instead of compared with it, so it may hold further text.
    EXPECT_NE(engine::Log::Entries()[0].Message.find("[Worker] [Run]: went wrong"), std::string::npos);
}

TEST_F(ZanLogTest, MessageIsWrittenOnlyWhenTheLoggersLevelIsAtOrBelowIt) {
    struct Case {
        DebugLevels level;
        bool exception;
        bool error;
    };
    // At level Error the exception is dropped while the error still passes, so Exception ranks
    // below Error; Special lies above both and silences them. None lets both through.
    const Case cases[] = {
        {DebugLevels::None, true, true},    {DebugLevels::Debug, true, true},
        {DebugLevels::Warning, true, true}, {DebugLevels::Exception, true, true},
        {DebugLevels::Error, false, true},  {DebugLevels::Special, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        engine::Log::ClearEntries();
        ZanLog log("X", DebugLevels::Debug);
        log.SetDebugLevel(c.level);
        log.Exception("e");
        log.Error("r");
        EXPECT_EQ(engine::Log::Count(engine::LogType::Exception), c.exception ? 1u : 0u);
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error), c.error ? 1u : 0u);
    }
}

TEST_F(ZanLogTest, ComponentNameReadsBracketedAndIsWrittenPlain) {
    ZanLog log("", DebugLevels::Info);
    EXPECT_EQ(log.ComponentName(), "");
    log.SetComponentName("Nav");
    // The getter returns the form used in the line, trailing blank included, not the plain name
    // that was set.
    EXPECT_EQ(log.ComponentName(), "[Nav] ");
    EXPECT_EQ(static_cast<int>(DebugLevels::Special), 50);
}

}  // namespace
