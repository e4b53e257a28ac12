/*
 * Sows along two paths: touching an empty point plants it directly, and the holder's feeding
 * animation event spawns a copy of the current particle at the tool's own position and rotation.
 * Enabling the tool subscribes to that event and disabling it unsubscribes, so throws happen while
 * the tool is out.
 */
#include "game/activities/farms/SeedTool.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/ParticleSystem.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/activities/farms/SeedParticleBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/world/avatar/AnimationEvents.h"

namespace game {

void SeedTool::EnterSeedPoint(SeedPoint& point) {
    if (point.SeedStatus() == SeedStatus::Empty) point.PrepareSeed(_farmer.Get(), false, true);
}

void SeedTool::SetRewarded(bool isRewarded) {
    Particle = isRewarded ? _particleRewarded : _particleNormal;
}

void SeedTool::OnEnable() {
    if (AnimationEvents* events = _animationEvents.Get()) {
        events->FeedingAnimTriggered().Subscribe(this, &SeedTool::OnFeedingAnimTriggered);
        // Remembers the object that was subscribed to, so that OnDisable unsubscribes from that
        // one even if _animationEvents has been pointed elsewhere since.
        subscribed_ = events;
    }
}

void SeedTool::OnDisable() {
    if (AnimationEvents* events = subscribed_.Get())
        events->FeedingAnimTriggered().Unsubscribe(this, &SeedTool::OnFeedingAnimTriggered);
    subscribed_ = nullptr;
}

void SeedTool::OnFeedingAnimTriggered() {
    using BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
    engine::SceneObject* copy = ObjectPoolExtensions::Spawn(Particle);
    if (!copy) return;
    copy->GetTransform().SetPosition(GetTransform().Position());
    copy->GetTransform().SetRotation(GetTransform().Rotation());
    // A farmer already set on the copy is kept.
    if (auto* seeds = copy->GetComponent<SeedParticleBehaviour>(); seeds && !seeds->_farmer)
        seeds->_farmer = _farmer;
    if (auto* particle = copy->GetComponent<engine::ParticleSystem>()) particle->Play();
}

}  // namespace game
