#include "app/run/GameRun.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/run/StateDocument.h"
#include "app/run/TouchFeeder.h"
#include "app/run/TouchScript.h"
#include "app/run/TouchSink.h"
#include "content/Content.h"
#include "content/world/MapDataError.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "platform/network/Reachability.h"

namespace app {

namespace {

// The shortest text that reads back to the same float.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ActivePanel() {
    auto* panels = ZantraNavigation::Nav::Panel();
    auto* view = panels ? panels->ActivePanelView() : nullptr;
    return view ? view->ContentType() : std::string();
}

std::optional<std::string> WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return "cannot write '" + path + "'";
    return std::nullopt;
}

void ReadGame(RunSummary& summary) {
    summary.Scene = engine::SceneManager::GetActiveScene().Name();
    summary.Panel = ActivePanel();
    game::GameController* controller =
        game::GameController::IsInstantiated() ? game::GameController::Instance() : nullptr;
    if (!controller || !controller->IsInitialized()) return;
    game::PlayerData& data = game::PlayerData::Instance();
    summary.GameStarted = true;
    summary.PlayerLevel = data.PlayerLevel();
    if (game::GridController* grids = controller->GridController.Get())
        summary.Plots = grids->GetOpenedGridCount();
    summary.Coins = data.CoinAmount()->ToString();
    summary.Energy = data.Energy();
    summary.Calories = data.Calorie();
}

}  // namespace

std::variant<RunSummary, std::string> RunGame(const RunOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.DataDir, ec);
    if (ec) return "cannot use data directory '" + options.DataDir + "': " + ec.message();
    // A file that cannot be written is found out before the run rather than after it.
    for (const auto* path : {&options.StateOutPath, &options.RecordPath})
        if (*path && !std::ofstream(**path, std::ios::app)) return "cannot write '" + **path + "'";

    // Simulated time starts at the given UTC time, or at the wall clock's, and then moves only with the
    // frames, so the times the game saves do not depend on how fast the machine ran.
    engine::SteadyClock real;
    const engine::DateTime start = options.UtcStart.value_or(real.UtcNow());
    const double calendarLeft =
        static_cast<double>(engine::DateTime::MaxTicks - start.Ticks()) / engine::TimeSpan::TicksPerSecond;
    if (options.Seconds + 1.0 > calendarLeft)
        return std::string("the UTC start leaves too little of the calendar for the run");

    engine::Application::SetPersistentDataPath(options.DataDir);
    engine::Prefs::UseFile();
    // A given start also puts the device in UTC, so that what the game keeps in local time does not
    // depend on the zone of the machine that ran it.
    const engine::TimeSpan localOffset = options.UtcStart ? engine::TimeSpan() : real.LocalOffset();
    engine::Time::SetClock(std::make_shared<engine::ManualClock>(start, localOffset));
    engine::Random::InitState(options.Seed.value_or(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    // Offline: the device reports no network, so the backend's gate opens on the cached settings or the
    // defaults and no service reaches out.
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);

    try {
        content::RegisterContent();
    } catch (const content::MapDataError& e) {
        engine::Engine::ResetProcessState();
        return std::string(e.what());
    }
    engine::Engine::Boot(content::BootScene);

    const double dt = 1.0 / options.Fps;
    const long long frames = static_cast<long long>(std::ceil(options.Seconds * options.Fps - 1e-9));
    RunSummary summary;
    TouchFeeder feeder;
    TouchSink touches(feeder, options.RecordPath.has_value());
    std::size_t scripted = 0;
    while (summary.Frames < frames && !engine::Application::IsQuitRequested()) {
        // The frame's start, counted rather than summed, so that a recorded time replays in the same frame.
        touches.SetNow(static_cast<double>(summary.Frames) * dt);
        while (scripted < options.Script.size() && options.Script[scripted].Time <= touches.Now())
            touches.Play(options.Script[scripted++]);
        if (options.Player) options.Player(touches);
        if (options.BeforeFrame) options.BeforeFrame(summary.Frames);
        engine::Engine::RunFrame(dt);
        feeder.AfterFrame();
        ++summary.Frames;
    }
    // When the time is up the player leaves as a phone game is left: it loses focus and goes to the
    // background, where the jobs save their states, and is then quit; what settles on quit (a plot paid as
    // its drain is rounded off) is then followed up at once.
    if (!engine::Application::IsQuitRequested()) {
        engine::Engine::SetApplicationFocused(false);
        engine::Engine::SetApplicationPaused(true);
    }
    engine::Application::Quit();
    engine::Engine::Quit();
    summary.SimulatedSeconds = engine::Time::UnscaledTime();
    ReadGame(summary);
    const std::string state = options.StateOutPath ? StateDocumentText(summary.GameStarted) : std::string();
    engine::Engine::ResetProcessState();
    if (options.StateOutPath)
        if (auto error = WriteText(*options.StateOutPath, state)) return *error;
    if (options.RecordPath)
        if (auto error = WriteText(*options.RecordPath, TouchScript::Write(touches.Played()))) return *error;
    return summary;
}

std::string SummaryText(const RunSummary& summary, double wallSeconds) {
    char line[160];
    std::snprintf(line, sizeof line, "tondera: %lld frames, %.3f simulated seconds, %.3f wall seconds\n",
                  summary.Frames, summary.SimulatedSeconds, wallSeconds);
    std::string text = line;
    if (!summary.GameStarted) {
        text += "tondera: the game did not start (scene " + summary.Scene + ")\n";
        return text;
    }
    text += "tondera: scene " + summary.Scene + ", panel " + summary.Panel + "\n";
    text += "tondera: player level " + std::to_string(summary.PlayerLevel) + ", plots " +
            std::to_string(summary.Plots) + ", coins " + summary.Coins + ", energy " +
            FloatText(summary.Energy) + ", calories " + FloatText(summary.Calories) + "\n";
    return text;
}

}  // namespace app
