/*
 * Keeps a copy of a row's indicator data and shows it as an icon and texts. Initialize sets the
 * icon at once, but the numbers appear only when UpdateVisuals writes them from the copy. The
 * toggles show or hide text objects and leave the data alone.
 */
#include "game/screens/cards/UpgradeIndicatorElement.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/text/NumberFormat.h"

namespace game {

void UpgradeIndicatorElement::Initialize(const UpgradeIndicatorData& data) {
    _indicatorData = data;
    if (engine::Image* icon = _objectIcon.Get()) {
        icon->SetSprite(data.ObjectIcon);
        icon->SetNativeSize();
    }
}

void UpgradeIndicatorElement::UpdateVisuals() {
    if (engine::Text* current = _currentValueText.Get())
        current->SetText(engine::NumberFormat::General(_indicatorData.UpgradeCurrentValue));
    // The gain is shown as stored, without a percent sign: 5 reads "(+5)".
    if (engine::Text* gain = _upgradePercentageText.Get())
        gain->SetText("(+" + engine::NumberFormat::General(_indicatorData.UpgradePercentage) + ")");
}

void UpgradeIndicatorElement::ToggleValueDisplay(bool shown) {
    for (const engine::Ref<engine::Text>* text :
         {&_currentValueText, &_upgradePercentageText, &_targetAttributeText})
        if (engine::Text* t = text->Get()) t->Object().SetActive(shown);
}

void UpgradeIndicatorElement::ToggleFieldText(bool shown) {
    if (engine::Text* text = _fieldsNeedText.Get()) text->Object().SetActive(shown);
}

}  // namespace game
