#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

// A group of interface icons that burst out around the animator and fly, one after another, to a target,
// calling back at the first and the last arrival. Reusable: each Move puts the icons back and replaces the
// callbacks.
class MovingCoinAnimator : public engine::Behaviour {
  public:
    static constexpr float BurstDuration = 0.5f;
    static constexpr float BurstStagger = 0.05f;
    static constexpr float FlightDelay = 0.2f;
    static constexpr float FlightDuration = 1.0f;

    // Scene data: the icons, children of the animator, in flight order.
    std::vector<engine::Ref<engine::SceneObject>> _coins;
    engine::Ref<engine::Transform> _targetPosition;
    engine::Vector3 _targetPositionOffset;
    float duration = 0.0f;

    engine::Event<>& FirstCoinCollected() { return _firstCoinCollected; }
    engine::Event<>& LastCoinCollected() { return _lastCoinCollected; }

    // Either action may be empty. With no icons both run at once, first then last, so that a caller
    // waiting for the last arrival is never left waiting.
    void Move(std::function<void()> onFirstCoinCollected, std::function<void()> onLastCoinCollected);
    // The first target given becomes the target; a later one moves that target object to its position.
    void SetTargetPosition(engine::Transform* target);
    float GetDuration() const { return duration; }

    void Start() override;

  private:
    void Burst(int index);
    void Fly(int index);
    void Arrive(int index);

    engine::Event<> _firstCoinCollected;
    engine::Event<> _lastCoinCollected;
    bool moved_ = false;
};

}  // namespace game
