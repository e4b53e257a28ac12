#pragma once

#include <functional>
#include <utility>

#include "ads/engine/AdResults.h"
#include "foundation/device/AdFormat.h"
#include "foundation/navigation/PanelParams.h"
#include "game/core/assets/GameContentTypes.h"

namespace game {

// The opening of the protein-powder break: how it starts the interstitial, and (as every panel's close
// callback) what runs when it closes.
class ProteinPowderPanelParams : public ZantraNavigation::PanelParams {
  public:
    using AdFinishedAction = std::function<void(ZantraUtils::Models::AdFormat, ZantraAds::AdUserResult)>;
    using AdFailedAction = std::function<void()>;
    using StartInterstitialActionType = std::function<void(AdFinishedAction, AdFailedAction)>;

    ProteinPowderPanelParams(CloseAction closeCallback, StartInterstitialActionType startInterstitialAction)
        : ZantraNavigation::PanelParams(GameContentTypes::ProteinPowderPanel),
          StartInterstitialAction(std::move(startInterstitialAction)) {
        SetCloseCallback(std::move(closeCallback));
    }

    StartInterstitialActionType StartInterstitialAction;
};

}  // namespace game
