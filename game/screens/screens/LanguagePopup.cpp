/*
 * Keeps the marked button, the stored language index and the game's language in step. A click
 * arrives through the class-wide event of the button elements, which the popup listens to between
 * Open and Close. The handler clears the old mark, marks the pressed button, stores its index and
 * then marks again from the stored index, the same path that Open uses to show the current choice.
 */
#include "game/screens/screens/LanguagePopup.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"

namespace game {

namespace {

void SetFrame(LanguageSelectionButtonElement& button, const engine::SpriteRef& sprite) {
    if (auto* image = button.Object().GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void SetLanguage(game::Nationality nationality) {
    if (GameController* game = GameController::Instance()) game->SetNationality(nationality);
}

}  // namespace

void LanguagePopup::Open(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    ZantraNavigation::PopupView::Open(std::move(params));
    // One handler however the last opening ended.
    LanguageSelectionButtonElement::Clicked().Unsubscribe(this,
                                                          &LanguagePopup::OnLanguageSelectionButtonClicked);
    LanguageSelectionButtonElement::Clicked().Subscribe(this,
                                                        &LanguagePopup::OnLanguageSelectionButtonClicked);
    // Marking also sets the language, so opening the popup applies the stored button's nationality
    // again.
    MarkStoredLanguage();
    SetIsSuccess(false);
}

void LanguagePopup::Close() {
    ZantraNavigation::PopupView::Close();
    LanguageSelectionButtonElement::Clicked().Unsubscribe(this,
                                                          &LanguagePopup::OnLanguageSelectionButtonClicked);
}

void LanguagePopup::OnLanguageSelectionButtonClicked(LanguageSelectionButtonElement* button) {
    if (!button) return;
    // Must come before Mark, which overwrites the remembered button; otherwise the old one would
    // keep the selected frame. Pressing the same button twice passes through the default frame and
    // ends selected.
    if (LanguageSelectionButtonElement* previous = _lastSelectedLanguageButton.Get()) {
        SetFrame(*previous, _defaultLanguageFrameSprite);
        _lastSelectedLanguageButton = {};
    }
    Mark(*button);
    // Stored before MarkStoredLanguage below, which reads this index back to find the button.
    PlayerData::Instance().SetCurrentSelectedLanguageIndex(button->LanguageIndex());
    SetLanguage(button->Nationality());
    MarkStoredLanguage();
}

void LanguagePopup::MarkStoredLanguage() {
    const int stored = PlayerData::Instance().CurrentSelectedLanguageIndex();
    for (const engine::Ref<LanguageSelectionButtonElement>& ref : _languageButtons) {
        LanguageSelectionButtonElement* button = ref.Get();
        if (button && button->LanguageIndex() == stored) {
            Mark(*button);
            return;
        }
    }
}

void LanguagePopup::Mark(LanguageSelectionButtonElement& button) {
    SetFrame(button, _selectedLanguageFrameSprite);
    if (engine::SceneObject* marker = _selectedLanguageIcon.Get()) {
        if (!marker->ActiveSelf()) marker->SetActive(true);
        // One marker object is shared by the buttons and moves from parent to parent. The position
        // is set after the move, so the offset counts from the new button.
        marker->GetTransform().SetParent(&button.GetTransform(), false);
        marker->GetTransform().SetLocalPosition(engine::Vector3(_selectedLanguageIconDisplayOffset.x,
                                                                _selectedLanguageIconDisplayOffset.y, 0.0f));
    }
    _lastSelectedLanguageButton = engine::Ref<LanguageSelectionButtonElement>(&button);
    SetLanguage(button.Nationality());
}

}  // namespace game
