#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Camera.h"

namespace game {

// When an opened plot's 3D land icon goes, a 2D land icon appears at the same place on the screen and flies
// to the HUD's land counter, where it is removed.
class MovingLandAnimator : public engine::Behaviour {
  public:
    static constexpr float FlightDuration = 0.75f;

    // Scene data.
    engine::Template _landIcon;
    engine::Ref<engine::Transform> _targetPosition;

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnGridOpenedAnimation(engine::Vector3 worldPosition);

    engine::Ref<engine::Camera> _mainCam;
};

}  // namespace game
