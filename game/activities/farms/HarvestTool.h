#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "game/activities/farms/FarmTool.h"

namespace game {

class AnimationEvents;

// The scythe: cuts the grown plants it touches and replays its trail at each cutting clip event. The
// rewarded scythe is bigger, coloured and reaches further through its big collider.
class HarvestTool : public FarmTool {
  public:
    // Scene data.
    engine::Ref<engine::Transform> _toolTransform;
    engine::Vector3 _baseScale{30.0f, 30.0f, 30.0f};
    float _rewardedScaleMultiplier = 2.0f;
    engine::Color _rewardedColor;
    engine::Ref<engine::Renderer> _blade;
    engine::Ref<engine::ParticleSystem> _trailParticle;
    engine::Vector3 _trailBaseScale{0.8f, 0.8f, 0.8f};
    engine::Vector3 _trailDefaultPosition;
    engine::Vector3 _trailRewardedPosition;
    engine::Ref<AnimationEvents> _animationEvents;
    // The reaches of the plain and the rewarded blade, on the tool's own object so that their contacts
    // reach the tool.
    engine::Ref<engine::Collider> _normalCollider;
    engine::Ref<engine::Collider> _bigCollider;

    // The blade's own colour, remembered on the first SetRewarded.
    engine::Color DefaultColor() const { return _defaultColor; }

    FarmWorkingType TargetFarmWorkingType() const override { return FarmWorkingType::Harvest; }
    void EnterSeedPoint(SeedPoint& point) override;
    void SetRewarded(bool isRewarded) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnHarvestTrailTrigger();

    engine::Color _defaultColor;
    engine::MaterialRef _bladeMaterial;
    engine::Ref<AnimationEvents> subscribed_;
};

}  // namespace game
