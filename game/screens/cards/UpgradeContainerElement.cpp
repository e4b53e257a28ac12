/*
 * Fills one worker row from its record and dresses it for the record's state. Initialize stores
 * the record and binds the click, then UpdateVisuals writes the texts and ends in ApplyStateLook,
 * which applies the Look that LookFor gives for the state. A caller may instead edit the stored
 * record through MutableElementData and call UpdateVisuals, which keeps the click binding. Clicks
 * go out through the record's own OnButtonClick, with this row as the argument.
 */
#include "game/screens/cards/UpgradeContainerElement.h"

#include <string>

#include "foundation/numbers/Extensions.h"
#include "game/screens/cards/UpgradeIndicatorElement.h"

namespace game {

namespace {
using Sprites = UpgradeContainerSpriteData;
}  // namespace

UpgradeContainerElement::Look UpgradeContainerElement::LookFor(UpgradeState state) {
    switch (state) {
        case UpgradeState::Hire:
            // A row last shown without connection must take the hire click again.
            return {true, false, false, Tri::Off, false, true, &Sprites::ButtonDefaultSprite, true};
        // The null sprite is allowed because DressButton is false, so ApplyStateLook never reads
        // it; the button keeps its last sprite and click setting under the hidden holder.
        case UpgradeState::FieldNeed:
            return {false, false, true, Tri::Keep, true, false, nullptr, false};
        case UpgradeState::Price:
            return {true, true, false, Tri::On, false, true, &Sprites::ButtonDefaultSprite, true};
        case UpgradeState::NoConnection:
            return {true, true, false, Tri::On, false, true, &Sprites::ButtonDisabledSprite, false};
        case UpgradeState::Ad:
            return {true, true, false, Tri::On, false, true, &Sprites::ButtonAdSprite, true};
    }
    // Reached only by a value outside the enum: everything is off, the badge is kept because Keep
    // is zero, and the button is not dressed.
    return {};
}

void UpgradeContainerElement::Initialize(UpgradeContainerElementData data) {
    _elementData = std::move(data);
    hasData_ = true;
    if (engine::Button* button = _button.Get()) {
        // Clearing first keeps a repeated Initialize from stacking handlers, which would run one
        // click twice.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener(this, &UpgradeContainerElement::OnButtonClicked);
    }
    InitializeIndicator();
    UpdateVisuals();
}

void UpgradeContainerElement::OnButtonClicked() {
    // Calling an empty std::function throws, and a record built without an action has one.
    if (_elementData.OnButtonClick) _elementData.OnButtonClick(*this);
}

void UpgradeContainerElement::InitializeIndicator() {
    if (UpgradeIndicatorElement* indicator = _indicatorElement.Get())
        indicator->Initialize(_elementData.IndicatorData);
}

void UpgradeContainerElement::UpdateIndicators() {
    if (UpgradeIndicatorElement* indicator = _indicatorElement.Get()) {
        // The indicator holds its own copy of the data, so an edited record must be handed over
        // again before its texts are written.
        indicator->Initialize(_elementData.IndicatorData);
        indicator->UpdateVisuals();
    }
}

void UpgradeContainerElement::UpdateVisuals() {
    if (!hasData_) return;
    UpdateIndicators();
    if (engine::Text* level = _levelText.Get()) level->SetText("LVL " + std::to_string(_elementData.Level));
    // A null price clears the text, so no earlier price stays behind.
    if (engine::Text* price = _priceText.Get())
        price->SetText(
            _elementData.Price ? Tamvira::FloatingPoint::Extensions::Beautify(_elementData.Price, 2) : "");
    ApplyStateLook();
}

void UpgradeContainerElement::ApplyStateLook() {
    const UpgradeState state = _elementData.CurrentUpgradeState;
    // All faces go off first, so a state with no entry in the dictionary shows none instead of the
    // previous one.
    for (const engine::Ref<engine::SceneObject>& face : _buttonContainerDict.Values())
        if (engine::SceneObject* f = face.Get()) f->SetActive(false);
    engine::Ref<engine::SceneObject> face;
    if (_buttonContainerDict.TryGetValue(state, face) && face) face->SetActive(true);

    const Look look = LookFor(state);
    auto dress = [](const engine::Ref<engine::Image>& image, const engine::SpriteRef& sprite) {
        if (engine::Image* i = image.Get()) {
            i->SetSprite(sprite);
            // The native size comes from the current sprite, so this has to follow SetSprite.
            i->SetNativeSize();
        }
    };
    dress(_avatarBackground, look.DisabledBackgrounds ? _spriteData.AvatarDisabledBackgroundSprite
                                                      : _spriteData.AvatarActiveBackgroundSprite);
    dress(_backgroundImage, look.DisabledBackgrounds ? _spriteData.BackgroundDisabledSprite
                                                     : _spriteData.BackgroundActiveSprite);
    if (engine::SceneObject* holder = _buttonsParent.Get()) holder->SetActive(look.ButtonHolder);
    if (UpgradeIndicatorElement* indicator = _indicatorElement.Get()) {
        indicator->ToggleValueDisplay(look.ValueTexts);
        indicator->ToggleFieldText(look.FieldText);
    }
    // The badge is the parent object of the level text. With Keep, a row going from Hire to
    // FieldNeed leaves it hidden, and one going from Price leaves it shown.
    if (look.LevelBadge != Tri::Keep)
        if (engine::Text* level = _levelText.Get())
            if (engine::Transform* badge = level->Object().GetTransform().Parent())
                badge->Object().SetActive(look.LevelBadge == Tri::On);
    if (look.DressButton) {
        if (engine::Image* background = _buttonBackground.Get())
            background->SetSprite(_spriteData.*look.ButtonSprite);
        if (engine::Button* button = _button.Get()) button->SetInteractable(look.Interactable);
    }
}

}  // namespace game
