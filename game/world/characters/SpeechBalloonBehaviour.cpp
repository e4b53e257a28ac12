/*
 * Turns the balloon towards the camera found in Start and fills its upper line.
 */
#include "game/world/characters/SpeechBalloonBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

void SpeechBalloonBehaviour::Start() {
    _cam = engine::Camera::Main();
}

void SpeechBalloonBehaviour::LateUpdate() {
    // Turning in the late update lets the balloon follow movement made in the same frame's
    // ordinary updates.
    if (const engine::Camera* cam = _cam.Get()) GetTransform().LookAt(cam->GetTransform().Position());
}

void SpeechBalloonBehaviour::SetText(const std::string& text) {
    if (engine::Text* upper = _text.Get()) upper->SetText(text);
    if (engine::Text* lower = _lowerText.Get()) {
        // The lower parts are hidden because an earlier two-line speech may have left them on.
        lower->Object().SetActive(false);
        if (engine::Transform* parent = lower->GetTransform().Parent()) parent->Object().SetActive(false);
    }
    if (engine::Image* image = _lowerTextImage.Get()) image->Object().SetActive(false);
}

}  // namespace game
