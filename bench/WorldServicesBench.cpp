#include <benchmark/benchmark.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vector3;

// A worker that walks from one random point of the open plots to the next, as the farm workers do.
struct Walker : engine::Behaviour {
    engine::NavMeshAgent* agent = nullptr;
    static Vector3 Somewhere() {
        return {engine::Random::Range(0.0f, 60.0f), 0.0f, engine::Random::Range(0.0f, 50.0f)};
    }
    void Start() override { agent->SetDestination(Somewhere()); }
    void Update() override {
        if (agent->RemainingDistance() < 0.2f) agent->SetDestination(Somewhere());
    }
};

// N agents on 30 open plots with obstacles on them.
void MakeAgents(int n) {
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            engine::NavMesh::AddArea(engine::NavRect::Around({col * 10.0f + 5, 0, row * 10.0f + 5}, 10, 10));
            engine::NavMesh::AddObstacle(
                engine::NavRect::Around({col * 10.0f + 5, 0, row * 10.0f + 5}, 2, 4));
        }
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = engine::SceneObject::Create("worker");
        o.GetTransform().SetPosition(Walker::Somewhere());
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        agent.SetSpeed(6.0f);
        o.AddComponent<Walker>().agent = &agent;
    }
}

// Cost of one frame of N agents; the per-agent figure is the frame time divided by N.
void BM_NavigationAgents(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    MakeAgents(n);
    engine::Engine::RunFrame(1.0 / 60);  // starts
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60);
    state.counters["ns_per_agent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_NavigationAgents)->Arg(200)->Unit(benchmark::kMicrosecond);

// A body that moves itself back and forth through the trigger zones.
struct Shuttle : engine::Behaviour {
    engine::Rigidbody* body = nullptr;
    float phase = 0.0f;
    void FixedUpdate() override {
        phase += engine::Time::FixedDeltaTime();
        Vector3 p = body->Position();
        body->MovePosition({p.x + (static_cast<int>(phase) % 2 == 0 ? 0.1f : -0.1f), p.y, p.z});
    }
};

// N colliders: three quarters static trigger zones, a quarter kinematic bodies with a sphere each, moving
// through the zones.
void MakeColliders(int n) {
    const int movers = n / 4;
    for (int i = 0; i < n - movers; ++i) {
        engine::SceneObject& zone = engine::SceneObject::Create("zone");
        zone.GetTransform().SetPosition(
            {static_cast<float>(i % 30) * 3.0f, 0, static_cast<float>(i / 30) * 3.0f});
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.IsTrigger = true;
        box.Size = {2, 2, 2};
    }
    for (int i = 0; i < movers; ++i) {
        engine::SceneObject& mover = engine::SceneObject::Create("mover");
        mover.GetTransform().SetPosition(
            {static_cast<float>(i % 30) * 3.0f + 1.0f, 0, static_cast<float>((i / 30) % 25) * 3.0f});
        auto& body = mover.AddComponent<engine::Rigidbody>();
        body.SetKinematic(true);
        mover.AddComponent<engine::SphereCollider>().Radius = 0.4f;
        mover.AddComponent<Shuttle>().body = &body;
    }
}

// Cost of one frame (with one physics step) of N colliders; the per-collider figure is the frame time
// divided by N.
void BM_CollidersWithTriggers(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    const auto n = static_cast<int>(state.range(0));
    MakeColliders(n);
    const double frame = engine::Time::FixedDeltaTime();
    engine::Engine::RunFrame(frame);
    for (auto _ : state) engine::Engine::RunFrame(frame);
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_CollidersWithTriggers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// N animators walking a looping clip with two clip events (a step each half), each heard by a handler.
void MakeAnimators(int n, long& steps) {
    static const auto controller = engine::AnimatorController::Builder("Walker")
                                       .Float("Speed", 1.0f)
                                       .State("Walk", 0.5f)
                                       .Loop()
                                       .SpeedParameter("Speed")
                                       .Event(0.25f, "OnStep")
                                       .Event(0.75f, "OnStep")
                                       .Build();
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = engine::SceneObject::Create("walker");
        auto& animator = o.AddComponent<engine::Animator>();
        animator.SetController(controller);
        animator.SetFloat("Speed", 0.5f + static_cast<float>(i % 10) * 0.1f);
        animator.SetMessageHandler("OnStep", [&steps](const engine::AnimationEvent&) { ++steps; });
    }
}

// One frame of the world's moving parts together: 1,000 animators with clip events, 200 agents and 1,000
// colliders with triggers (one physics step per frame); the per-object figure is the frame time divided by
// the 2,200 objects.
void BM_WorldFrame(benchmark::State& state) {
    engine::Engine::ResetProcessState();
    long steps = 0;
    MakeAnimators(1000, steps);
    MakeAgents(200);
    MakeColliders(1000);
    const double frame = engine::Time::FixedDeltaTime();
    engine::Engine::RunFrame(frame);
    for (auto _ : state) engine::Engine::RunFrame(frame);
    benchmark::DoNotOptimize(steps);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2200,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::ResetProcessState();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
