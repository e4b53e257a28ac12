/*
 * Shows the sprite it is handed and turns to the main camera in each late update; without a camera
 * it keeps its last rotation.
 */
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"

#include <utility>

#include "engine/core/Transform.h"

namespace game {

void ResourceFullIndicatorBehaviour::SetSprite(engine::SpriteRef sprite) {
    if (engine::SpriteRenderer* image = _candyImage.Get()) image->SetSprite(std::move(sprite));
}

void ResourceFullIndicatorBehaviour::Start() {
    _cam = engine::Camera::Main();
}

void ResourceFullIndicatorBehaviour::LateUpdate() {
    if (const engine::Camera* camera = _cam.Get()) GetTransform().LookAt(camera->GetTransform().Position());
}

}  // namespace game
