#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/PopupView.h"
#include "game/screens/screens/LanguageSelectionButtonElement.h"

namespace game {

// The language choice ("LanguagesPopup"): one button per language; a press switches the game's language
// at once and marks the button. The popup stays open until its close button.
class LanguagePopup : public ZantraNavigation::PopupView {
  public:
    using ZantraNavigation::PopupView::Open;

    // Scene data.
    void SetDefaultLanguageFrameSprite(engine::SpriteRef sprite) {
        _defaultLanguageFrameSprite = std::move(sprite);
    }
    void SetSelectedLanguageFrameSprite(engine::SpriteRef sprite) {
        _selectedLanguageFrameSprite = std::move(sprite);
    }
    // The marker placed on the selected button, at the offset from the button's origin.
    engine::SceneObject* SelectedLanguageIcon() const { return _selectedLanguageIcon.Get(); }
    void SetSelectedLanguageIcon(engine::SceneObject* icon) {
        _selectedLanguageIcon = engine::Ref<engine::SceneObject>(icon);
    }
    void SetSelectedLanguageIconDisplayOffset(engine::Vector2 offset) {
        _selectedLanguageIconDisplayOffset = offset;
    }
    std::vector<engine::Ref<LanguageSelectionButtonElement>>& LanguageButtons() { return _languageButtons; }
    LanguageSelectionButtonElement* LastSelectedLanguageButton() const {
        return _lastSelectedLanguageButton.Get();
    }

    void Open(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void Close() override;

    void OnLanguageSelectionButtonClicked(LanguageSelectionButtonElement* button);

  private:
    // Marks the first button that carries the stored language index; none carrying it marks nothing.
    void MarkStoredLanguage();
    // The selected frame, the marker and the language of this button.
    void Mark(LanguageSelectionButtonElement& button);

    engine::SpriteRef _defaultLanguageFrameSprite;
    engine::SpriteRef _selectedLanguageFrameSprite;
    engine::Ref<engine::SceneObject> _selectedLanguageIcon;
    engine::Vector2 _selectedLanguageIconDisplayOffset;
    std::vector<engine::Ref<LanguageSelectionButtonElement>> _languageButtons;
    engine::Ref<LanguageSelectionButtonElement> _lastSelectedLanguageButton;
};

}  // namespace game
