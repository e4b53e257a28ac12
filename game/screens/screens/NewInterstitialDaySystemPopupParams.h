#pragma once

#include "foundation/navigation/PopupParams.h"
#include "game/core/assets/GameContentTypes.h"

namespace game {

// The opening of the day-system popup: what was burned and walked since the last one.
class NewInterstitialDaySystemPopupParams : public ZantraNavigation::PopupParams {
  public:
    NewInterstitialDaySystemPopupParams(int calorieBurnCount, float walkingDistanceCount)
        : ZantraNavigation::PopupParams(GameContentTypes::NewInterstitialDaySystemPopup,
                                        ZantraNavigation::NavigationType::Queue, false),
          CalorieBurnCount(calorieBurnCount),
          WalkingDistanceCount(walkingDistanceCount) {}

    int CalorieBurnCount;
    float WalkingDistanceCount;
};

}  // namespace game
