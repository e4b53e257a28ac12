/*
 * Runs the trough's food level ahead of the heap that shows it: a particle or a meal changes
 * FoodAmount at once, and a tween then brings the heap to the matching height. One tween slot,
 * fillTween_, serves restoring, filling and sinking, and particles are refused while it plays.
 * Initialize has to hand over the pen before particles count, because the collision handler asks
 * it for its working type. StartFeeding blocks filling until EndFeeding is called.
 */
#include "game/world/animals/FeedingTrough.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"

namespace game {

namespace {

constexpr float kRestoreRiseSeconds = 0.5f;
constexpr float kFillRiseSeconds = 0.25f;

}  // namespace

void FeedingTrough::Initialize(AnimalFarmBehaviour* animalFarmBehaviour) {
    _animalFarmBehaviour = animalFarmBehaviour;
}

float FeedingTrough::HeapHeight(float amount) const {
    // Amounts outside 0 to 1 are held at the ends; with heights 0.2 and 1.0, an amount of 0.5
    // gives 0.6.
    return _yPosMinFoodStack + (_yPosMaxFoodStack - _yPosMinFoodStack) * std::clamp(amount, 0.0f, 1.0f);
}

bool FeedingTrough::IsFillTweenPlaying() const {
    return fillTween_.IsActive() && fillTween_.IsPlaying();
}

void FeedingTrough::InitializeFoodAmount(float foodAmount) {
    FoodAmount = foodAmount;
    engine::Transform* heap = _foodStack.Get();
    if (heap) heap->SetLocalPosition({0.0f, HeapHeight(foodAmount), 0.0f});
    // A level of 0.1 or less stops here without an event, and so does NaN, because the test is
    // negated. A stored 0.3 goes on: the heap starts at 30% of its range and rises to the top.
    if (!(foodAmount > RestoreFullThreshold)) return;
    FoodAmount = 1.0f;
    if (heap) {
        fillTween_.Kill();
        fillTween_ = engine::Tweens::LocalMoveY(*heap, _yPosMaxFoodStack, kRestoreRiseSeconds)
                         .SetEase(engine::Ease::Linear);
    }
    filled_.Raise();
}

void FeedingTrough::OnParticleCollision(engine::SceneObject& other) {
    if (!other.CompareTag(_foodParticle)) return;
    const AnimalFarmBehaviour* pen = _animalFarmBehaviour.Get();
    // Particles that land during a rise are dropped, not saved up, so a dense stream adds one step
    // per rise.
    if (ISFilled() || _isAnimalFeeding || !pen ||
        pen->SuggestedWorkingType != AnimalFarmWorkingType::Feeding || IsFillTweenPlaying())
        return;
    FoodAmount = std::clamp(FoodAmount + _fillStepPerParticle, 0.0f, 1.0f);
    if (engine::Transform* heap = _foodStack.Get()) {
        engine::Ref<FeedingTrough> self(this);
        fillTween_ = engine::Tweens::LocalMoveY(*heap, HeapHeight(FoodAmount), kFillRiseSeconds)
                         .SetEase(engine::Ease::Linear)
                         .OnComplete([self] {
                             if (FeedingTrough* trough = self.Get()) trough->fillTween_ = {};
                         });
    }
    if (FoodAmount >= 1.0f) filled_.Raise();
}

void FeedingTrough::StartFeeding(float duration) {
    _isAnimalFeeding = true;
    AnimalFeed(duration);
}

void FeedingTrough::AnimalFeed(float duration) {
    FoodAmount = 0.0f;
    // An unfinished rise would otherwise go on moving the same heap.
    fillTween_.Kill();
    fillTween_ = {};
    engine::Ref<FeedingTrough> self(this);
    // Shared end of a meal: the tween calls it on completion, or it runs directly when there is no
    // heap, so emptied_ is raised either way.
    const auto sunk = [self] {
        FeedingTrough* trough = self.Get();
        if (!trough) return;
        if (engine::Transform* heap = trough->_foodStack.Get()) {
            engine::Vector3 p = heap->LocalPosition();
            p.y = trough->_yPosMinFoodStack;
            heap->SetLocalPosition(p);
        }
        trough->fillTween_ = {};
        trough->emptied_.Raise();
    };
    engine::Transform* heap = _foodStack.Get();
    if (!heap) {
        sunk();
        return;
    }
    // A negative duration counts as 0.
    fillTween_ = engine::Tweens::LocalMoveY(*heap, _yPosMinFoodStack, std::max(duration, 0.0f))
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(sunk);
}

}  // namespace game
