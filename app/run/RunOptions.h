#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/run/TouchEvent.h"

#include "engine/core/DateTime.h"

namespace app {

class TouchSink;

// What `tondera run` was asked for.
struct RunOptions {
    double Seconds = 10.0;
    double Fps = 60.0;
    std::string DataDir;
    // The engine's random source; none seeds it from the clock.
    std::optional<std::uint32_t> Seed;
    // Where the simulated UTC clock starts; none starts it at the wall clock's time.
    std::optional<engine::DateTime> UtcStart;
    // The backend's base address (--backend); none runs offline: the device has no network, remote player
    // data is off and no request leaves the machine.
    std::optional<std::string> BackendUrl;
    // Where the saved state is written as a JSON document at the end (--state-out).
    std::optional<std::string> StateOutPath;
    // Where a top-down SVG picture of the world at the last frame is written (--snapshot).
    std::optional<std::string> SnapshotPath;
    // Touches played at their times (--script).
    std::vector<TouchEvent> Script;
    // Where the touches the run played are written as a touch script at the end (--record).
    std::optional<std::string> RecordPath;
    // A player stand-in, called before every frame after the script's due touches: what it hands the sink
    // is played and, with a record path, recorded.
    std::function<void(TouchSink& touches)> Player;
    // Called before every frame with the frame's index (tests script input here).
    std::function<void(long long frame)> BeforeFrame;
};

// What the run ended with, as it printed it.
struct RunSummary {
    long long Frames = 0;
    double SimulatedSeconds = 0.0;
    // Empty when the game never reached the main scene.
    std::string Scene;
    std::string Panel;
    bool GameStarted = false;
    int PlayerLevel = 0;
    int Plots = 0;
    int RegionsUnlocked = 0;
    std::string Coins;
    float Energy = 0.0f;
    float Calories = 0.0f;
    // Activities that ended during the run, and their kinds (game::MiniGames values or-ed together).
    int ActivitiesPlayed = 0;
    int ActivityKinds = 0;
    int AdvertsShown = 0;
    // Backend session reports posted, and those the server accepted.
    int ReportsSent = 0;
    int ReportsAcknowledged = 0;
    // Journeys ended, the kinds of activity that paid, and the most plots open and regions unlocked at
    // once (a journey's end closes them again).
    int JourneysEnded = 0;
    int PaidKinds = 0;
    int MostPlots = 0;
    int MostRegions = 0;
};

}  // namespace app
