#pragma once

#include "engine/ui/Graphic.h"

namespace game {

// What a worker row's value display shows: the kind's icon, the speed at the worker's level and what the
// next level adds.
struct UpgradeIndicatorData {
    UpgradeIndicatorData() = default;
    UpgradeIndicatorData(engine::SpriteRef objectIcon, float upgradeCurrentValue, float upgradePercentage)
        : ObjectIcon(std::move(objectIcon)),
          UpgradeCurrentValue(upgradeCurrentValue),
          UpgradePercentage(upgradePercentage) {}

    engine::SpriteRef ObjectIcon;
    float UpgradeCurrentValue = 0.0f;
    float UpgradePercentage = 0.0f;
};

}  // namespace game
