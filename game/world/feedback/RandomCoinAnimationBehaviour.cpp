/*
 * Plays the scale pulse as two chained tweens begun in Start, and turns the object in Update once
 * the coin's landing event has set the spin flag. The subscription follows enabling and disabling,
 * while the flag itself is not cleared.
 */
#include "game/world/feedback/RandomCoinAnimationBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/world/feedback/RandomCoinBehaviour.h"

namespace game {

void RandomCoinAnimationBehaviour::Start() {
    initialScale_ = GetTransform().LocalScale();
    const bool up = RandomDirection ? engine::Random::Value() > 0.5f : Clockwise;
    spinAxis_ = up ? engine::Vector3::Up() : engine::Vector3::Down();
    engine::Transform& transform = GetTransform();
    const engine::Vector3 rest = initialScale_;
    const float down = ScaleDownDuration;
    // With a rest scale of 1 and the default settings, the scale grows to 1.2 in 0.2 s and returns
    // in another 0.2 s.
    engine::Tweens::Scale(transform, initialScale_ + AdditionalScale, ScaleUpDuration)
        .SetDelay(InitialScaleDelay)
        .OnComplete([&transform, rest, down] { engine::Tweens::Scale(transform, rest, down); });
}

void RandomCoinAnimationBehaviour::OnEnable() {
    if (RandomCoinBehaviour* coin = Coin.Get()) {
        coin->CollisionEnterWithGrid().Subscribe(this, &RandomCoinAnimationBehaviour::OnLanded);
        listened_ = coin;
    }
}

void RandomCoinAnimationBehaviour::OnDisable() {
    if (RandomCoinBehaviour* coin = listened_.Get())
        coin->CollisionEnterWithGrid().Unsubscribe(this, &RandomCoinAnimationBehaviour::OnLanded);
    listened_ = nullptr;
}

void RandomCoinAnimationBehaviour::Update() {
    if (spinning_) GetTransform().Rotate(spinAxis_, SpinSpeed * engine::Time::DeltaTime());
}

void RandomCoinAnimationBehaviour::OnDestroy() {
    // The pulse's callback holds a plain reference to this transform, so its tween must not
    // outlive the object.
    engine::Tweens::Kill(GetTransform());
}

}  // namespace game
