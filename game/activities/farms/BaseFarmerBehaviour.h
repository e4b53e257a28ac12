#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/activities/farms/FarmWorkingType.h"
#include "game/activities/farms/IBaseFarmer.h"

namespace game {

class BaseFarmBehaviour;

// The farm-side brain of a character that works on farms, beside the character's own component: it finds
// farm areas through the character's trigger contacts and follows the step events of the farm it entered.
class BaseFarmerBehaviour : public engine::Behaviour, public IBaseFarmer {
  public:
    // Scene data: the character's own component (the avatar's Player or a worker's AI), which holds the
    // tools and the animations.
    engine::Ref<engine::Component> _farmerComponent;

    // A farm is entered and offers the free rewarded start.
    virtual bool CanFreeRewarded() const;

    void FarmAreaEntered(BaseFarmBehaviour* farm) override;
    void FarmAreaExit(BaseFarmBehaviour* farm) override;
    virtual void OnFarmWorkCompleted(BaseFarmBehaviour* farm);
    virtual void OnFarmWorkStarted(BaseFarmBehaviour* farm);

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

  protected:
    virtual void OnFarmStarted(FarmWorkingType /*next*/) {}
    virtual void OnFarmCompleted(FarmWorkingType /*next*/) {}
    void SubscribeFarm(BaseFarmBehaviour& farm);
    void UnsubscribeFarm(BaseFarmBehaviour& farm);

    engine::Ref<BaseFarmBehaviour> _farmBehaviour;
    IBaseFarmer* _baseFarmer = nullptr;
};

}  // namespace game
