#pragma once

#include "engine/core/Component.h"
#include "engine/rendering/ParticleStopReceiver.h"

namespace game {

// Beside a one-off particle system: the object goes once the system has stopped.
class BasicParticleBehaviour : public engine::Behaviour, public engine::ParticleStopReceiver {
  public:
    void OnParticleSystemStopped() override;
};

}  // namespace game
