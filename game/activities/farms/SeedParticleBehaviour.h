#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rendering/ParticleSystem.h"

namespace game {

class FarmerBehaviour;

// On the seed particles a sowing tool throws: each particle that lands on an empty seed point sows it for
// the farmer, except in the seconds after a journey reset.
class SeedParticleBehaviour : public engine::Behaviour {
  public:
    static constexpr const char* SeedPointTag = "SeedPoint";

    // Scene data; a copy thrown by a tool is given the tool's farmer when the template names none.
    engine::Ref<FarmerBehaviour> _farmer;

    void Start() override;
    void OnParticleCollision(engine::SceneObject& other) override;

  private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    std::vector<engine::ParticleCollisionEvent> events_;
};

}  // namespace game
