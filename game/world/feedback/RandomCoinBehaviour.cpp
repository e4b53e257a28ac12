/*
 * Takes a tossed coin from its throw to one of two ends. Initialize starts the Expire routine,
 * which toggles the trigger until the lifetime is over and then shrinks and destroys the object.
 * Collect stops that routine, switches to the close-up camera, hides the scenery and asks the
 * controller for the popup, whose close comes back through _onComplete. The flags _collected and
 * expiring_ keep a second collection or a late one out, and delayed callbacks look the coin up
 * again because it may be gone by then.
 */
#include "game/world/feedback/RandomCoinBehaviour.h"

#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/economy/CalorieController.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/RandomCoinController.h"

namespace game {

using ZantraCoroutine::CoroutineController;

void RandomCoinBehaviour::Initialize(RandomCoinController& controller) {
    if (engine::Rigidbody* body = Object().GetComponent<engine::Rigidbody>()) {
        const Player* player = controller.ScenePlayer();
        const engine::Vector3 f = player ? player->GetTransform().Forward() : engine::Vector3::Forward();
        // The impulse is given in the body's own axes: a level forward of (0, 0, 1) yields (0, 0,
        // -8), with no vertical part.
        body->AddRelativeForce(engine::Vector3(-8.0f * f.x, -3.0f * f.y, -8.0f * f.z),
                               engine::ForceMode::Impulse);
    }
    _controller = &controller;
    // Hosted on the coin itself, so the routine ends with the coin and can never touch a later one.
    _expiryRoutine = engine::Routines::Start(*this, Expire());
}

engine::Routine RandomCoinBehaviour::Expire() {
    // Each step waits for its moment counted from the toss, so that frame lengths do not add up over the
    // thirty blinks and the coin goes at 15.4 s of game time.
    const double start = engine::Time::GameTime();
    // The start time is copied into this lambda and again into each wait's condition, so a
    // condition refers to no local of the routine. The small tolerance lets a moment missed by
    // rounding alone still count as reached.
    auto until = [start](double at) {
        return engine::WaitUntil([start, at] { return engine::Time::GameTime() - start >= at - 1e-6; });
    };
    double elapsed = FirstBlinkDelay;
    engine::Wait first = until(elapsed);
    co_await std::move(first);
    while (true) {
        if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
        engine::Wait off = until(elapsed + BlinkOffTime);
        co_await std::move(off);
        if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(true);
        engine::Wait on = until(elapsed + BlinkOffTime + BlinkOnTime);
        co_await std::move(on);
        elapsed += BlinkOffTime + BlinkOnTime;
        // Each pass adds 0.5 s to the first 0.9 s: after 28 passes the sum is 14.9, still short of
        // 15, and the 29th brings it to 15.4.
        if (elapsed >= LifeTime) {
            BeginShrink();
            co_return;
        }
    }
}

void RandomCoinBehaviour::BeginShrink() {
    expiring_ = true;
    // Cleared as the shrink begins, so a new coin may be tossed during the 0.25 s this one needs
    // to vanish.
    if (RandomCoinController* controller = _controller.Get()) controller->CoinExist = false;
    engine::Ref<engine::SceneObject> object(&Object());
    engine::Tweens::Scale(GetTransform(), 0.0f, ShrinkDuration).OnComplete([object] {
        if (engine::SceneObject* coin = object.Get()) engine::SceneObject::Destroy(*coin);
    });
}

void RandomCoinBehaviour::OnTriggerStay(engine::Collider& other) {
    for (const std::string& tag : _areaTags) {
        if (!other.Object().CompareTag(tag)) continue;
        engine::Vector3 away = GetTransform().Position() - other.BoundsCenter();
        // The height difference is dropped so that the push aims sideways, not up or down.
        away.y = 0.0f;
        const engine::Vector3 position = GetTransform().Position();
        GetTransform().SetPosition(engine::Vector3::Slerp(position, position + away.Normalized(), PushStep));
        return;
    }
}

void RandomCoinBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.Other && collision.GameObject().Layer() == engine::Layers::NameToLayer("Grid"))
        collisionEnterWithGrid_.Raise();
}

void RandomCoinBehaviour::Collect(OnComplete onComplete) {
    if (_collected || expiring_) return;
    _collected = true;
    if (engine::VirtualCamera* camera = _coinCamera.Get()) camera->SetEnabled(true);
    engine::Ref<RandomCoinBehaviour> self(this);
    // The caller's callback runs before the coin's own clean-up, and the coin is looked up only
    // after it, so the clean-up is skipped if the coin is gone by then.
    _onComplete = [first = std::move(onComplete), self](bool success) {
        if (first) first(success);
        if (RandomCoinBehaviour* coin = self.Get()) coin->OnCollectComplete(success);
    };
    // Without this stop the coin could shrink away and let the controller toss another while its
    // popup is open.
    _expiryRoutine.Stop();
    // Both delays count from the same moment, so the scenery is hidden 0.3 s before the popup is
    // asked for.
    CoroutineController::DoAfterGivenTime(HideSceneryDelay, [self] {
        if (RandomCoinBehaviour* coin = self.Get()) {
            coin->GatherNearbyRenderers();
            coin->SetNearbyRenderersEnabled(false);
        }
    });
    CoroutineController::DoAfterGivenTime(PopupDelay, [self] {
        RandomCoinBehaviour* coin = self.Get();
        if (!coin) return;
        RandomCoinController* controller = coin->_controller.Get();
        if (!controller) {
            engine::Log::Error("RandomCoinBehaviour: a coin without its controller cannot open its popup");
            return;
        }
        CalorieController* calories = CalorieController::Instance();
        const float reward = calories ? calories->CalculateBurnAmount(MiniGames::RandomCoin) : 0.0f;
        controller->EnableMultiplyUI(Tamvira::FloatingPoint::Extensions::Scientify(reward), coin,
                                     coin->_onComplete);
    });
}

void RandomCoinBehaviour::GatherNearbyRenderers() {
    _nearbyRenderers.clear();
    engine::VirtualCamera* camera = _coinCamera.Get();
    // Without a close-up camera nothing is gathered, so the scenery and the guide's arrow stay as
    // they are.
    if (!camera) return;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(camera->GetTransform().Position(), NearbyRadius, _overlapLayers))
        for (engine::Renderer* renderer : collider->Object().GetComponentsInChildren<engine::Renderer>(true))
            _nearbyRenderers.emplace_back(renderer);
    if (NavigationController* guide = NavigationController::Instance())
        if (engine::Renderer* arrow = guide->Object().GetComponentInChildren<engine::Renderer>(true))
            _nearbyRenderers.emplace_back(arrow);
}

void RandomCoinBehaviour::SetNearbyRenderersEnabled(bool enabled) {
    for (const engine::Ref<engine::Renderer>& ref : _nearbyRenderers)
        if (engine::Renderer* renderer = ref.Get()) renderer->SetEnabled(enabled);
}

void RandomCoinBehaviour::OnCollectComplete(bool /*success*/) {
    SetNearbyRenderersEnabled(true);
    if (engine::VirtualCamera* camera = _coinCamera.Get()) camera->SetEnabled(false);
    const auto& children = Object().Children();
    // Only the first child is switched off here; the coin object itself stays for another 2 s
    // before it is destroyed.
    if (!children.empty()) children.front()->SetActive(false);
    engine::Ref<engine::SceneObject> object(&Object());
    CoroutineController::DoAfterGivenTime(DestroyDelayAfterClose, [object] {
        if (engine::SceneObject* coin = object.Get()) engine::SceneObject::Destroy(*coin);
    });
}

}  // namespace game
