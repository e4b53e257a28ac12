#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// The guide's 3D arrow: a root that is placed and turned, and a model below it that bobs along the root's
// forward direction as it was when the arrow started.
class Navigation3DBehaviour : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> _arrowTransform;
    // Seconds of one bob, out and back.
    float _animationDuration = 2.0f;
    float _animationStrength = 1.0f;

    void SetActive(bool active);
    void UpdateNavigation(engine::Vector3 position, engine::Quaternion rotation);
    // Stands at `from`, turned about the vertical axis by the signed angle from its forward axis to
    // `toDir`; the angle is the full 3D one, so a direction that climbs turns the arrow too.
    void UpdateNavigation(engine::Vector3 from, engine::Vector3 toDir);

    void Start() override;

  private:
    engine::Vector3 _arrowStartLocalPosition;
};

}  // namespace game
