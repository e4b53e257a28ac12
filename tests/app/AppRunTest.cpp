#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/run/GameRun.h"
#include "app/run/TouchScript.h"
#include "app/run/TouchSink.h"
#include "app/run/UtcText.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/Prefs.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/world/avatar/Player.h"

namespace {

namespace fs = std::filesystem;
using game::PlayerData;
using game::StatKeys;

// What the saved data holds between two runs, read from the preference file itself.
struct Saved {
    std::string OpenedGrids;
    int PlayerLevel = 0;
    float Energy = 0.0f;
    float Calorie = 0.0f;
    std::int64_t QuitTime = 0;
    std::string LastPosition;
    std::string RemainingPrices;
};

Saved ReadSaved(const fs::path& dir) {
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Prefs::UseFile();
    Saved saved{engine::Prefs::GetString(StatKeys::OpenedGrids),
                engine::Prefs::GetInt(StatKeys::PlayerLevel),
                engine::Prefs::GetFloat(StatKeys::Energy),
                engine::Prefs::GetFloat(StatKeys::Calorie),
                engine::Prefs::GetInt64(StatKeys::QuitTime),
                engine::Prefs::GetString(StatKeys::LastPosition),
                engine::Prefs::GetString(StatKeys::GridsRemainingPrices)};
    engine::Engine::ResetProcessState();
    return saved;
}

game::Player* Avatar() {
    auto* controller = game::GameController::IsInstantiated() ? game::GameController::Instance() : nullptr;
    return controller ? controller->Player() : nullptr;
}

class AppRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tondera-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        engine::Engine::ResetProcessState();
        fs::remove_all(dir);
    }

    app::RunOptions Options(double seconds) const {
        app::RunOptions options;
        options.Seconds = seconds;
        options.Fps = 50.0;
        options.DataDir = dir.string();
        options.Seed = 7;
        options.UtcStart = app::ParseUtcTime("2026-03-01T08:00:00Z");
        return options;
    }
    fs::path dir;
};

// The first run walks the avatar from its start plot north, round the walking pad, against the closed plot
// beyond (4949, 15 energy, what the avatar starts with) and buys it; the second run starts from what the
// first one left.
TEST_F(AppRunTest, ASecondRunOnTheSameDataContinuesFromTheFirst) {
    const engine::Vector2 centre{540.0f, 960.0f};
    enum class Leg { Waiting, Pressed, Out, East, North, Done } leg = Leg::Waiting;
    app::RunOptions first = Options(30.0);
    first.BeforeFrame = [&](long long frame) {
        game::Player* avatar = Avatar();
        if (!avatar) return;
        const engine::Vector3 at = avatar->GetTransform().Position();
        switch (leg) {
            case Leg::Waiting:
                if (frame < 100) return;
                engine::Pointer::Press(centre);
                leg = Leg::Pressed;
                return;
            case Leg::Pressed:
                // A frame later, so that the press is seen where it began.
                engine::Pointer::MoveTo({centre.x, centre.y + 100.0f});
                leg = Leg::Out;
                return;
            case Leg::Out:
                // Past the reach of the closed 4750's trigger, short of the walking pad.
                if (at.z < 477.0f) return;
                engine::Pointer::MoveTo({centre.x + 100.0f, centre.y});
                leg = Leg::East;
                return;
            case Leg::East:
                // Between the walking pad and the reach of the closed 4950's trigger.
                if (at.x < 493.0f) return;
                engine::Pointer::MoveTo({centre.x, centre.y + 100.0f});
                leg = Leg::North;
                return;
            case Leg::North:
                if (PlayerData::Instance().PlayerLevel() < 2) return;
                engine::Pointer::Release();
                leg = Leg::Done;
                return;
            case Leg::Done:
                return;
        }
    };
    const auto ran = app::RunGame(first);
    ASSERT_TRUE(std::holds_alternative<app::RunSummary>(ran)) << std::get<std::string>(ran);
    const auto& summary = std::get<app::RunSummary>(ran);
    EXPECT_EQ(leg, Leg::Done);
    EXPECT_EQ(summary.Panel, "InGamePanel");
    EXPECT_EQ(summary.PlayerLevel, 2);
    EXPECT_EQ(summary.Plots, 4);

    const Saved saved = ReadSaved(dir);
    EXPECT_EQ(saved.PlayerLevel, 2);
    EXPECT_NE(saved.OpenedGrids.find("4949"), std::string::npos) << saved.OpenedGrids;
    EXPECT_LT(saved.Energy, 15.0f);
    EXPECT_EQ(saved.QuitTime, app::ParseUtcTime("2026-03-01T08:00:30Z")->Ticks());
    EXPECT_NE(saved.RemainingPrices.find("4949:0"), std::string::npos) << saved.RemainingPrices;

    std::optional<engine::Vector3> startedAt;
    engine::Vector3 savedPosition;
    Saved read;
    app::RunOptions second = Options(1.0);
    second.BeforeFrame = [&](long long frame) {
        if (frame != 10) return;
        if (game::Player* avatar = Avatar()) startedAt = avatar->GetTransform().Position();
        PlayerData& data = PlayerData::Instance();
        savedPosition = data.PlayerLastPosition();
        read = {data.OpenedGrids(),
                data.PlayerLevel(),
                data.Energy(),
                data.Calorie(),
                data.QuitTime().Ticks(),
                std::string(),
                data.GridsRemainingPrices()};
    };
    ASSERT_TRUE(std::holds_alternative<app::RunSummary>(app::RunGame(second)));
    EXPECT_EQ(read.OpenedGrids, saved.OpenedGrids);
    EXPECT_EQ(read.PlayerLevel, saved.PlayerLevel);
    EXPECT_EQ(read.Energy, saved.Energy);
    EXPECT_EQ(read.Calorie, saved.Calorie);
    EXPECT_EQ(read.QuitTime, saved.QuitTime);
    EXPECT_EQ(read.RemainingPrices, saved.RemainingPrices);
    // The avatar stands where the first run left it, not on its start plot.
    ASSERT_TRUE(startedAt.has_value());
    EXPECT_EQ(*startedAt, savedPosition);
    EXPECT_GT(startedAt->z, 483.0f);
}

