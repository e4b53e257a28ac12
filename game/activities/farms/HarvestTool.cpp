/*
 * Harvests grown seed points on contact and switches the scythe between its plain and rewarded
 * looks. SetRewarded sets scale, colour, trail and colliders together from stored base values, so
 * it can be called repeatedly in either direction. The trail listens to the animation events only
 * while the tool is enabled.
 */
#include "game/activities/farms/HarvestTool.h"

#include "game/activities/farms/SeedPoint.h"
#include "game/world/avatar/AnimationEvents.h"

namespace game {

void HarvestTool::EnterSeedPoint(SeedPoint& point) {
    if (point.SeedStatus() == SeedStatus::Plant) point.Harvest(_farmer.Get(), false, true);
}

void HarvestTool::SetRewarded(bool isRewarded) {
    // Material and colour are taken once, before the first tint; reading the colour again later
    // could store the rewarded one as the default. Without a blade the next call tries again.
    if (!_bladeMaterial)
        if (engine::Renderer* blade = _blade.Get()) {
            _bladeMaterial = blade->GetMaterial();
            if (_bladeMaterial) _defaultColor = _bladeMaterial->GetColor();
        }
    const float multiplier = isRewarded ? _rewardedScaleMultiplier : 1.0f;
    // Scaled from the base, not the current size, so repeated calls do not add up: 30 becomes 60
    // when rewarded and 30 again afterwards.
    if (engine::Transform* tool = _toolTransform.Get()) tool->SetLocalScale(_baseScale * multiplier);
    if (_bladeMaterial) _bladeMaterial->SetColor(isRewarded ? _rewardedColor : _defaultColor);
    if (engine::ParticleSystem* trail = _trailParticle.Get()) {
        trail->GetTransform().SetLocalScale(_trailBaseScale * multiplier);
        trail->GetTransform().SetLocalPosition(isRewarded ? _trailRewardedPosition : _trailDefaultPosition);
    }
    if (engine::Collider* normal = _normalCollider.Get()) normal->SetEnabled(!isRewarded);
    if (engine::Collider* big = _bigCollider.Get()) big->SetEnabled(isRewarded);
}

void HarvestTool::OnEnable() {
    if (AnimationEvents* events = _animationEvents.Get()) {
        events->HarvestTrailTrigger().Subscribe(this, &HarvestTool::OnHarvestTrailTrigger);
        // Remembers the object subscribed to, so OnDisable unsubscribes from that one even if
        // _animationEvents has been reassigned.
        subscribed_ = events;
    }
}

void HarvestTool::OnDisable() {
    if (AnimationEvents* events = subscribed_.Get())
        events->HarvestTrailTrigger().Unsubscribe(this, &HarvestTool::OnHarvestTrailTrigger);
    subscribed_ = nullptr;
}

void HarvestTool::OnHarvestTrailTrigger() {
    engine::ParticleSystem* trail = _trailParticle.Get();
    if (!trail) return;
    trail->Stop();
    trail->Play();
}

}  // namespace game
