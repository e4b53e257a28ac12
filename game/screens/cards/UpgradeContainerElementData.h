/*
 * Carries what one worker row shows and what its click does, as plain fields that the row stores
 * by value.
 */
#pragma once

#include <functional>

#include "foundation/numbers/ScientificFloat.h"
#include "game/core/workers/WorkerCollectTypes.h"
#include "game/screens/cards/UpgradeIndicatorData.h"
#include "game/screens/cards/UpgradeState.h"

namespace game {

class UpgradeContainerElement;

// One worker row's record, rebuilt at every refresh of the card.
class UpgradeContainerElementData {
  public:
    using ClickAction = std::function<void(UpgradeContainerElement&)>;

    UpgradeContainerElementData() = default;
    // Sets the click alone; the row then starts in Hire at level 0 with no price.
    explicit UpgradeContainerElementData(ClickAction onButtonClick)
        : OnButtonClick(std::move(onButtonClick)) {}
    // Leaves OnButtonClick empty and WorkerType at its zero value, so a caller that needs either
    // must set it afterwards.
    UpgradeContainerElementData(int level, Tamvira::FloatingPoint::ScientificFloatPtr price,
                                UpgradeState state, UpgradeIndicatorData indicatorData)
        : Level(level),
          Price(std::move(price)),
          IndicatorData(std::move(indicatorData)),
          CurrentUpgradeState(state) {}

    int Level = 0;
    Tamvira::FloatingPoint::ScientificFloatPtr Price;
    UpgradeIndicatorData IndicatorData;
    UpgradeState CurrentUpgradeState = UpgradeState::Hire;
    WorkerCollectTypes WorkerType{};
    ClickAction OnButtonClick;
};

}  // namespace game
