#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"

namespace game {

// A speech balloon over a character: it keeps facing the main camera. The lower line and its image are
// optional parts of the balloon.
class SpeechBalloonBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _lowerText;
    engine::Ref<engine::Image> _lowerTextImage;

    // The upper line alone: the lower line, its parent and its image are hidden.
    void SetText(const std::string& text);

    void Start() override;
    void LateUpdate() override;

  protected:
    engine::Ref<engine::Camera> _cam;
};

}  // namespace game
