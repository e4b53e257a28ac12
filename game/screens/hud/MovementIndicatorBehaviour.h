#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

// The on-screen joystick of the in-game panel. While movement is on it jumps to each press and its knob
// follows the finger within `_radius`; movement switches it on and off with itself. Positions are the
// screen positions of the input events.
class MovementIndicatorBehaviour : public engine::Behaviour {
  public:
    void Initialize();
    void Deinitialize();

    // The knob, a child of the joystick.
    engine::Ref<engine::Transform> _directionIndicator;
    float _radius = 240.0f;

    engine::Vector3 OriginalPosition() const { return _originalPos; }

    void OnDestroy() override;

  private:
    void OnPressOccured(engine::Vector3 position);
    void OnPressContinues(engine::Vector3 position);
    void OnPressCancelled(engine::Vector3 position);
    void UnsubscribeHold();

    engine::Vector3 _originalPos;
    engine::Vector3 _startPos;
    bool _firstInitialize = true;
    bool subscribed_ = false;
    bool holdSubscribed_ = false;
};

}  // namespace game
