#pragma once

#include <functional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/economy/ICalorieSource.h"
#include "game/world/animals/AnimalType.h"

namespace game {

class AnimalFarmBehaviour;
class AnimationTriggerBehaviour;
class FeedingTrough;
class IAnimalFarmer;
class ResourceFullIndicatorBehaviour;

// A pen's animal, bound to its own trough: it wanders between the trough's points, eats when every trough
// of the pen is full (growing to full size while the trough empties) and is then ready to harvest. A
// harvesting farmer's stick flashes it; a hit on a fed animal drops meat, drains it, shrinks it, pushes it
// back and sends it running. Its routines run on the animal itself, so they end with it.
class AnimalBehaviour : public engine::Behaviour, public ICalorieSource {
  public:
    static constexpr float WalkSecondsPerUnit = 0.5f;
    static constexpr float HarvestCoinChance = 4.0f;

    // Scene data.
    game::AnimalType _animalType = game::AnimalType::Pig;
    engine::Template _meatTemplate;
    int _meatDropCount = 1;
    float _eatingDuration = 1.6f;
    float _feedingAmountPerAnim = 0.25f;
    float _hungerDecreasePerHit = 1.0f;
    engine::Vector3 _maxScale = engine::Vector3::One();
    engine::Vector3 _minScale{0.7f, 0.7f, 0.7f};
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Animator> _animator;
    engine::MaterialRef _originalMat;
    engine::MaterialRef _hitMat;
    engine::Color _originalMaterialColor = engine::Color::White();
    engine::Color _hitMaterialColor = engine::Color::Red();
    engine::Ref<AnimationTriggerBehaviour> _animationTrigger;

    engine::Event<AnimalBehaviour*>& ReadyToHarvest() { return readyToHarvest_; }
    engine::Event<AnimalBehaviour*>& Harvested() { return harvested_; }
    // A hit that harvested an animal, with the farmer whose tool struck it: workers count their own
    // harvest by it, so that what they carry to the barn is what they gathered.
    static engine::Event<AnimalBehaviour*, IAnimalFarmer*>& HarvestedBy();

    float Hunger() const { return _hunger; }
    bool IsHunger() const { return _hunger > 0.99f; }
    game::AnimalType AnimalType() const { return _animalType; }
    bool IsForced() const { return _isForced; }
    int CurrentPositionIndex() const { return _currentPosIndex; }
    bool IsWandering() const { return wander_.IsRunning(); }
    bool IsEating() const { return eating_.IsRunning(); }
    FeedingTrough* TargetFeedingTrough() const { return _targetFeedingTrough.Get(); }

    void Initialize(AnimalFarmBehaviour* farm, FeedingTrough* feedingTrough, int currentPositionIndex,
                    float hunger);
    // Lets go of the trough, the relay and the pen, and ends every routine of the animal.
    void Dispose();
    void FeedUp();
    void RunFrom(engine::Vector3 position);
    // A contact of the farmer's tool (or anything else) with the animal's trigger.
    void OnHit(engine::Collider& other);

    CalorieSourceKind SourceKind() const override { return CalorieSourceKind::FarmAnimal; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override { OnHit(other); }
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Vector3 HungerSize() const;
    void MoveTo(engine::Vector3 target, std::function<void()> callback);
    void StartWander();
    void StopWander();
    void EatFromFeedingTrough();
    void ScalePig(engine::Vector3 size, float duration, std::function<void()> callback);
    void Flash();
    void SetColliderEnabled(bool enabled);
    void OnTroughEmptied() { StartWander(); }
    void OnAllFeedingTroughFilled() { FeedUp(); }
    void OnEatingAnimTriggered() {}
    // A meal cut short lets the trough take food again.
    void AbandonMeal();
    engine::Routine WanderAround();
    engine::Routine Eating();
    engine::Routine CreateMeat(int amount, bool isPlayer);

    float _hunger = 0.0f;
    float _forceTimer = 0.5f;
    float _multiplier = 2.0f;
    engine::Vector3 _forceDirection;
    bool _isForced = false;
    std::vector<engine::Ref<engine::Transform>> _positions;
    int _currentPosIndex = -1;
    engine::Ref<FeedingTrough> _targetFeedingTrough;
    engine::Ref<AnimalFarmBehaviour> _currentFarm;
    engine::Ref<ResourceFullIndicatorBehaviour> _resourceFullIndicator;
    engine::Ref<engine::Rigidbody> body_;
    engine::Tween moveTween_;
    engine::Tween scaleTween_;
    engine::RoutineHandle wander_;
    engine::RoutineHandle eating_;
    engine::RoutineHandle meat_;
    bool bound_ = false;
    engine::Event<AnimalBehaviour*> readyToHarvest_;
    engine::Event<AnimalBehaviour*> harvested_;
};

}  // namespace game
