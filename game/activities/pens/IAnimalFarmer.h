#pragma once

#include "engine/core/SceneObject.h"
#include "game/activities/pens/AnimalFarmWorkingType.h"

namespace game {

class AnimalBehaviour;
class AnimalFarmBehaviour;
class AnimationBehaviour;

// Whoever works animal pens: the avatar and the attacker workers.
class IAnimalFarmer {
  public:
    virtual ~IAnimalFarmer() = default;

    virtual game::AnimationBehaviour* AnimationBehaviour() const = 0;
    virtual void FarmAreaEntered(AnimalFarmBehaviour* pen) = 0;
    virtual void FarmAreaExit(AnimalFarmBehaviour* pen) = 0;
    // Shows the tool of the job and returns it; callers pass Feeding or Harvest.
    virtual engine::SceneObject* ActivateTool(AnimalFarmWorkingType type, bool isRewarded) = 0;
    virtual AnimalFarmWorkingType CurrentWorkingType() const = 0;
    virtual void SetCurrentWorkingType(AnimalFarmWorkingType type) = 0;
    virtual void DeactivateTools() = 0;
    virtual bool IsPlayer() const = 0;
};

}  // namespace game
