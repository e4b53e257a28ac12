#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/AppProcess.h"

namespace {

namespace fs = std::filesystem;
using apptest::Quoted;
using apptest::ReadText;
using apptest::RunApp;

// From the start plot north, round the walking pad and against the closed plot 4949, which the avatar's
// 15 energy buys.
constexpr const char* kWalkToTheGym =
    "# round the walking pad to plot 4949\n"
    "2    press 540 960\n"
    "2.02 move  540 1060\n"
    "3.3  move  640 960\n"
    "3.9  move  540 1060\n"
    "12   release\n";

class AppStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tondera-state-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "walk.txt") << kWalkToTheGym;
    }
    void TearDown() override { fs::remove_all(root); }

    // The state the run saved, or "" (with a failure) when it did not run.
    std::string StateOf(const fs::path& dataDir, const std::string& utcStart, const std::string& name,
                        const std::string& more = {}) {
        const fs::path out = root / name;
        const auto outcome = RunApp("--seconds 15 --seed 11 --utc-start " + utcStart + " --script " +
                                    Quoted(root / "walk.txt") + " --data-dir " + Quoted(dataDir) +
                                    " --state-out " + Quoted(out) + more);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_NE(outcome.output.find("player level 2, plots 4, regions 1,"), std::string::npos)
            << outcome.output;
        EXPECT_NE(outcome.output.find("activities played 0, adverts shown 0, reports sent 0, acknowledged 0"),
                  std::string::npos)
            << outcome.output;
        return ReadText(out);
    }
    fs::path root;
};

// Two processes, two data directories: the same session saves the same bytes, whatever the directory's path
// and the device's id; the saved state is all there, sorted; another start time is another state.
TEST_F(AppStateTest, TheSameSessionSavesTheSameStateInAnyDataDirectory) {
    const std::string first = StateOf(root / "first", "2026-03-01T08:00:00Z", "first.json");
    const std::string second =
        StateOf(root / "another place" / "deeper down", "2026-03-01T08:00:00Z", "second.json");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    EXPECT_NE(first.find("\"OpenedGrids\": \"4749,4849,4850,5951,4949\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"FarmBehaviour_4855\": {"), std::string::npos) << first;
    EXPECT_NE(first.find("\"gmDeviceId\": \"(device id)\""), std::string::npos) << first;
    EXPECT_EQ(first.find(root.string()), std::string::npos);
    // The three parts in order, and within the preferences the keys in byte order.
    const auto jobs = first.find("\"jobStates\""), player = first.find("\"playerData\""),
               prefs = first.find("\"preferences\"");
    EXPECT_LT(jobs, player);
    EXPECT_LT(player, prefs);
    EXPECT_LT(first.find("\"Worker3Level\"", prefs), first.find("\"_sessionMigrationCompleted\"", prefs));
    EXPECT_LT(first.find("\"_sessionMigrationCompleted\"", prefs), first.find("\"gmDeviceId\"", prefs));

    const std::string later = StateOf(root / "later", "2026-03-02T08:00:00Z", "later.json");
    EXPECT_NE(later, first);
}

// The value of an attribute of the element with the id, or "" when there is none.
std::string Attribute(const std::string& svg, const std::string& id, const std::string& name) {
    const auto element = svg.find("id=\"" + id + "\"");
    if (element == std::string::npos) return {};
    const auto end = svg.find("/>", element);
    const auto at = svg.find(" " + name + "=\"", element);
    if (at == std::string::npos || at > end) return {};
    const auto from = at + name.size() + 3;
    return svg.substr(from, svg.find('"', from) - from);
}

// The picture of the last frame shows the avatar where the game saved it on leaving, and the plot the walk
// bought open beside one it did not.
TEST_F(AppStateTest, TheSnapshotShowsTheAvatarAndThePlotItOpened) {
    const std::string state = StateOf(root / "data", "2026-03-01T08:00:00Z", "state.json",
                                      " --snapshot " + Quoted(root / "world.svg"));
    const std::string svg = ReadText(root / "world.svg");
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    EXPECT_EQ(Attribute(svg, "plot-4949", "class"), "plot open");
    EXPECT_EQ(Attribute(svg, "plot-4950", "class"), "plot closed");
    EXPECT_EQ(Attribute(svg, "plot-4949", "data-id"), "4949");

    // LastPosition is saved as {"_list": [x, y, z]}.
    const auto list = state.find("\"_list\"", state.find("\"LastPosition\""));
    ASSERT_NE(list, std::string::npos) << state;
    const auto numbers = state.substr(state.find('[', list) + 1);
    const float savedX = std::stof(numbers);
    const float savedZ = std::stof(numbers.substr(numbers.rfind(',', numbers.find(']')) + 1));
    const std::string x = Attribute(svg, "avatar", "data-x"), z = Attribute(svg, "avatar", "data-z");
    ASSERT_FALSE(x.empty() || z.empty()) << svg;
    EXPECT_NEAR(std::stof(x), savedX, 1e-3f);
    EXPECT_NEAR(std::stof(z), savedZ, 1e-3f);
    // It walked from its start plot into the one it bought: the path begins there and ends here.
    EXPECT_GT(std::stof(z), 484.0f);
    EXPECT_NE(svg.find("id=\"avatar-path\" class=\"path\" points=\"490,-470"), std::string::npos) << svg;
}

// A state file that cannot be written stops the run before it starts.
TEST_F(AppStateTest, AnUnwritableStateFileIsRefusedBeforeTheRun) {
    const auto outcome = RunApp("--seconds 1 --data-dir " + Quoted(root / "data") + " --state-out " +
                                Quoted(root / "missing" / "state.json"));
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.output.find("cannot write '" + (root / "missing" / "state.json").string() + "'"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("frames"), std::string::npos) << outcome.output;
}

}  // namespace
