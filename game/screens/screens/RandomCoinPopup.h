#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "foundation/navigation/PopupView.h"
#include "foundation/numbers/ScientificFloat.h"

namespace game {

class MultiplyElement;
class RandomCoinPopupParams;

// The popup of the collected bonus coin ("RandomCoinPopup"): it offers the coin's amount through the gauge
// in coin mode and pays the multiplied amount into the player's coins when the advert was watched.
class RandomCoinPopup : public ZantraNavigation::PopupView {
  public:
    using ZantraNavigation::PopupView::Open;

    // Scene data.
    engine::Ref<MultiplyElement> _multiplyElement;

    // Parameters of another kind close the popup at once.
    void Open(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void MultiplyResulted(bool result, Tamvira::FloatingPoint::ScientificFloatPtr totalReward);

  private:
    std::shared_ptr<RandomCoinPopupParams> _popupParams;
    bool resulted_ = false;
};

}  // namespace game
