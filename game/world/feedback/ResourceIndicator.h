#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"

namespace game {

// One floating badge of a gain ("+12"), always turned to the camera.
class ResourceIndicator : public engine::Behaviour {
  public:
    engine::Text* GetText() const { return _text.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FaceCamera();

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
