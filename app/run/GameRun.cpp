#include "app/run/GameRun.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

#include "app/run/AdViewer.h"
#include "app/run/RunCounters.h"
#include "app/run/SceneSnapshot.h"
#include "app/run/StateDocument.h"
#include "app/run/TouchFeeder.h"
#include "app/run/TouchScript.h"
#include "app/run/TouchSink.h"
#include "backend/core/ZanGmState.h"
#include "content/Content.h"
#include "content/boot/BackendSettings.h"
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
#include "platform/ads/AdMediation.h"
#include "platform/http/HttpClient.h"
#include "platform/network/Reachability.h"

namespace app {

namespace {

// The longest real time a run waits at its end for the answers to what it sent last.
constexpr std::chrono::seconds kLastAnswersWait{15};
// How long one frame waits for the transfers under way before it runs anyway.
constexpr std::chrono::seconds kTransferWait{15};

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

// The activity kinds' names, in the order of their values.
constexpr std::pair<game::MiniGames, const char*> kActivityNames[] = {
    {game::MiniGames::WalkingPad, "WalkingPad"},
    {game::MiniGames::Boxing, "Boxing"},
    {game::MiniGames::GymCenter, "GymCenter"},
    {game::MiniGames::Barbell, "Barbell"},
    {game::MiniGames::CandyTree, "CandyTree"},
    {game::MiniGames::WallClimb, "WallClimb"},
    {game::MiniGames::RopeJump, "RopeJump"},
    {game::MiniGames::Farm, "Farm"},
    {game::MiniGames::Animal, "Animal"},
    {game::MiniGames::RandomCoin, "RandomCoin"},
    {game::MiniGames::GatoradeFarm, "GatoradeFarm"},
};

std::string KindNames(int kinds) {
    std::string names;
    for (const auto& [kind, name] : kActivityNames) {
        if ((kinds & static_cast<int>(kind)) == 0) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

void ReadGame(RunSummary& summary, const RunCounters& counters) {
    summary.Scene = engine::SceneManager::GetActiveScene().Name();
    summary.Panel = ActivePanel();
    summary.ActivitiesPlayed = counters.ActivitiesPlayed();
    summary.ActivityKinds = counters.ActivityKinds();
    summary.AdvertsShown = counters.AdvertsShown();
    summary.ReportsSent = counters.ReportsSent();
    summary.ReportsAcknowledged = counters.ReportsAcknowledged();
    summary.JourneysEnded = counters.JourneysEnded();
    summary.PaidKinds = counters.PaidKinds();
    summary.MostPlots = counters.MostPlots();
    summary.MostRegions = counters.MostRegions();
    game::GameController* controller =
        game::GameController::IsInstantiated() ? game::GameController::Instance() : nullptr;
    if (!controller || !controller->IsInitialized()) return;
    game::PlayerData& data = game::PlayerData::Instance();
    summary.GameStarted = true;
    summary.PlayerLevel = data.PlayerLevel();
    if (game::GridController* grids = controller->GridController.Get())
        summary.Plots = grids->GetOpenedGridCount();
    summary.RegionsUnlocked = RunCounters::UnlockedRegions();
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
    for (const auto* path : {&options.StateOutPath, &options.RecordPath, &options.SnapshotPath})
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
    RunCounters counters;
    if (options.BackendUrl) {
        // Online: the player data lives at the backend too, so the game starts after the handshake, from
        // the server's copy.
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::LocalNetwork);
        ZantraGM::ZanGmState::SetZanGmBaseUrl(*options.BackendUrl);
        content::BackendSettings backend = content::Backend();
        backend.RemotePlayerData = true;
        content::SetBackend(std::move(backend));
        counters.Start(RunCounters::Network::Open);
    } else {
        // Offline: the device reports no network, so the backend's gate opens on the cached settings or
        // the defaults, and whatever would still be sent is refused on the device.
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        counters.Start(RunCounters::Network::Closed);
    }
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
    SceneSnapshot snapshot;
    AdViewer viewer(platform::DefaultAdMediation::Instance());
    while (summary.Frames < frames && !engine::Application::IsQuitRequested()) {
        // The frame's start, counted rather than summed, so that a recorded time replays in the same frame.
        touches.SetNow(static_cast<double>(summary.Frames) * dt);
        while (scripted < options.Script.size() && options.Script[scripted].Time <= touches.Now())
            touches.Play(options.Script[scripted++]);
        // A player does not touch the game through a full-screen advert: on a phone it lies on top. A script
        // plays as written.
        if (options.Player && !viewer.CoversTheScreen()) options.Player(touches);
        if (options.BeforeFrame) options.BeforeFrame(summary.Frames);
        // Online, simulated time stands still while a transfer is under way: an answer arrives at the start
        // of the frame after the one that asked, however busy the machine, so a run plays the same frames.
        if (options.BackendUrl) platform::DefaultHttpClient::Instance().AwaitTransfers(kTransferWait);
        engine::Engine::RunFrame(dt);
        feeder.AfterFrame();
        counters.AfterFrame();
        viewer.AfterFrame(static_cast<double>(summary.Frames + 1) * dt);
        if (options.SnapshotPath) snapshot.SampleAvatar();
        ++summary.Frames;
    }
    // The last frame's world, before leaving changes anything.
    const std::string picture = options.SnapshotPath ? snapshot.Svg() : std::string();
    // When the time is up the player leaves as a phone game is left: it loses focus and goes to the
    // background, where the jobs save their states, and is then quit; what settles on quit (a plot paid as
    // its drain is rounded off) is then followed up at once.
    if (!engine::Application::IsQuitRequested()) {
        engine::Engine::SetApplicationFocused(false);
        engine::Engine::SetApplicationPaused(true);
        // What going to the background sent (the last session report, its acknowledgement) is waited
        // for, so that the server's copy is the one this run leaves; the frames go on meanwhile, since
        // answers are delivered at a frame's start.
        const auto limit = std::chrono::steady_clock::now() + kLastAnswersWait;
        while (counters.RequestsInFlight() > 0 && std::chrono::steady_clock::now() < limit) {
            engine::Engine::RunFrame(dt);
            ++summary.Frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    engine::Application::Quit();
    engine::Engine::Quit();
    summary.SimulatedSeconds = engine::Time::UnscaledTime();
    ReadGame(summary, counters);
    const std::string state = options.StateOutPath
                                  ? StateDocumentText(summary.GameStarted, counters.ReportedPlayerData())
                                  : std::string();
    engine::Engine::ResetProcessState();
    if (options.StateOutPath)
        if (auto error = WriteText(*options.StateOutPath, state)) return *error;
    if (options.SnapshotPath)
        if (auto error = WriteText(*options.SnapshotPath, picture)) return *error;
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
    } else {
        text += "tondera: scene " + summary.Scene + ", panel " + summary.Panel + "\n";
        text += "tondera: player level " + std::to_string(summary.PlayerLevel) + ", plots " +
                std::to_string(summary.Plots) + ", regions " + std::to_string(summary.RegionsUnlocked) +
                ", coins " + summary.Coins + ", energy " + FloatText(summary.Energy) + ", calories " +
                FloatText(summary.Calories) + "\n";
    }
    text += "tondera: activities played " + std::to_string(summary.ActivitiesPlayed);
    if (summary.ActivityKinds != 0) text += " (" + KindNames(summary.ActivityKinds) + ")";
    text += ", adverts shown " + std::to_string(summary.AdvertsShown) + ", reports sent " +
            std::to_string(summary.ReportsSent) + ", acknowledged " +
            std::to_string(summary.ReportsAcknowledged) + "\n";
    if (summary.GameStarted) {
        text += "tondera: journeys ended " + std::to_string(summary.JourneysEnded) + ", most plots open " +
                std::to_string(summary.MostPlots) + ", most regions unlocked " +
                std::to_string(summary.MostRegions) + ", paid by " +
                (summary.PaidKinds != 0 ? KindNames(summary.PaidKinds) : std::string("none")) + "\n";
    }
    return text;
}

}  // namespace app
