#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "foundation/scheduling/CoroutineController.h"

namespace {

using ZantraCoroutine::CoroutineController;

constexpr int kRoutines = 10000;
constexpr int kFrames = 60;

struct Ticker {
    int ticks = 0;
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    keys.reserve(kRoutines);
    for (int i = 0; i < kRoutines; ++i) keys.push_back("routine" + std::to_string(i));
    return keys;
}

// The whole life of 10,000 keyed routines: started under their keys, stepped for 60 frames, stopped by key,
// and the frame in which their stops are reported. The counter is the cost per routine per frame.
void BM_KeyedRoutinesStartStepStop(benchmark::State& state) {
    const auto keys = Keys();
    Ticker ticker;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::ResetProcessState();
        state.ResumeTiming();
        for (const auto& key : keys) CoroutineController::StartCoroutine(ticker.Tick(), key);
        for (int f = 0; f < kFrames; ++f) engine::Engine::RunFrame(1.0 / 60);
        for (const auto& key : keys) CoroutineController::StopCoroutine(key);
        engine::Engine::RunFrame(1.0 / 60);
    }
    benchmark::DoNotOptimize(ticker.ticks);
    state.counters["per_routine_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines * (kFrames + 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_KeyedRoutinesStartStepStop)->Unit(benchmark::kMillisecond);

// One frame with 10,000 keyed routines running; the counter is the stepping cost per routine.
void BM_KeyedRoutinesFrame(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto keys = Keys();
    Ticker ticker;
    for (const auto& key : keys) CoroutineController::StartCoroutine(ticker.Tick(), key);
    engine::Engine::RunFrame(1.0 / 60);
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    benchmark::DoNotOptimize(ticker.ticks);
    state.counters["per_routine_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_KeyedRoutinesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
