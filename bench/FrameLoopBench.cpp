#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// Cost of one frame with N active behaviours; the per-behaviour figure is the frame time divided by N.
void BM_FrameLoop(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::SceneObject::Create("s").AddComponent<Spinner>();
    engine::Engine::RunFrame(1.0 / 60);  // starts
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
