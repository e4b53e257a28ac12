/*
 * Fills both lines and switches the lower parts back on, undoing what SetText hides. The balloon
 * object itself is not activated here; the caller shows it, and any part that is not set is
 * skipped.
 */
#include "game/world/characters/SpeechBalloonWithImage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

void SpeechBalloonWithImage::SetBothTexts(const std::string& textUpper, const std::string& textLower) {
    if (engine::Text* upper = _text.Get()) upper->SetText(textUpper);
    if (engine::Text* lower = _lowerText.Get()) {
        lower->SetText(textLower);
        lower->Object().SetActive(true);
        if (engine::Transform* parent = lower->GetTransform().Parent()) parent->Object().SetActive(true);
    }
    if (engine::Image* image = _lowerTextImage.Get()) image->Object().SetActive(true);
}

}  // namespace game
