/*
 * Answers the opening of a plot with a copy of the land icon that flies from the plot's place on
 * screen to the target and is then destroyed.
 */
#include "game/screens/hud/MovingLandAnimator.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/plots/GridBehaviour.h"

namespace game {

void MovingLandAnimator::Awake() {
    _mainCam = engine::Camera::Main();
    GridBehaviour::GridOpenedAnimation().Subscribe(this, &MovingLandAnimator::OnGridOpenedAnimation);
}

void MovingLandAnimator::OnDestroy() {
    GridBehaviour::GridOpenedAnimation().Unsubscribe(this, &MovingLandAnimator::OnGridOpenedAnimation);
}

void MovingLandAnimator::OnGridOpenedAnimation(engine::Vector3 worldPosition) {
    if (!_landIcon) return;
    const engine::Camera* camera = _mainCam.Get();
    // Without a camera the world position itself serves as the starting point.
    const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : worldPosition;
    engine::SceneObject& copy =
        _landIcon.Instantiate(screen, engine::Quaternion::Identity(), &GetTransform());
    // Without a target the copy stays where it appeared for FlightDuration and then goes.
    const engine::Transform* target = _targetPosition.Get();
    engine::Ref<engine::SceneObject> ref(copy);
    // One icon per opened plot would pile up under the animator; each goes once it has landed.
    engine::Tweens::Move(copy.GetTransform(), target ? target->Position() : screen, FlightDuration)
        .OnComplete([ref] {
            if (engine::SceneObject* landed = ref.Get()) engine::SceneObject::Destroy(*landed);
        });
}

}  // namespace game
