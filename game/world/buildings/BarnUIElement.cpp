/*
 * Draws a stock as a share and as text: 30 of 120 fills a quarter of the image and reads "30/120".
 */
#include "game/world/buildings/BarnUIElement.h"

#include <string>

namespace game {

void BarnUIElement::Initialize(int currentAmount, int capacity) {
    if (engine::Image* fill = _fillImage.Get())
        fill->SetFillAmount(capacity > 0 ? static_cast<float>(currentAmount) / static_cast<float>(capacity)
                                         : 0.0f);
    if (engine::Text* text = _text.Get())
        text->SetText(std::to_string(currentAmount) + "/" + std::to_string(capacity));
}

}  // namespace game
