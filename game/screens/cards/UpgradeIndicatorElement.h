#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/screens/cards/UpgradeIndicatorData.h"

namespace game {

// A worker row's value display: the worker's speed, what the next level adds, or the field-needed text.
class UpgradeIndicatorElement : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> _currentValueText;
    engine::Ref<engine::Text> _upgradePercentageText;
    engine::Ref<engine::Text> _targetAttributeText;
    engine::Ref<engine::Text> _fieldsNeedText;
    engine::Ref<engine::Image> _objectIcon;

    void Initialize(const UpgradeIndicatorData& data);
    void UpdateVisuals();
    void ToggleValueDisplay(bool shown);
    void ToggleFieldText(bool shown);
    const UpgradeIndicatorData& IndicatorData() const { return _indicatorData; }

  private:
    UpgradeIndicatorData _indicatorData;
};

}  // namespace game
