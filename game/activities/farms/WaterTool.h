#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/PolyIk.h"
#include "game/activities/farms/FarmTool.h"

namespace game {

// The watering can: grows the sown points it touches; while it is out the holder's right hand follows it.
class WaterTool : public FarmTool {
  public:
    // Scene data.
    engine::Ref<engine::PolyIk> _ik;
    // The water jet.
    engine::Ref<engine::Transform> _particle;
    engine::Vector3 _baseScale{10.0f, 10.0f, 10.0f};

    FarmWorkingType TargetFarmWorkingType() const override { return FarmWorkingType::Water; }
    void EnterSeedPoint(SeedPoint& point) override;
    void SetRewarded(bool isRewarded) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void ToggleIk(bool on);
};

}  // namespace game
