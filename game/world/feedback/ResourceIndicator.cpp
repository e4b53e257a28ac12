/*
 * Keeps the object pointed at the main camera. Awake looks up the text and the camera once and
 * turns it straight away, before the first Update; later turns reuse that camera, and without one
 * the rotation stays.
 */
#include "game/world/feedback/ResourceIndicator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void ResourceIndicator::Awake() {
    _text = Object().GetComponentInChildren<engine::Text>(true);
    _camera = engine::Camera::Main();
    FaceCamera();
}

void ResourceIndicator::Update() {
    FaceCamera();
}

void ResourceIndicator::OnDestroy() {
    engine::Tweens::Kill(GetTransform());
}

void ResourceIndicator::FaceCamera() {
    if (const engine::Camera* camera = _camera.Get())
        GetTransform().LookAt(camera->GetTransform().Position());
}

}  // namespace game
