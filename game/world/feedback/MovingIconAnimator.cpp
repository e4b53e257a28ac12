/*
 * Runs each icon through a chain of tween callbacks: Move makes the copies, Scatter spreads them
 * around the parent, Fly sends each to the target, and Arrive reports and removes it. The index
 * travels along the chain and decides which landing counts as the first or the last. The callbacks
 * look the animator and the icon up again at each stage, so a chain simply ends when either is
 * gone.
 */
#include "game/world/feedback/MovingIconAnimator.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

constexpr int kScatter = 150;
constexpr float kScatterDuration = 0.5f;
constexpr float kStagger = 0.05f;
constexpr float kFlightDelay = 0.2f;
constexpr float kFlightDuration = 1.0f;

}  // namespace

void MovingIconAnimator::Move(std::function<void()> onFirstIconCollected,
                              std::function<void()> onLastIconCollected) {
    if (!HasTarget() || !_iconSample) return;
    std::vector<engine::SceneObject*> icons;
    for (int i = 0; i < IconCount; ++i) icons.push_back(&_iconSample.Instantiate(&GetTransform()));
    onFirstIconCollected_ = std::move(onFirstIconCollected);
    onLastIconCollected_ = std::move(onLastIconCollected);
    for (int i = 0; i < IconCount; ++i) Scatter(*icons[static_cast<std::size_t>(i)], i);
}

void MovingIconAnimator::Scatter(engine::SceneObject& icon, int index) {
    icon.SetActive(true);
    // The integer range leaves out its upper end, so the offsets run from -150 to 149 on each
    // axis.
    const int x = engine::Random::Range(-kScatter, kScatter);
    const int y = engine::Random::Range(-kScatter, kScatter);
    engine::Ref<MovingIconAnimator> self(this);
    engine::Ref<engine::SceneObject> ref(icon);
    // Icon 0 waits 0.05 s and icon 4 waits 0.25 s; with equal times afterwards they land about
    // 1.75 s and 1.95 s after Move, so index order is landing order.
    engine::Tweens::LocalMove(icon.GetTransform(),
                              engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f),
                              kScatterDuration)
        .SetDelay(kStagger * static_cast<float>(index + 1))
        .OnComplete([self, ref, index] {
            if (MovingIconAnimator* animator = self.Get()) animator->Fly(ref, index);
        });
}

void MovingIconAnimator::Fly(const engine::Ref<engine::SceneObject>& icon, int index) {
    engine::SceneObject* flying = icon.Get();
    const engine::Transform* target = _target.Get();
    if (!flying || !target) return;
    duration = kFlightDuration;
    engine::Ref<MovingIconAnimator> self(this);
    // The target's position is read once here, so a target that moves during the flight is not
    // followed.
    engine::Tweens::Move(flying->GetTransform(), target->Position() + _targetOffset, duration)
        .SetEase(engine::Ease::InSine)
        .SetDelay(kFlightDelay)
        .OnComplete([self, icon, index] {
            if (MovingIconAnimator* animator = self.Get()) animator->Arrive(icon, index);
        });
}

void MovingIconAnimator::Arrive(const engine::Ref<engine::SceneObject>& icon, int index) {
    engine::SceneObject* landed = icon.Get();
    if (!landed) return;
    landed->SetActive(false);
    engine::Tweens::Kill(landed->GetTransform());
    if (index == 0 && onFirstIconCollected_) onFirstIconCollected_();
    if (index == IconCount - 1 && onLastIconCollected_) onLastIconCollected_();
    engine::SceneObject::Destroy(*landed);
}

}  // namespace game
