#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"

namespace game {

// The "full" badge over a producer (a pen, a candy tree, an animal), always facing the camera; its owner
// shows and hides it.
class ResourceFullIndicatorBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::SpriteRenderer> _candyImage;

    void SetSprite(engine::SpriteRef sprite);

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::Camera> _cam;
};

}  // namespace game
