#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"

namespace {

// A controller shaped like a character's: two looping states with events, a one-shot back by its exit
// time, cross-fades between them.
std::shared_ptr<const engine::AnimatorController> Controller() {
    return engine::AnimatorController::Builder("Bench")
        .Bool("Moving")
        .Float("Speed", 1.0f)
        .Trigger("Wave")
        .State("Idle", 1.0f)
        .Loop()
        .Event(0.25f, "Step")
        .Event(0.5f, "Swing")
        .State("Walk", 0.6f)
        .Loop()
        .SpeedParameter("Speed")
        .Event(0.1f, "Step")
        .Event(0.6f, "Land")
        .State("Wave", 1.2f)
        .Event(1.0f, "Done")
        .Transition("Idle", "Walk")
        .When("Moving")
        .Duration(0.2f)
        .Transition("Walk", "Idle")
        .WhenNot("Moving")
        .Duration(0.2f)
        .Transition("Idle", "Wave")
        .When("Wave")
        .Transition("Wave", "Idle")
        .ExitTime(1.0f)
        .Build();
}

// One frame of N animators, every one with a handler for each of its events, switching state now and then;
// the per-animator figure is the frame time divided by N.
void BM_AnimatorsWithClipEvents(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    auto controller = Controller();
    long heard = 0;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = engine::SceneObject::Create("Animated");
        auto& a = o.AddComponent<engine::Animator>();
        a.SetController(controller);
        a.SetFloat("Speed", 0.5f + static_cast<float>(i % 7) * 0.25f);
        for (const char* name : {"Step", "Swing", "Land", "Done"})
            a.SetMessageHandler(name, [&heard](const engine::AnimationEvent&) { ++heard; });
        animators.push_back(&a);
    }
    engine::Engine::RunFrame(1.0 / 60);
    long frame = 0;
    for (auto _ : state) {
        // A tenth of the animators change what they do each frame.
        for (std::size_t i = static_cast<std::size_t>(frame % 10); i < animators.size(); i += 10) {
            animators[i]->SetBool("Moving", frame % 20 < 10);
            if (frame % 30 == 0) animators[i]->SetTrigger("Wave");
        }
        ++frame;
        engine::Engine::RunFrame(1.0 / 60);
    }
    benchmark::DoNotOptimize(heard);
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_AnimatorsWithClipEvents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of N looping emitters (30 particles a second, 1 s each) whose particles collide with a wall
// of colliders; the per-emitter figure is the frame time divided by N.
void BM_CollidingParticleSystems(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = engine::SceneObject::Create("Emitter");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 4.0f, static_cast<float>(i / 10) * 4.0f, 0});
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        ps.RateOverTime = 30.0f;
        ps.StartSpeed = 8.0f;
        ps.StartLifetime = 1.0f;
        ps.CollisionEnabled = true;
        systems.push_back(&ps);
        engine::SceneObject& wall = engine::SceneObject::Create("Wall");
        wall.GetTransform().SetPosition(o.GetTransform().Position() + engine::Vector3{0, 0, 6});
        wall.AddComponent<engine::BoxCollider>().Size = {3, 3, 0.5f};
    }
    for (int i = 0; i < 60; ++i) engine::Engine::RunFrame(1.0 / 60);  // full of particles
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    int particles = 0;
    for (auto* ps : systems) particles += ps->ParticleCount();
    state.counters["particles"] = particles;
    state.counters["ns_per_emitter"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * std::max(particles, 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_CollidingParticleSystems)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
