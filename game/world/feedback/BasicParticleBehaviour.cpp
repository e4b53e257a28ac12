/*
 * Destroys its own scene object when the particle system reports its stop.
 */
#include "game/world/feedback/BasicParticleBehaviour.h"

#include "engine/core/SceneObject.h"

namespace game {

void BasicParticleBehaviour::OnParticleSystemStopped() {
    engine::SceneObject::Destroy(Object());
}

}  // namespace game
