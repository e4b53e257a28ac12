/*
 * Passes the stop callback on as a recycle of the whole scene object.
 */
#include "game/world/feedback/PoolerParticleBehaviour.h"

#include "foundation/pool/ObjectPoolExtensions.h"

namespace game {

void PoolerParticleBehaviour::OnParticleSystemStopped() {
    BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions::Recycle(Object());
}

}  // namespace game
