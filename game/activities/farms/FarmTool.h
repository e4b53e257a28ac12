#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/activities/farms/BaseTool.h"
#include "game/activities/farms/FarmWorkingType.h"

namespace game {

class FarmerBehaviour;
class SeedPoint;

// A crop tool: it works the seed points its trigger touches, for the farmer that holds it.
class FarmTool : public BaseTool {
  public:
    // Scene data: the farmer that holds the tool.
    engine::Ref<FarmerBehaviour> _farmer;

    virtual FarmWorkingType TargetFarmWorkingType() const = 0;
    virtual void EnterSeedPoint(SeedPoint& point) = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
