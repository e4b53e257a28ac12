/*
 * Connects a static launch event to every enabled launcher and plays each one's batches in a
 * coroutine. Launch raises LaunchBegin, each subscriber starts its sequence afresh, and LaunchEnd
 * follows when a sequence runs to its end.
 */
#include "game/world/feedback/ConfettiBehaviour.h"

#include "engine/core/ProcessState.h"
#include "engine/rendering/ParticleSystem.h"

namespace game {

namespace {

struct ConfettiEvents {
    engine::Event<> launchBegin;
    engine::Event<> launchEnd;
};

ConfettiEvents& Events() {
    static engine::ProcessLocal<ConfettiEvents> events;
    return *events;
}

// Delays this short play at once.
constexpr float kNoDelay = 0.01f;

}  // namespace

engine::Event<>& ConfettiBehaviour::LaunchBegin() {
    return Events().launchBegin;
}
engine::Event<>& ConfettiBehaviour::LaunchEnd() {
    return Events().launchEnd;
}

void ConfettiBehaviour::Launch() {
    LaunchBegin().Raise();
}

void ConfettiBehaviour::OnEnable() {
    LaunchBegin().Subscribe(this, &ConfettiBehaviour::OnLaunchBegin);
}

void ConfettiBehaviour::OnDisable() {
    LaunchBegin().Unsubscribe(this, &ConfettiBehaviour::OnLaunchBegin);
}

void ConfettiBehaviour::OnLaunchBegin() {
    // A sequence cut short here does not reach its LaunchEnd; only the new one can announce an
    // end.
    _routine.Stop();
    _routine = engine::Routines::Start(*this, PlaySequence());
}

engine::Routine ConfettiBehaviour::PlaySequence() {
    for (const ConfettiBatch& batch : Batches) {
        // Delays add up: batches with 0, 0.5 and 0.5 play at about 0, 0.5 and 1 second.
        if (batch.Delay > kNoDelay) co_await engine::WaitForSeconds(batch.Delay);
        for (const auto& confetti : batch.Confettis) {
            engine::ParticleSystem* system = confetti.Get();
            if (!system) continue;
            // Stopping and clearing first removes particles left from an earlier launch, so the
            // burst starts from empty.
            system->Stop();
            system->Clear();
            system->Play();
        }
    }
    if (DelayAfterSequence > kNoDelay) co_await engine::WaitForSeconds(DelayAfterSequence);
    // With two launchers enabled, one launch can raise this twice.
    LaunchEnd().Raise();
}

}  // namespace game
