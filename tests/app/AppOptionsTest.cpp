/*
 * Runs the built application as a child process with good and bad command-line options and judges
 * it by exit code and printed text alone. A refusal has to come before the game starts, so the
 * tests look for the message and also for the absence of "frames", a word the summary of a
 * completed run prints. Each run gets the fixture's directory, so saved data stays away from the
 * user's own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/AppProcess.h"

namespace {

namespace fs = std::filesystem;

using apptest::Outcome;

// The application with its own data directory.
Outcome RunApp(const std::string& arguments, const fs::path& dataDir) {
    return apptest::RunApp(arguments + " --data-dir " + apptest::Quoted(dataDir));
}

class AppOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; tests within one
        // process share the path, hence the wipe before and after each.
        dir = fs::temp_directory_path() / ("tondera-app-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AppOptionsTest, NumericOptionsRefuseNumbersThatAreNotFiniteWithAMessage) {
    // 1e999 is spelled as a number but overflows a double to infinity. The quotes round nan(0x1)
    // keep the shell from reading the parentheses as syntax.
    const char* const cases[] = {
        "--seconds NaN",       "--seconds nan",
        "--seconds -nan",      "--seconds inf",
        "--seconds -Infinity", "--seconds 1e999",
        "--fps NaN",           "--fps INF",
        "--fps +infinity",     "--seconds 1 --fps 'nan(0x1)'",
    };
    for (const char* arguments : cases) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = RunApp(arguments, dir);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.output.find("is not a finite number"), std::string::npos) << outcome.output;
        // Refused before the game started.
        EXPECT_EQ(outcome.output.find("frames"), std::string::npos) << outcome.output;
    }
}

TEST_F(AppOptionsTest, FiniteNumbersStillPassAndTheRangesStillHold) {
    const Outcome ok = RunApp("--seconds 0 --fps 1e1", dir);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("tondera: 0 frames"), std::string::npos) << ok.output;

    // These are finite, so they pass the first check and must fail with the range message instead.
    for (const char* arguments : {"--seconds -1", "--fps 0.5", "--fps 10001"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = RunApp(arguments, dir);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.output.find("not in range"), std::string::npos) << outcome.output;
    }
}

// A script that cannot be played stops the run before it starts, naming the file and the line.
TEST_F(AppOptionsTest, AnUnreadableOrBrokenScriptIsRefusedBeforeTheRun) {
    fs::create_directories(dir);
    const fs::path script = dir / "touches.txt";
    {
        std::ofstream out(script);
        out << "# fine\n0.5 tap 540 960\n1 swipe 5 5\n";
    }
    const Outcome broken = RunApp("--script '" + script.string() + "'", dir);
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.output.find(script.string() + ": line 3: unknown action 'swipe'"), std::string::npos)
        << broken.output;
    EXPECT_EQ(broken.output.find("frames"), std::string::npos) << broken.output;

    const Outcome missing = RunApp("--script '" + (dir / "none.txt").string() + "'", dir);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read the touch script"), std::string::npos) << missing.output;
}

}  // namespace
