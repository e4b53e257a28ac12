#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/app/AppProcess.h"
#include "tests/e2e/LongRunTest.h"

namespace {

using OfflineRunTest = e2e::LongRunTest;

// The device has met the server once, which switched the journey's end on; offline the game goes by the
// copy of the settings it kept, as a phone without a connection does.
void KeepServerSettings(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    engine::PrefsStore store((dataDir / "prefs.sqlite").string());
    store.SetString("settings", R"({"finishMapEnabled":"True"})");
    store.Save();
}

std::string Autoplay(const std::string& seed) {
    return std::string("--autoplay ") + e2e::kThirtyMinutes + " --seed " + seed;
}

// Thirty minutes of autoplay are one state for one seed and start time, in any data directory and process;
// another seed plays to another state; the touches a run recorded, played as a script, leave the state it
// left.
TEST_F(OfflineRunTest, ThirtyMinutesOfAutoplayGiveOneStatePerSeedAndReplay) {
    const auto touches = [this](const std::string& name) { return root / (name + ".touches"); };
    int first = -1, second = -1, other = -1, replay = -1;
    for (const char* name : {"first", "second", "other", "replay"}) KeepServerSettings(root / name);
    Together(
        {[&] { first = Run("first", Autoplay("11") + " --record " + apptest::Quoted(touches("first"))); },
         [&] { second = Run("second", Autoplay("11")); }});
    ASSERT_EQ(first, 0) << Log("first");
    ASSERT_EQ(second, 0) << Log("second");
    EXPECT_TRUE(ReachedTheGame("first")) << Log("first");
    // The stand-in made progress by itself: it paid for plots and played activities.
    EXPECT_GE(Figure("first", "player level "), 2) << Log("first");
    EXPECT_GE(Figure("first", "activities played "), 1) << Log("first");
    // The whole road: every kind of activity played and paid but the bonus coin, whose coins come only
    // after an advert (none offline), the second region unlocked, the journey's end reached (its reset
    // closes the plots again, hence the most open at once).
    EXPECT_EQ(KindsMissing("first", "activities played "), std::vector<std::string>()) << Log("first");
    ExpectTheWholeRoad("first", {"RandomCoin"});
    EXPECT_GE(Figure("first", "most plots open "), 25) << Log("first");
    EXPECT_EQ(SavedState("second"), SavedState("first"));

    Together(
        {[&] { other = Run("other", Autoplay("12") + " --record " + apptest::Quoted(touches("other"))); },
         [&] {
             replay = Run("replay", "--script " + apptest::Quoted(touches("first")) + " " +
                                        e2e::kThirtyMinutes + " --seed 11");
         }});
    ASSERT_EQ(other, 0) << Log("other");
    ASSERT_EQ(replay, 0) << Log("replay");
    EXPECT_EQ(SavedState("replay"), SavedState("first"));
    EXPECT_NE(SavedState("other"), SavedState("first"));
}

}  // namespace
