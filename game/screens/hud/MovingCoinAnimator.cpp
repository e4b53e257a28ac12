/*
 * Sends the icons through a chain of tweens, Burst to Fly to Arrive, in which the end of one step
 * starts the next and passes on the icon's index. The tween callbacks hold a Ref to the animator,
 * so one that completes after the animator is gone does nothing.
 */
#include "game/screens/hud/MovingCoinAnimator.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "foundation/device/ZanVibrationController.h"

namespace game {

namespace {

// Largest scatter on each axis in local units, so the burst fills a square around the animator,
// not a circle.
constexpr int kScatter = 150;

// Clearing also drops listeners added through FirstCoinCollected() or LastCoinCollected(), so
// those have to be added after Move. An empty action leaves the event without listeners.
void Replace(engine::Event<>& event, std::function<void()> action) {
    event.Clear();
    if (action) event.Subscribe(engine::Delegate<>::Wrap(std::move(action)));
}

}  // namespace

void MovingCoinAnimator::Start() {
    // A Move made before the first frame (a fresh copy flown at once) keeps its icons showing.
    if (moved_) return;
    for (const engine::Ref<engine::SceneObject>& coin : _coins)
        if (coin) coin->SetActive(false);
}

void MovingCoinAnimator::Move(std::function<void()> onFirstCoinCollected,
                              std::function<void()> onLastCoinCollected) {
    moved_ = true;
    for (const engine::Ref<engine::SceneObject>& coin : _coins) {
        if (!coin) continue;
        coin->GetTransform().SetLocalPosition(engine::Vector3::Zero());
        coin->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    if (_coins.empty()) {
        if (onFirstCoinCollected) onFirstCoinCollected();
        if (onLastCoinCollected) onLastCoinCollected();
        return;
    }
    Replace(_firstCoinCollected, std::move(onFirstCoinCollected));
    Replace(_lastCoinCollected, std::move(onLastCoinCollected));
    for (int i = 0; i < static_cast<int>(_coins.size()); ++i) Burst(i);
}

void MovingCoinAnimator::Burst(int index) {
    engine::SceneObject* coin = _coins[static_cast<std::size_t>(index)].Get();
    if (!coin) return;
    const int x = engine::Random::Range(-kScatter, kScatter);
    const int y = engine::Random::Range(-kScatter, kScatter);
    coin->SetActive(true);
    engine::Ref<MovingCoinAnimator> self(this);
    // The stagger set here carries through to the arrivals, as the later steps take equally long.
    // Icon 0 lands after 0.05 + 0.5 + 0.2 + 1.0 = 1.75 seconds, icon 9 after 2.2.
    engine::Tweens::LocalMove(coin->GetTransform(),
                              engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0), BurstDuration)
        .SetDelay(BurstStagger * static_cast<float>(index + 1))
        .OnComplete([self, index] {
            if (MovingCoinAnimator* animator = self.Get()) animator->Fly(index);
        });
}

void MovingCoinAnimator::Fly(int index) {
    engine::SceneObject* coin = _coins[static_cast<std::size_t>(index)].Get();
    if (!coin) return;
    duration = FlightDuration;
    const engine::Transform* target = _targetPosition.Get();
    // The target is read when the flight begins, so a move during the burst still counts. Without
    // a target the icons return to the animator, with the offset added either way.
    const engine::Vector3 end =
        (target ? target->Position() : GetTransform().Position()) + _targetPositionOffset;
    engine::Ref<MovingCoinAnimator> self(this);
    engine::Tweens::Move(coin->GetTransform(), end, duration)
        .SetEase(engine::Ease::InSine)
        .SetDelay(FlightDelay)
        .OnComplete([self, index] {
            if (MovingCoinAnimator* animator = self.Get()) animator->Arrive(index);
        });
}

void MovingCoinAnimator::Arrive(int index) {
    engine::SceneObject* coin = _coins[static_cast<std::size_t>(index)].Get();
    if (!coin) return;
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Soft);
    coin->SetActive(false);
    engine::Tweens::Kill(coin->GetTransform());
    // First and last go by index, not by counting arrivals; a single icon raises both, in this
    // order.
    if (index == 0) _firstCoinCollected.Raise();
    if (index == static_cast<int>(_coins.size()) - 1) _lastCoinCollected.Raise();
}

void MovingCoinAnimator::SetTargetPosition(engine::Transform* target) {
    if (!target) return;
    if (engine::Transform* current = _targetPosition.Get())
        current->SetPosition(target->Position());
    else
        _targetPosition = target;
}

}  // namespace game
