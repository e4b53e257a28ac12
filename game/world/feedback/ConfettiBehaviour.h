#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// One burst of a confetti launch: its particle systems, played after the delay.
struct ConfettiBatch {
    std::vector<engine::Ref<engine::ParticleSystem>> Confettis;
    // Seconds of game time before the batch plays; 0.01 or less plays it with the batch before.
    float Delay = 0.0f;
};

// A confetti launcher: while enabled, every launch plays its batches in order, from the first again when
// a launch comes during a sequence, and then announces the end.
class ConfettiBehaviour : public engine::Behaviour {
  public:
    // Raised by Launch, before any launcher plays.
    static engine::Event<>& LaunchBegin();
    // Raised by each launcher at the end of its sequence.
    static engine::Event<>& LaunchEnd();

    // Every enabled launcher starts its sequence.
    static void Launch();

    // Scene data.
    std::vector<ConfettiBatch> Batches;
    // Seconds of game time after the last batch before LaunchEnd.
    float DelayAfterSequence = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnLaunchBegin();
    engine::Routine PlaySequence();

    engine::RoutineHandle _routine;
};

}  // namespace game
