#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/rendering/PolyIk.h"
#include "game/activities/pens/IAnimalFarmer.h"

namespace game {

class AnimationEvents;

// The shared part of whoever works pens: the pens the farmer stands in, its food bucket and stick shown one
// at a time with the matching animation, and, while the bucket is out, a burst of food particles at each
// feeding clip event.
class AnimalFarmerBehaviour : public engine::Behaviour, public IAnimalFarmer {
  public:
    // Scene data.
    engine::Ref<engine::SceneObject> _foodBucket;
    engine::Ref<engine::SceneObject> _stick;
    engine::Ref<engine::SceneObject> _longSticRewarded;
    engine::Ref<game::AnimationEvents> _animationEvents;
    engine::Template _feedingParticles;
    engine::Template _rewardedFeedingParticles;
    engine::Ref<engine::PolyIk> _ik;

    game::AnimationBehaviour* AnimationBehaviour() const override { return _animationBehaviour.Get(); }
    void FarmAreaEntered(AnimalFarmBehaviour* pen) override;
    void FarmAreaExit(AnimalFarmBehaviour* pen) override;
    engine::SceneObject* ActivateTool(AnimalFarmWorkingType type, bool isRewarded) override;
    AnimalFarmWorkingType CurrentWorkingType() const override { return _currentWorkingTypeOfTool; }
    void SetCurrentWorkingType(AnimalFarmWorkingType type) override { _currentWorkingTypeOfTool = type; }
    void DeactivateTools() override;
    bool IsPlayer() const override { return _isPlayer; }

    engine::SceneObject* CurrentTool() const { return currentTool_.Get(); }
    // The pens whose area the farmer is in, still standing.
    std::vector<AnimalFarmBehaviour*> AnimalFarms() const;
    // One food burst now, as at a feeding clip event.
    void InstantiateFeedingParticles();

    void Awake() override;
    void OnDestroy() override;

  protected:
    bool IsInFarm(const AnimalFarmBehaviour* pen) const;

  private:
    void OnFeedingAnimTriggered() { InstantiateFeedingParticles(); }

    std::vector<engine::Ref<AnimalFarmBehaviour>> _animalFarms;
    engine::Ref<engine::SceneObject> currentTool_;
    const engine::Template* currentBurst_ = nullptr;
    engine::Ref<game::AnimationBehaviour> _animationBehaviour;
    engine::Ref<game::AnimationEvents> subscribedRelay_;
    bool _isPlayer = false;
    AnimalFarmWorkingType _currentWorkingTypeOfTool = AnimalFarmWorkingType::None;
};

}  // namespace game
