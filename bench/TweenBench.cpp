/*
 * Measures what a frame costs while many endlessly looping tweens run: transform moves, getter and
 * setter tweens, and two-step sequences. Each benchmark resets the engine's process-wide state,
 * creates its tweens, runs one untimed frame so that start-up work stays out of the figures, then
 * times whole frames. The counters divide that time by the number of tweens or sequence children,
 * and a closing reset keeps one benchmark's world out of the next.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame with N running transform tweens (endless yoyo moves, so every frame advances all of them).
void BM_TweenFrame_Move(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = engine::SceneObject::Create("t");
        engine::Tweens::Move(o.GetTransform(), {10, 0, 0}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Engine::RunFrame(1.0 / 60);  // start them
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    // An inverted rate is elapsed time divided by the count: 100 frames of 10,000 tweens in 0.05 s
    // give 50 ns each.
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_TweenFrame_Move)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with value tweens through a getter and a setter, each with an update callback.
void BM_TweenFrame_Value(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    // Sized once and never grown, because the lambdas below keep references to its elements and a
    // reallocation would leave them dangling.
    std::vector<float> values(static_cast<std::size_t>(n));
    int updates = 0;
    for (auto& v : values)
        engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, engine::LoopType::Restart)
            .OnUpdate([&updates] { ++updates; });
    engine::Engine::RunFrame(1.0 / 60);
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    benchmark::DoNotOptimize(updates);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The reset must come while values and updates are still alive, since the tweens' callbacks
    // refer to both.
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_TweenFrame_Value)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of two moves each, looping: the per-child cost of the timeline.
void BM_TweenFrame_Sequence(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    // Two children per sequence make n children in all, which is what the counter divides by:
    // 10,000 gives 5,000 sequences. An even n keeps that exact.
    for (int i = 0; i < n / 2; ++i) {
        auto& o = engine::SceneObject::Create("s");
        // The second move ends at height 0, where the object began, so each one-second loop
        // restarts without a jump.
        engine::Tweens::MakeSequence()
            .Append(engine::Tweens::LocalMoveY(o.GetTransform(), 1.0f, 0.5f))
            .Append(engine::Tweens::LocalMoveY(o.GetTransform(), 0.0f, 0.5f))
            .SetLoops(-1, engine::LoopType::Restart);
    }
    engine::Engine::RunFrame(1.0 / 60);
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    state.counters["ns_per_child"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_TweenFrame_Sequence)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
