/*
 * Checks two settings worked out before a run: where the data lives and when the game's clock
 * starts. Both are called directly, in this process, over tables of cases whose text is traced on
 * failure. The directory lookup takes its environment as a function, so the tests supply variables
 * without touching the real ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/run/DataDirectory.h"
#include "app/run/UtcText.h"
#include "engine/core/DateTime.h"

namespace {

TEST(AppSettingsTest, TheDataDirectoryFollowsTheUsersDataHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/tondera"},
        // A relative or empty data home is ignored, as the base directory rules say.
        {"relative/data", "/home/me", "/home/me/.local/share/tondera"},
        {"", "/home/me", "/home/me/.local/share/tondera"},
        {nullptr, "/home/me", "/home/me/.local/share/tondera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // A null entry stays out of the map and reads as unset, while "" is stored and reads as
        // set but empty; both must fall back to the home directory.
        std::map<std::string, std::string> env;
        if (c.xdg) env["XDG_DATA_HOME"] = c.xdg;
        if (c.home) env["HOME"] = c.home;
        const auto dir = app::DefaultDataDirectory([&](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(dir, std::optional<std::string>(c.expected));
    }
}

// The lookup answers nothing for every name, so the result cannot come from HOME or XDG_DATA_HOME.
TEST(AppSettingsTest, WithoutAHomeVariableTheUserDatabaseGivesTheHome) {
    const auto dir =
        app::DefaultDataDirectory([](const char*) -> std::optional<std::string> { return std::nullopt; });
    // The test user has a home in the user database; whatever it is, the data lives below it.
    ASSERT_TRUE(dir.has_value());
    EXPECT_EQ(dir->front(), '/');
    EXPECT_NE(dir->find("/.local/share/tondera"), std::string::npos);
}

TEST(AppSettingsTest, UtcStartTimesReadAsISO8601Utc) {
    const engine::DateTime base(2026, 3, 1, 8, 30, 15, 0, engine::DateTimeKind::Utc);
    // A tick is 100 nanoseconds, so .5 seconds adds 5,000,000 ticks and seven decimals reach
    // exactly one tick.
    const struct {
        const char* text;
        std::int64_t extraTicks;
    } good[] = {
        {"2026-03-01T08:30:15Z", 0},
        {"2026-03-01t08:30:15z", 0},
        {"2026-03-01T08:30:15+00:00", 0},
        {"2026-03-01T08:30:15+0000", 0},
        {"2026-03-01T08:30:15+00", 0},
        {"2026-03-01T08:30:15.5Z", 5'000'000},
        {"2026-03-01T08:30:15.1234567Z", 1'234'567},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        const auto time = app::ParseUtcTime(c.text);
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->Ticks(), base.Ticks() + c.extraTicks);
        EXPECT_EQ(time->Kind(), engine::DateTimeKind::Utc);
    }
    // Besides broken layouts, this holds well-formed text with impossible values (30 February,
    // hour 24, second 60, year 0), an offset other than zero, and an eighth decimal, which is
    // finer than a tick.
    for (const char* bad : {"", "2026-03-01", "2026-03-01T08:30:15", "2026-03-01 08:30:15Z",
                            "2026-03-01T08:30:15+01:00", "2026-02-30T08:30:15Z", "2026-03-01T24:00:00Z",
                            "2026-3-01T08:30:15Z", "2026-03-01T08:30:15.Z", "2026-03-01T08:30:15.12345678Z",
                            "0000-01-01T00:00:00Z", "2026-03-01T08:30:15Zjunk", "2026-03-01T08:30:60Z"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::ParseUtcTime(bad).has_value());
    }
}

}  // namespace
