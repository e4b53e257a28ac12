// The headless game: runs the frame loop on simulated time, as fast as the machine allows.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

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

int Run(double seconds, double fps, const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "tondera: cannot use data directory '%s': %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Prefs::UseFile();
    // Simulated time starts at the real wall-clock time, so dates the game stores are believable.
    engine::SteadyClock real;
    engine::Time::SetClock(std::make_shared<engine::ManualClock>(real.UtcNow(), real.LocalOffset()));
    engine::Random::InitState(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    content::RegisterContent();
    auto wallStart = std::chrono::steady_clock::now();
    engine::Engine::Boot(content::BootScene);

    const double dt = 1.0 / fps;
    const long long frames = static_cast<long long>(std::ceil(seconds * fps - 1e-9));
    long long done = 0;
    while (done < frames && !engine::Application::IsQuitRequested()) {
        engine::Engine::RunFrame(dt);
        ++done;
    }
    engine::Engine::Quit();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("tondera: %lld frames, %.3f simulated seconds, %.3f wall seconds\n", done,
                engine::Time::UnscaledTime(), wall);
    engine::Engine::ResetProcessState();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tondera, headless: the game's frame loop on simulated time"};
    app.require_subcommand(1);
    double seconds = 10.0, fps = 60.0;
    std::string dataDir = "tondera-data";
    auto* run = app.add_subcommand("run", "Run the game headless on the boot scene");
    run->add_option("--seconds", seconds, "Simulated seconds to run")
        ->check(FiniteNumber)
        ->check(CLI::Range(0.0, 1.0e7));
    run->add_option("--fps", fps, "Simulated frames per second")
        ->check(FiniteNumber)
        ->check(CLI::Range(1.0, 10000.0));
    run->add_option("--data-dir", dataDir, "Directory for the game's saved data");
    CLI11_PARSE(app, argc, argv);
    if (*run) return Run(seconds, fps, dataDir);
    return 0;
}
