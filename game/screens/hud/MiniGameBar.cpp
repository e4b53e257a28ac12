/*
 * Pushes values into whichever widgets the scene has wired and skips the missing ones; the
 * description is read from TermKey when the bar is enabled, so a term set while it shows appears
 * at the next enable.
 */
#include "game/screens/hud/MiniGameBar.h"

#include "engine/core/SceneObject.h"
#include "platform/localisation/Localisation.h"

namespace game {

void MiniGameBar::SetFill(float amount) {
    if (engine::Image* fill = _fillBar.Get()) fill->SetFillAmount(amount);
}

void MiniGameBar::SetText(std::string text) {
    if (engine::Text* count = _text.Get()) count->SetText(std::move(text));
}

void MiniGameBar::OnEnable() {
    engine::Text* description = _description.Get();
    if (!description) return;
    description->SetText(platform::Localisation::Get().GetTranslation(TermKey).value_or(TermKey));
}

void MiniGameBar::OnDisable() {
    if (engine::Button* exit = _exit.Get()) exit->Object().SetActive(true);
}

}  // namespace game
