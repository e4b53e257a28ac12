#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/app/AppProcess.h"

namespace {

namespace fs = std::filesystem;

// Autoplay runs of the application itself, each in its own process and data directory. They are short
// because the sanitizer builds run the shipped scene at a few times real time or slower (a 30-minute run
// would take hours); the long runs are measured in the release build (bench/AutoplayBench.cpp). Fourteen
// seconds are enough for the stand-in to walk to the first plot it can pay for, open it and walk on to a
// place its seed chose.
constexpr const char* kTimes = "--seconds 14 --fps 10 --utc-start 2026-03-01T08:00:00Z";

class AutoplayRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tondera-autoplay-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the application in a process of its own: its data in <name>/, what it saved in <name>.json.
    // The output (summary and log) is kept for the messages.
    int Run(const std::string& name, const std::string& arguments) {
        const auto start = std::chrono::steady_clock::now();
        const apptest::Outcome outcome =
            apptest::RunApp(arguments + " --data-dir " + apptest::Quoted(root / name) + " --state-out " +
                            apptest::Quoted(root / (name + ".json")));
        std::printf("%s: %.1f s wall\n", name.c_str(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        outputs[name] = outcome.output;
        return outcome.exitCode;
    }
    std::string Log(const std::string& name) { return outputs[name]; }
    std::string SavedState(const std::string& name) const {
        const std::string state = apptest::ReadText(root / (name + ".json"));
        return state.empty() ? "(no state written)" : state;
    }

    fs::path root;
    std::map<std::string, std::string> outputs;
};

std::string Autoplay(const std::string& seed) {
    return std::string("--autoplay ") + kTimes + " --seed " + seed;
}

// One seed and start time give the same saved state, byte for byte, in any data directory.
TEST_F(AutoplayRunTest, RunsOfOneSeedAgree) {
    ASSERT_EQ(Run("first", Autoplay("11")), 0) << Log("first");
    ASSERT_EQ(Run("second", Autoplay("11")), 0) << Log("second");
    // The stand-in made progress by itself: it walked to a plot it could pay for and opened it.
    EXPECT_EQ(Log("first").find("player level 1,"), std::string::npos) << Log("first");
    EXPECT_NE(Log("first").find("player level "), std::string::npos) << Log("first");
    EXPECT_EQ(SavedState("second"), SavedState("first"));
}

// The guide arrow may lead both seeds to one state; the touches on the way differ.
TEST_F(AutoplayRunTest, AnotherSeedPlaysOtherwise) {
    const auto recorded = [this](const std::string& name) {
        return " --record '" + (root / name).string() + "'";
    };
    ASSERT_EQ(Run("first", Autoplay("11") + recorded("first.touches")), 0) << Log("first");
    ASSERT_EQ(Run("other", Autoplay("12") + recorded("other.touches")), 0) << Log("other");
    const auto touches = [this](const std::string& name) {
        std::ifstream in(root / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_FALSE(touches("first.touches").empty());
    EXPECT_NE(touches("other.touches"), touches("first.touches"));
}

// The touches a run recorded, played as a script, leave the state the run left.
TEST_F(AutoplayRunTest, TheRecordedTouchesReplayToTheSameState) {
    const std::string record = apptest::Quoted(root / "played.touches");
    ASSERT_EQ(Run("played", Autoplay("11") + " --record " + record), 0) << Log("played");
    ASSERT_EQ(Run("replay", "--script " + record + " " + kTimes + " --seed 11"), 0) << Log("replay");
    EXPECT_EQ(SavedState("replay"), SavedState("played"));
}

}  // namespace