// A player stand-in drags the avatar north through the run's touch sink; the recording, played as a script
// in a fresh data directory, leaves the avatar in the very same place.
TEST_F(AppRunTest, ARecordedSessionReplaysFromItsScript) {
    const fs::path record = dir.string() + "-touches.txt";
    app::RunOptions played = Options(4.0);
    played.RecordPath = record.string();
    int step = 0;
    played.Player = [&step](app::TouchSink& touches) {
        if (step == 0 && touches.Now() >= 2.0) {
            touches.Press({540, 960});
        } else if (step == 1) {
            touches.Move({540, 1060});
        } else if (step == 2 && touches.Now() >= 3.5) {
            touches.Release();
        } else {
            return;
        }
        ++step;
    };
    const auto endOf = [](const app::RunOptions& options, engine::Vector3& at) {
        return [&options, &at](long long frame) {
            if (frame + 1 < static_cast<long long>(options.Seconds * options.Fps)) return;
            if (game::Player* avatar = Avatar()) at = avatar->GetTransform().Position();
        };
    };
    engine::Vector3 playedEnd, replayedEnd;
    played.BeforeFrame = endOf(played, playedEnd);
    ASSERT_TRUE(std::holds_alternative<app::RunSummary>(app::RunGame(played)));

    auto script = app::TouchScript::ReadFile(record.string());
    fs::remove(record);
    ASSERT_TRUE(std::holds_alternative<std::vector<app::TouchEvent>>(script))
        << std::get<std::string>(script);
    EXPECT_EQ(std::get<std::vector<app::TouchEvent>>(script).size(), 3u);
    fs::remove_all(dir);
    app::RunOptions replayed = Options(4.0);
    replayed.Script = std::get<std::vector<app::TouchEvent>>(script);
    replayed.BeforeFrame = endOf(replayed, replayedEnd);
    ASSERT_TRUE(std::holds_alternative<app::RunSummary>(app::RunGame(replayed)));
    EXPECT_EQ(replayedEnd, playedEnd);
    // It did walk: from the start plot well to the north.
    EXPECT_GT(playedEnd.z, 470.0f) << playedEnd.z;
}

}  // namespace
