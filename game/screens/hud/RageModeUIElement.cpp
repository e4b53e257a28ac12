/*
 * Shows a countdown by easing a fill image towards the remaining share and writing the time as
 * text; either widget may be absent.
 */
#include "game/screens/hud/RageModeUIElement.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void RageModeUIElement::Toggle(bool show) {
    Object().SetActive(show);
}

void RageModeUIElement::UpdateRemainingTime(int remainingDuration, int totalDuration) {
    if (engine::Image* fill = _fillImage.Get()) {
        // Both sides are cast before dividing, since 15 / 60 in whole numbers would give 0 instead
        // of 0.25.
        const float share = totalDuration > 0
                                ? static_cast<float>(remainingDuration) / static_cast<float>(totalDuration)
                                : 0.0f;
        engine::Tweens::FillAmount(*fill, share, 0.1f);
    }
    if (engine::Text* text = _text.Get()) text->SetText(GetTimeString(remainingDuration));
}

// 125 gives "02:05" and 3725 gives "01:02:05"; 90000, which is 25 hours, wraps to "01:00:00".
std::string RageModeUIElement::GetTimeString(int seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[16];
    if (seconds < 3600) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", (seconds / 3600) % 24, (seconds / 60) % 60,
                      seconds % 60);
    }
    return buffer;
}

}  // namespace game
