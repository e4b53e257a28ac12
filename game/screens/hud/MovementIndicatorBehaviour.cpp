/*
 * Moves the joystick to the point of a press, lets the knob trail the finger, and puts both back
 * on release. The press and release subscriptions last from Initialize to Deinitialize, while the
 * hold subscription begins with a press and ends with its release.
 */
#include "game/screens/hud/MovementIndicatorBehaviour.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/core/input/InputController.h"

namespace game {

void MovementIndicatorBehaviour::Initialize() {
    Object().SetActive(true);
    // The resting place is taken once, before a press can move the object; read again later, it
    // could be the place of a press.
    if (_firstInitialize) {
        _originalPos = GetTransform().Position();
        _firstInitialize = false;
    }
    if (subscribed_) return;
    subscribed_ = true;
    InputController::PressOccured().Subscribe(this, &MovementIndicatorBehaviour::OnPressOccured);
    InputController::PressCancelled().Subscribe(this, &MovementIndicatorBehaviour::OnPressCancelled);
}

void MovementIndicatorBehaviour::Deinitialize() {
    Object().SetActive(false);
    if (!subscribed_) return;
    subscribed_ = false;
    InputController::PressOccured().Unsubscribe(this, &MovementIndicatorBehaviour::OnPressOccured);
    InputController::PressCancelled().Unsubscribe(this, &MovementIndicatorBehaviour::OnPressCancelled);
}

void MovementIndicatorBehaviour::OnDestroy() {
    if (subscribed_) {
        subscribed_ = false;
        InputController::PressOccured().Unsubscribe(this, &MovementIndicatorBehaviour::OnPressOccured);
        InputController::PressCancelled().Unsubscribe(this, &MovementIndicatorBehaviour::OnPressCancelled);
    }
    UnsubscribeHold();
}

void MovementIndicatorBehaviour::OnPressOccured(engine::Vector3 position) {
    _startPos = position;
    GetTransform().SetPosition(position);
    if (holdSubscribed_) return;
    holdSubscribed_ = true;
    InputController::PressContinues().Subscribe(this, &MovementIndicatorBehaviour::OnPressContinues);
}

void MovementIndicatorBehaviour::OnPressContinues(engine::Vector3 position) {
    engine::Transform* knob = _directionIndicator.Get();
    if (!knob) return;
    const engine::Vector3 offset = position - _startPos;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // Beyond the radius the offset is shortened and keeps its direction. With a radius of 240, an
    // offset of (300, 400, 0) has length 500 and is scaled by 0.48, which puts the knob at (144,
    // 192, 0) from the press.
    if (distance > _radius)
        knob->SetPosition(_startPos + offset * (_radius / distance));
    else
        knob->SetPosition(position);
}

void MovementIndicatorBehaviour::OnPressCancelled(engine::Vector3 /*position*/) {
    GetTransform().SetPosition(_originalPos);
    // Local zero centres the knob on the joystick, wherever that rests.
    if (engine::Transform* knob = _directionIndicator.Get()) knob->SetLocalPosition(engine::Vector3{0, 0, 0});
    UnsubscribeHold();
}

void MovementIndicatorBehaviour::UnsubscribeHold() {
    if (!holdSubscribed_) return;
    holdSubscribed_ = false;
    InputController::PressContinues().Unsubscribe(this, &MovementIndicatorBehaviour::OnPressContinues);
}

}  // namespace game
