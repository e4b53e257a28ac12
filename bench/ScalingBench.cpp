#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"

// Costs that must grow with the work and no faster: each benchmark runs at 1,000 and 16,000 items, and its
// per_item counter (time per item) should stay about the same between the two.
//
// The event benchmarks do the same 16,000 subscriptions (or removals) in every pass, on 16 events of 1,000
// handlers or on one of 16,000, so that both sizes use the same memory and only the length of the list
// differs. The destruction benchmarks destroy a world of N objects in one frame, so the world grows with N;
// their second argument 1 starts each timed pass with cold caches, as when a scene built long before is torn
// down (with warm caches, argument 0, 1,000 objects fit in the processor's private cache and 16,000 do not,
// so those figures also show the memory hierarchy). The idle frames over the same worlds show what a plain
// walk over N objects costs per object at each size, on the same memory.
namespace {

constexpr std::size_t kHandlersPerPass = 16000;

// Evicts the caches: sweeps a buffer larger than the last-level cache.
void ColdCaches() {
    static std::vector<unsigned char> sweep(64u << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<unsigned char>(sweep[i] + 1);
    benchmark::ClobberMemory();
}

void PerItem(benchmark::State& state, std::size_t items) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * items,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Listener {
    int calls = 0;
    void On(int) { ++calls; }
};

// Member-function subscriptions on distinct objects, N to an event.
void BM_Subscribe(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Listener> listeners(kHandlersPerPass);
    std::vector<engine::Event<int>> events(kHandlersPerPass / n);
    for (auto _ : state) {
        for (std::size_t e = 0; e < events.size(); ++e)
            for (std::size_t i = 0; i < n; ++i) events[e].Subscribe(&listeners[e * n + i], &Listener::On);
        benchmark::DoNotOptimize(events.back().Count());
        state.PauseTiming();
        for (auto& e : events) e.Clear();
        state.ResumeTiming();
    }
    PerItem(state, kHandlersPerPass);
}
BENCHMARK(BM_Subscribe)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// N subscriptions to an event, removed in a shuffled order.
void BM_UnsubscribeShuffled(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Listener> listeners(kHandlersPerPass);
    std::vector<engine::Event<int>> events(kHandlersPerPass / n);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t e = 0; e < events.size(); ++e)
            for (std::size_t i = 0; i < n; ++i) events[e].Subscribe(&listeners[e * n + i], &Listener::On);
        state.ResumeTiming();
        for (std::size_t e = 0; e < events.size(); ++e)
            for (std::size_t i : order) events[e].Unsubscribe(&listeners[e * n + i], &Listener::On);
        benchmark::DoNotOptimize(events.back().Count());
    }
    PerItem(state, kHandlersPerPass);
}
BENCHMARK(BM_UnsubscribeShuffled)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

engine::Event<int>& Static() {
    static engine::Event<int> e;
    return e;
}

// Subscribes to a static event while enabled, as plots and workers do.
struct Subscriber : engine::Behaviour {
    int calls = 0;
    void OnEnable() override { Static().Subscribe(this, &Subscriber::On); }
    void OnDisable() override { Static().Unsubscribe(this, &Subscriber::On); }
    void On(int) { ++calls; }
};

// Hosts one routine, waiting on a timer as most of the game's routines do (stepping them is measured in
// RoutinesBench).
struct Host : engine::Behaviour {
    void Start() override { engine::Routines::Start(*this, Idle()); }
    engine::Routine Idle() {
        for (;;) co_await engine::WaitForSeconds(3600.0f);
    }
};

// Builds a world of N objects, each with one behaviour of type B (children of one parent, or roots), runs a
// frame so that they are all enabled and started, then times one frame in which every object is destroyed
// (destroy != 0) or nothing happens. The idle frame is what any frame over that world costs (its update
// passes look at every running behaviour): the destroying frame costs that and the destruction.
template <class B>
void TimeFrame(benchmark::State& state, bool asChildren, bool destroy) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::ResetProcessState();
        Static().Clear();
        engine::SceneObject* parent = asChildren ? &engine::SceneObject::Create("parent") : nullptr;
        std::vector<engine::SceneObject*> objects;
        objects.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            auto& o = engine::SceneObject::Create("object", parent ? &parent->GetTransform() : nullptr);
            o.AddComponent<B>();
            objects.push_back(&o);
        }
        engine::Engine::RunFrame(1.0 / 60);
        if (state.range(1) != 0) ColdCaches();
        state.ResumeTiming();
        if (destroy)
            for (auto* o : objects) engine::SceneObject::Destroy(*o);
        engine::Engine::RunFrame(1.0 / 60);
        benchmark::DoNotOptimize(Static().Count());
        benchmark::DoNotOptimize(engine::Routines::RunningCount());
    }
    PerItem(state, n);
    engine::Engine::ResetProcessState();
    Static().Clear();
}

// N children of one parent, each with a behaviour subscribed to a static event, destroyed in one frame
// (each leaves its parent, the running list and the event).
void BM_DestroySubscribers(benchmark::State& state) {
    TimeFrame<Subscriber>(state, true, true);
}
void BM_IdleFrameOfSubscribers(benchmark::State& state) {
    TimeFrame<Subscriber>(state, true, false);
}
BENCHMARK(BM_DestroySubscribers)
    ->ArgsProduct({{1000, 16000}, {0, 1}})
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
// Each pass rebuilds the world untimed, so a short timed part needs a short minimum time.
BENCHMARK(BM_IdleFrameOfSubscribers)
    ->ArgsProduct({{1000, 16000}, {0, 1}})
    ->MinTime(0.02)
    ->Unit(benchmark::kMicrosecond);

// N root objects, each hosting a running routine, destroyed in one frame.
void BM_DestroyRoutineHosts(benchmark::State& state) {
    TimeFrame<Host>(state, false, true);
}
void BM_IdleFrameOfRoutineHosts(benchmark::State& state) {
    TimeFrame<Host>(state, false, false);
}
BENCHMARK(BM_DestroyRoutineHosts)
    ->ArgsProduct({{1000, 16000}, {0, 1}})
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameOfRoutineHosts)
    ->ArgsProduct({{1000, 16000}, {0, 1}})
    ->MinTime(0.02)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
