#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <variant>

#include "app/run/Autoplay.h"
#include "app/run/GameRun.h"
#include "app/run/UtcText.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The sanitizer build runs each benchmark once to keep it working (bench_smoke); there a short span stands
// in for the long ones.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kInstrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kInstrumented = true;
#else
constexpr bool kInstrumented = false;
#endif
#else
constexpr bool kInstrumented = false;
#endif

// The process's processor time, which a shared machine inflates less than the wall clock.
double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct DataDir {
    DataDir() : path(fs::temp_directory_path() / ("tondera-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~DataDir() { fs::remove_all(path); }
    fs::path path;
};

app::RunOptions AutoplayOptions(const DataDir& dir, double seconds) {
    app::RunOptions options;
    options.Seconds = seconds;
    options.Fps = 60.0;
    options.DataDir = dir.path.string();
    options.Seed = 1;
    options.UtcStart = app::ParseUtcTime("2026-03-01T08:00:00Z");
    options.Player = app::Autoplay::Player(1);
    return options;
}

// One frame of the shipped main scene in steady play: the game booted and played by the stand-in for a
// warm-up, then each frame timed from one frame's start to the next (the stand-in's share included).
void BM_MainSceneFrame(benchmark::State& state) {
    const double warmUp = kInstrumented ? 5.0 : 120.0;
    const double measured = kInstrumented ? 1.0 : 60.0;
    for (auto _ : state) {
        DataDir dir;
        app::RunOptions options = AutoplayOptions(dir, warmUp + measured);
        const long long firstTimed = static_cast<long long>(warmUp * options.Fps);
        Clock::time_point started;
        double cpuStarted = 0.0;
        long long timed = 0;
        options.BeforeFrame = [&](long long frame) {
            if (frame == firstTimed) {
                started = Clock::now();
                cpuStarted = CpuSeconds();
            }
            if (frame > firstTimed) ++timed;
        };
        const auto outcome = app::RunGame(options);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double cpu = CpuSeconds() - cpuStarted;
        if (std::holds_alternative<std::string>(outcome) || timed == 0) {
            state.SkipWithError("the run did not start");
            return;
        }
        // The last frame's end is the run's end, quit included; its share is small over a minute of frames.
        const double perFrame = seconds / static_cast<double>(timed + 1);
        state.SetIterationTime(perFrame);
        state.counters["us_per_frame"] = perFrame * 1e6;
        state.counters["cpu_us_per_frame"] = cpu / static_cast<double>(timed + 1) * 1e6;
    }
}
BENCHMARK(BM_MainSceneFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// A simulated hour of autoplay at 60 frames a second (216,000 frames): wall time, and the process's peak
// resident memory afterwards (run this benchmark alone for a figure of its own).
void BM_AutoplayHour(benchmark::State& state) {
    const double seconds = kInstrumented ? 5.0 : 3600.0;
    for (auto _ : state) {
        DataDir dir;
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        const auto outcome = app::RunGame(AutoplayOptions(dir, seconds));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_s"] = CpuSeconds() - cpuStart;
        if (std::holds_alternative<std::string>(outcome)) {
            state.SkipWithError("the run did not start");
            return;
        }
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["frames"] = static_cast<double>(std::get<app::RunSummary>(outcome).Frames);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AutoplayHour)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
