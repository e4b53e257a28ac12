#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

class AnimalFarmBehaviour;

// A pen's feeding trough: a food level from 0 to 1 shown as a heap that rises and sinks inside it. Food
// particles fill it while its pen asks for feeding; it empties while its animal eats. It also carries the
// points its animal wanders between and the point where it stands to eat.
class FeedingTrough : public engine::Behaviour {
  public:
    // The pen counts full troughs by the same test.
    static constexpr float FilledThreshold = 0.95f;
    // A stored level above this restores a full trough.
    static constexpr float RestoreFullThreshold = 0.1f;

    float FoodAmount = 0.0f;

    // Scene data.
    std::vector<engine::Ref<engine::Transform>> _movementPoints;
    engine::Ref<engine::Transform> _feedingPoint;
    engine::Ref<engine::Transform> _foodStack;
    float _yPosMinFoodStack = 0.0f;
    float _yPosMaxFoodStack = 1.0f;
    float _fillStepPerParticle = 1.0f;
    std::string _foodParticle = "FoodParticle";

    // Set by the pen when it initialises.
    engine::Ref<AnimalFarmBehaviour> _animalFarmBehaviour;

    engine::Event<>& Filled() { return filled_; }
    engine::Event<>& Emptied() { return emptied_; }

    bool ISFilled() const { return FoodAmount > FilledThreshold; }
    bool IsAnimalFeeding() const { return _isAnimalFeeding; }
    engine::Transform* FeedingPoint() const { return _feedingPoint.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& MovementPoints() const { return _movementPoints; }

    void Initialize(AnimalFarmBehaviour* animalFarmBehaviour);
    // Restores a stored level: above 0.1 the trough comes back full (and says so), otherwise as stored.
    void InitializeFoodAmount(float foodAmount);
    // The animal starts eating: the level drops to 0 at once and the heap sinks over the meal.
    void StartFeeding(float duration);
    void EndFeeding() { _isAnimalFeeding = false; }

    void OnParticleCollision(engine::SceneObject& other) override;

  private:
    float HeapHeight(float amount) const;
    bool IsFillTweenPlaying() const;
    void AnimalFeed(float duration);

    bool _isAnimalFeeding = false;
    engine::Tween fillTween_;
    engine::Event<> filled_;
    engine::Event<> emptied_;
};

}  // namespace game
