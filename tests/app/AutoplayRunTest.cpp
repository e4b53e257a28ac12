#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Autoplay runs of the application itself, each in its own process and data directory. They are short
// because the sanitizer builds run the shipped scene at a few times real time or slower (a 30-minute run
// would take hours); the long runs are measured in the release build (bench/AutoplayBench.cpp). Fourteen
// seconds are enough for the stand-in to walk to the first plot it can pay for, open it and walk on to a
// place its seed chose.
constexpr const char* kTimes = "--seconds 14 --fps 10 --utc-start 2026-03-01T08:00:00Z";

// Every saved entry, sorted by key, one a line: what the game left in its preference file. The device id
// is drawn fresh for every data directory and is left out.
std::string SavedState(const fs::path& dir) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "(no preference file)";
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs WHERE key <> 'gmDeviceId' ORDER BY key",
                       -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW)
        for (int column = 0; column < 3; ++column) {
            text += reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
            text += column < 2 ? "|" : "\n";
        }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return text;
}

class AutoplayRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tondera-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the application in a process of its own; its output goes to <name>.log.
    int Run(const std::string& name, const std::string& arguments) {
        const fs::path dir = root / name;
        const std::string command = std::string(TONDERA_BINARY) + " run " + arguments + " --data-dir '" +
                                    dir.string() + "' > '" + (root / (name + ".log")).string() + "' 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        std::printf("%s: %.1f s wall\n", name.c_str(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return status;
    }
    std::string Log(const std::string& name) const {
        std::ifstream in(root / (name + ".log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root;
};

std::string Autoplay(const std::string& seed) {
    return std::string("--autoplay ") + kTimes + " --seed " + seed;
}

// One seed and start time give one state in any data directory.
TEST_F(AutoplayRunTest, RunsOfOneSeedAgree) {
    ASSERT_EQ(Run("first", Autoplay("11")), 0) << Log("first");
    ASSERT_EQ(Run("second", Autoplay("11")), 0) << Log("second");
    // The stand-in made progress by itself: it walked to a plot it could pay for and opened it.
    EXPECT_EQ(Log("first").find("player level 1,"), std::string::npos) << Log("first");
    EXPECT_NE(Log("first").find("player level "), std::string::npos) << Log("first");
    EXPECT_EQ(SavedState(root / "second"), SavedState(root / "first"));
}

TEST_F(AutoplayRunTest, AnotherSeedPlaysOtherwise) {
    ASSERT_EQ(Run("first", Autoplay("11")), 0) << Log("first");
    ASSERT_EQ(Run("other", Autoplay("12")), 0) << Log("other");
    EXPECT_NE(SavedState(root / "other"), SavedState(root / "first"));
}

// The touches a run recorded, played as a script, leave the state the run left.
TEST_F(AutoplayRunTest, TheRecordedTouchesReplayToTheSameState) {
    const std::string record = (root / "played.touches").string();
    ASSERT_EQ(Run("played", Autoplay("11") + " --record '" + record + "'"), 0) << Log("played");
    ASSERT_EQ(Run("replay", "--script '" + record + "' " + kTimes + " --seed 11"), 0) << Log("replay");
    EXPECT_EQ(SavedState(root / "replay"), SavedState(root / "played"));
}

}  // namespace
