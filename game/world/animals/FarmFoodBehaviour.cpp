/*
 * Collects a pooled produce item, directly or by timer, and returns it to the pool. Collect calls
 * the owner back, sends an icon to the panel if wanted and schedules the return. Delayed calls
 * remember a counter that a return raises, so one left over from an earlier throw does not touch
 * the item's next use.
 */
#include "game/world/animals/FarmFoodBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/world/animals/FoodPickupEffects.h"

namespace game {

namespace {

using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
using ZantraCoroutine::CoroutineController;

constexpr float kReturnDelay = 0.5f;

}  // namespace

void FarmFoodBehaviour::Awake() {
    Rigidbody = Object().GetComponent<engine::Rigidbody>();
}

void FarmFoodBehaviour::StartCollect() {
    if (_isTimed) {
        AutoCollect(_duration);
        if (_scaleAnimation) {
            GetTransform().SetLocalScale(engine::Vector3::Zero());
            engine::Tweens::Scale(GetTransform(), 1.0f, _scaleDuration);
        }
    }
    // Collect sends the icon to this panel, so it has to be looked up before the item is
    // collected.
    _activePanel = InGamePanel::ActivePanel();
}

void FarmFoodBehaviour::AutoCollect(float time) {
    engine::Ref<FarmFoodBehaviour> self(this);
    const std::uint64_t generation = throwGeneration_;
    CoroutineController::DoAfterGivenTime(time, [self, generation] {
        FarmFoodBehaviour* item = self.Get();
        // If a timer started at count 4 and the item was returned meanwhile, the count is 5 and
        // the timer does nothing.
        if (!item || item->throwGeneration_ != generation) return;
        item->Puff();
        item->Collect();
    });
}

// Tells the owner only; the item does not go back to the pool from here.
void FarmFoodBehaviour::EatFood() {
    if (Callback) Callback();
}

void FarmFoodBehaviour::Collect() {
    if (Callback) Callback();
    InGamePanel* panel = _activePanel.Get();
    if (IsMoveParticleEnable && panel && _movingFoodIcon) {
        if (auto* icon = Pool::Spawn<MovingCoinAnimator>(_movingFoodIcon, &panel->GetTransform()))
            FlyFoodIcon(*icon, *panel, GetTransform().Position());
    }
    engine::Ref<FarmFoodBehaviour> self(this);
    const std::uint64_t generation = throwGeneration_;
    CoroutineController::DoAfterGivenTime(kReturnDelay, [self, generation] {
        FarmFoodBehaviour* item = self.Get();
        // Two collections in one throw schedule two returns; the first raises the count and the
        // second is dropped.
        if (item && item->throwGeneration_ == generation) item->ReturnToPool();
    });
}

void FarmFoodBehaviour::ReturnToPool() {
    ++throwGeneration_;
    Pool::Recycle(Object());
    GetTransform().SetPosition(engine::Vector3::Zero());
    GetTransform().SetRotation(engine::Quaternion::Identity());
    // Clears the motion left from this throw, so the next one starts at rest.
    if (engine::Rigidbody* body = Rigidbody.Get()) {
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
}

void FarmFoodBehaviour::Puff() {
    PlayFoodPuff(_puffParticle, GetTransform().Parent(), GetTransform().Position(), _puffParticleScale);
}

}  // namespace game
