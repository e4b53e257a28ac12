#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

// A burst of five interface icons, copies of a sample, that scatter and then fly to a target, calling back
// when the first and the last arrive; each copy is removed when it lands. A later Move replaces the
// callbacks, also for icons of an earlier burst still in flight.
class MovingIconAnimator : public engine::Behaviour {
  public:
    static constexpr int IconCount = 5;

    // Scene data.
    engine::Template _iconSample;
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _targetOffset;
    float duration = 0.0f;

    bool HasTarget() const { return static_cast<bool>(_target); }
    // Nothing at all, no callback either, without a target.
    void Move(std::function<void()> onFirstIconCollected, std::function<void()> onLastIconCollected);

  private:
    void Scatter(engine::SceneObject& icon, int index);
    void Fly(const engine::Ref<engine::SceneObject>& icon, int index);
    void Arrive(const engine::Ref<engine::SceneObject>& icon, int index);

    std::function<void()> onFirstIconCollected_;
    std::function<void()> onLastIconCollected_;
};

}  // namespace game
