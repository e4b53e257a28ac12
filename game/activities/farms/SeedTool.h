#pragma once

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/activities/farms/FarmTool.h"

namespace game {

class AnimationEvents;

// Sows the empty points it touches and, at each sowing clip event of its holder, throws seed particles
// that sow where they land. It also serves as the energy-drink farm's powder tool.
class SeedTool : public FarmTool {
  public:
    // Scene data.
    engine::Template _particleNormal;
    engine::Template _particleRewarded;
    engine::Ref<AnimationEvents> _animationEvents;
    // The seed particles in use.
    engine::Template Particle;

    FarmWorkingType TargetFarmWorkingType() const override { return FarmWorkingType::Sow; }
    void EnterSeedPoint(SeedPoint& point) override;
    void SetRewarded(bool isRewarded) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnFeedingAnimTriggered();

    engine::Ref<AnimationEvents> subscribed_;
};

}  // namespace game
