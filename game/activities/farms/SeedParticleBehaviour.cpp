/*
 * Turns particle hits into sown seed points: each collision event is traced from the collider to
 * the SeedPoint on its parent object, which is then asked to prepare a seed for the farmer.
 */
#include "game/activities/farms/SeedParticleBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/core/finish/FinishController.h"

namespace game {

void SeedParticleBehaviour::Start() {
    _particleSystem = Object().GetComponent<engine::ParticleSystem>();
}

void SeedParticleBehaviour::OnParticleCollision(engine::SceneObject& other) {
    engine::ParticleSystem* particles = _particleSystem.Get();
    if (!particles) particles = Object().GetComponent<engine::ParticleSystem>();
    if (!particles || FinishController::WasReset()) return;
    particles->GetCollisionEvents(other, events_);
    for (const engine::ParticleCollisionEvent& hit : events_) {
        const engine::Collider* collider = hit.ColliderComponent;
        if (!collider || !collider->Object().CompareTag(SeedPointTag)) continue;
        engine::SceneObject* parent = collider->Object().Parent();
        SeedPoint* point = parent ? parent->GetComponent<SeedPoint>() : nullptr;
        // PrepareSeed sets the status at once, so further particles hitting the same point are
        // skipped. The seed grows visibly and announces itself when grown.
        if (point && point->SeedStatus() == SeedStatus::Empty) point->PrepareSeed(_farmer.Get(), false, true);
    }
}

}  // namespace game
