/*
 * Relays the clicks of the button on its own object to one class-wide event, passing itself so
 * that a subscriber can tell which element was pressed. Awake finds the button, enabling attaches
 * the listener and disabling removes it; without a button the element announces nothing.
 */
#include "game/screens/screens/LanguageSelectionButtonElement.h"

#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"

namespace game {

engine::Event<LanguageSelectionButtonElement*>& LanguageSelectionButtonElement::Clicked() {
    static engine::ProcessLocal<engine::Event<LanguageSelectionButtonElement*>> clicked;
    return *clicked;
}

void LanguageSelectionButtonElement::Awake() {
    _attachedButton = engine::Ref<engine::Button>(Object().GetComponent<engine::Button>());
}

void LanguageSelectionButtonElement::OnEnable() {
    if (engine::Button* button = _attachedButton.Get())
        button->OnClick().AddListener(this, &LanguageSelectionButtonElement::OnButtonClicked);
}

void LanguageSelectionButtonElement::OnDisable() {
    if (engine::Button* button = _attachedButton.Get())
        button->OnClick().RemoveListener(this, &LanguageSelectionButtonElement::OnButtonClicked);
}

void LanguageSelectionButtonElement::OnButtonClicked() {
    Clicked().Raise(this);
}

}  // namespace game
