/*
 * Places and turns the root of the guide arrow while a looping tween moves the model below it. The
 * two do not disturb each other, because the tween changes only the model's local position and the
 * updates change only the root.
 */
#include "game/screens/guidance/Navigation3DBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void Navigation3DBehaviour::Start() {
    engine::Transform* arrow = _arrowTransform.Get();
    if (!arrow) return;
    _arrowStartLocalPosition = arrow->LocalPosition();
    const engine::Vector3 out = _arrowStartLocalPosition + GetTransform().Forward() * _animationStrength;
    // Each leg takes half the duration, so 2 s gives 1 s out and 1 s back. The second leg ends
    // where the first begins, so a restart shows no jump.
    const float half = _animationDuration * 0.5f;
    engine::Tweens::MakeSequence()
        .Append(engine::Tweens::LocalMove(*arrow, out, half))
        .Append(engine::Tweens::LocalMove(*arrow, _arrowStartLocalPosition, half))
        .SetLoops(-1, engine::LoopType::Restart);
}

void Navigation3DBehaviour::SetActive(bool active) {
    Object().SetActive(active);
}

void Navigation3DBehaviour::UpdateNavigation(engine::Vector3 position, engine::Quaternion rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

void Navigation3DBehaviour::UpdateNavigation(engine::Vector3 from, engine::Vector3 toDir) {
    engine::Transform& root = GetTransform();
    // The angle is measured from the unturned forward axis. Without this reset, a root already
    // facing the goal would measure 0 and be turned back to its unturned heading.
    root.SetRotation(engine::Quaternion::Identity());
    root.SetPosition(from);
    const float yaw = engine::Vector3::SignedAngle(root.Forward(), toDir, engine::Vector3::Up());
    root.SetRotation(engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()));
}

}  // namespace game
