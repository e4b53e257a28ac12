#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"
#include "platform/crash/CrashAnalytics.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::PlayerData;

// The game controller in a world of five plots (4749, 4750, 4849, 4850 open; 4751 closed).
class GameFlowTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
    }
    game::GameController& Game() const { return *world.Game; }
    static PlayerData& Data() { return PlayerData::Instance(); }
};

TEST_F(GameFlowTest, SavedOpenedPlotsFollowTheMigrationTable) {
    Game().ChangedGridIdsForNewUpdate().Add(4749, -1);
    Game().ChangedGridIdsForNewUpdate().Add(4849, 4850);
    const struct {
        const char* saved;
        const char* migrated;
    } cases[] = {
        {"4749,4849", "4850"},
        // Ids the table does not know stay, in their order.
        {"5951,4849,4751,4749", "5951,4850,4751"},
        // Empty entries (a list that lost every id, then had one appended) are left out.
        {",5449", "5449"},
        {"4749", ""},
        // An entry that is no id is kept for the plot set-up to report, with a warning here.
        {"4751,x1", "4751,x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Data().SetOpenedGrids(c.saved);
        Game().ChangeOldOpenedGridIDs();
        EXPECT_EQ(Data().OpenedGrids(), c.migrated);
    }
}

TEST_F(GameFlowTest, SavedRewardedPlotsAreMappedOrKeptWhenTheyArePlotsAndAllGetOneAdvertToGo) {
    Game().ChangedRewardedGridIdsForNewUpdate().Add(1000, 4850);
    const struct {
        const char* saved;
        const char* migrated;
    } cases[] = {
        // 1234 is no plot of the scene and not in the table; 4751 is a plot.
        {"4751:3/1234:2", "4751:1"},
        {"1000:2/4751:5", "4850:1/4751:1"},
        {"1234:1", ""},
        {"junk/4750:2/", "4750:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        engine::Log::ClearEntries();
        Data().SetGridsRewardedOpenRemainings(c.saved);
        Data().SetGridsRewardedOpenInitials("untouched");
        Game().ChangeOldRewardedGridIds();
        EXPECT_EQ(Data().GridsRewardedOpenRemainings(), c.migrated);
        EXPECT_EQ(Data().GridsRewardedOpenInitials(), c.migrated);
        ASSERT_FALSE(engine::Log::Entries().empty());
        EXPECT_EQ(engine::Log::Entries().back().Message, std::string("temp str: ") + c.migrated);
    }
}

TEST_F(GameFlowTest, TheAvatarGoesToItsSavedPositionOnlyWhenItStandsOverAPlot) {
    const engine::Vector3 saved{492.0f, 1.46f, 481.0f};
    Data().SetPlayerLastPosition(saved);

    PlaceAvatarOn(4750);
    Game().CheckPlayerPosition();
    EXPECT_EQ(AvatarPosition(), saved);

    // Off the map: back on the start plot, at the player offset above it.
    Avatar().GetTransform().SetPosition({-300.0f, 1.46f, -300.0f});
    Game().CheckPlayerPosition();
    EXPECT_EQ(AvatarPosition(),
              game::GridController::CalculateWorldPosition(4749) + game::GameConfig::PlayerOffset);
}

TEST_F(GameFlowTest, PausingAndQuittingWriteTheSessionsValuesAtOnceAndResumingWritesNothing) {
    const std::int64_t before = engine::Prefs::GetInt64(game::StatKeys::QuitTime, -1);
    auto& calories = *game::CalorieController::Instance();
    calories.SetEnergy(12.0f);
    PlaceAvatarOn(4850, {1.0f, 0.0f, 2.0f});
    world.Grids->Grids.Find(4751)->RequiredMoney = 33.0f;

    engine::Engine::SetApplicationPaused(false);
    EXPECT_EQ(engine::Prefs::GetInt64(game::StatKeys::QuitTime, -1), before);
    EXPECT_EQ(Data().QuitTime().Ticks(), 0);

    engine::Engine::SetApplicationPaused(true);
    const engine::DateTime paused = engine::Time::UtcNow();
    // Committed to the preference store, not only to the live table.
    EXPECT_EQ(engine::Prefs::GetInt64(game::StatKeys::QuitTime, -1), paused.Ticks());
    EXPECT_FLOAT_EQ(Data().Energy(), 12.0f);
    EXPECT_EQ(Data().PlayerLastPosition(), AvatarPosition());
    EXPECT_NE(engine::Prefs::GetString(game::StatKeys::GridsRemainingPrices).find("4751:33"),
              std::string::npos);

    engine::Engine::SetApplicationPaused(false);
    RunFor(5.0);
    engine::Engine::Quit();
    EXPECT_GT(Data().QuitTime().Ticks(), paused.Ticks());
    EXPECT_EQ(engine::Prefs::GetInt64(game::StatKeys::QuitTime, -1), Data().QuitTime().Ticks());
}

// Level 1 can never be reached by a plot; 2, 3 and 5 are reported, 4 is not.
TEST_F(GameFlowTest, EachOpenedPlotRaisesThePlayerLevelAndReportsTheListedLevels) {
    Game().OnGameStarted();
    auto& crash = platform::DefaultCrashAnalytics::Instance();
    std::vector<std::string> reported;
    for (int i = 0; i < 4; ++i) {
        const std::size_t seen = crash.Events().size();
        game::GridController::GridOpened().Raise(world.Grids->Grids.Find(4751));
        for (std::size_t e = seen; e < crash.Events().size(); ++e)
            if (crash.Events()[e].Name.starts_with("level_reached_"))
                reported.push_back(crash.Events()[e].Name);
    }
    EXPECT_EQ(Data().PlayerLevel(), 5);
    EXPECT_EQ(reported, (std::vector<std::string>{"level_reached_2", "level_reached_3", "level_reached_5"}));
}

}  // namespace
