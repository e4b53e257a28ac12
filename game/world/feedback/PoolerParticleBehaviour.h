#pragma once

#include "engine/core/Component.h"
#include "engine/rendering/ParticleStopReceiver.h"

namespace game {

// Beside a pooled particle system: the object goes back to its pool once the system has stopped (an
// object that did not come from a pool is destroyed).
class PoolerParticleBehaviour : public engine::Behaviour, public engine::ParticleStopReceiver {
  public:
    void OnParticleSystemStopped() override;
};

}  // namespace game
