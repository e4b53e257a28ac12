#pragma once

namespace engine {

// Components beside a particle system whose stop action is Callback implement this to hear it stop.
class ParticleStopReceiver {
  public:
    virtual ~ParticleStopReceiver() = default;
    virtual void OnParticleSystemStopped() = 0;
};

}  // namespace engine
