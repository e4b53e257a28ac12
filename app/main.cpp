// The headless game: runs the frame loop on simulated time, as fast as the machine allows.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/run/Autoplay.h"
#include "app/run/DataDirectory.h"
#include "app/run/GameRun.h"
#include "app/run/TouchScript.h"
#include "app/run/UtcText.h"

namespace {

// CLI11's range checks let NaN through (every comparison with it is false), and the frame count is made
// from these values by a float-to-integer conversion, so a number that is not finite is refused first.
// The text is read as CLI11 reads it (strtod's forms: "nan", "inf", "infinity", any case and sign).
const CLI::Validator FiniteNumber(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && *end == '\0' && !std::isfinite(value))
            return "'" + text + "' is not a finite number";
        return {};
    },
    "FINITE");

// An ISO 8601 UTC time, as --utc-start takes it.
const CLI::Validator UtcTime(
    [](std::string& text) -> std::string {
        if (app::ParseUtcTime(text)) return {};
        return "'" + text + "' is not an ISO 8601 UTC time such as 2026-03-01T08:00:00Z";
    },
    "UTC");

// The client speaks plain HTTP or HTTPS to a host; anything else would only fail later, or go elsewhere.
const CLI::Validator BackendAddress(
    [](std::string& text) -> std::string {
        for (const char* scheme : {"http://", "https://"})
            if (text.rfind(scheme, 0) == 0 && text.size() > std::string_view(scheme).size()) return {};
        return "'" + text + "' is not an http:// or https:// address";
    },
    "URL");

int Run(const app::RunOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    auto outcome = app::RunGame(options);
    if (const auto* error = std::get_if<std::string>(&outcome)) {
        std::fprintf(stderr, "tondera: %s\n", error->c_str());
        return 2;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fputs(app::SummaryText(std::get<app::RunSummary>(outcome), wall).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Tondera, headless: the game's frame loop on simulated time"};
    cli.require_subcommand(1);
    app::RunOptions options;
    std::optional<std::string> dataDir;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> utcStart;
    auto* run = cli.add_subcommand("run", "Run the game headless, from the boot scene into the game");
    run->add_option("--seconds", options.Seconds, "Simulated seconds to run")
        ->check(FiniteNumber)
        ->check(CLI::Range(0.0, 1.0e7));
    run->add_option("--fps", options.Fps, "Simulated frames per second")
        ->check(FiniteNumber)
        ->check(CLI::Range(1.0, 10000.0));
    run->add_option("--data-dir", dataDir,
                    "Directory for the game's saved data (default $XDG_DATA_HOME/tondera, else "
                    "~/.local/share/tondera)");
    run->add_option("--seed", seed, "Seed of the engine's random source (default: from the clock)");
    run->add_option("--utc-start", utcStart,
                    "Where the simulated UTC clock starts, ISO 8601 UTC (default: the wall clock now)")
        ->check(UtcTime);
    std::optional<std::string> script;
    auto* scriptOption = run->add_option("--script", script, "Touch script to play (one event a line)");
    run->add_option("--record", options.RecordPath, "Write the touches the run played as a touch script")
        ->excludes(scriptOption);
    bool autoplay = false;
    run->add_flag("--autoplay", autoplay,
                  "A player stand-in plays: it follows the guide arrow and taps through the screens")
        ->excludes(scriptOption);
    run->add_option("--state-out", options.StateOutPath,
                    "Write what the game saved (player data, job states, every preference) as JSON");
    run->add_option("--snapshot", options.SnapshotPath,
                    "Write a top-down SVG picture of the world at the end");
    run->add_option("--backend", options.BackendUrl,
                    "The backend's base address (http://host:port); without it the game runs offline")
        ->check(BackendAddress);
    CLI11_PARSE(cli, argc, argv);
    if (!*run) return 0;

    if (dataDir) {
        options.DataDir = *dataDir;
    } else if (auto fallback = app::DefaultDataDirectory()) {
        options.DataDir = *fallback;
    } else {
        std::fprintf(stderr, "tondera: no home directory to keep the data in; give one with --data-dir\n");
        return 2;
    }
    options.Seed = seed;
    if (utcStart) options.UtcStart = app::ParseUtcTime(*utcStart);
    if (autoplay) options.Player = app::Autoplay::Player(seed.value_or(0));
    if (script) {
        auto events = app::TouchScript::ReadFile(*script);
        if (const auto* error = std::get_if<std::string>(&events)) {
            std::fprintf(stderr, "tondera: %s\n", error->c_str());
            return 2;
        }
        options.Script = std::move(std::get<std::vector<app::TouchEvent>>(events));
    }
    return Run(options);
}
