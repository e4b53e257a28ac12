#pragma once

#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "foundation/navigation/PopupParams.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/world/feedback/RandomCoinBehaviour.h"

namespace game {

// The opening of the random-coin popup: the amount on offer and the collected coin (none for a popup opened
// without one). The callback runs, with the popup's result, once the popup has closed.
class RandomCoinPopupParams : public ZantraNavigation::PopupParams {
  public:
    RandomCoinPopupParams(Tamvira::FloatingPoint::ScientificFloatPtr coinAmount,
                          game::RandomCoinBehaviour* randomCoinBehaviour,
                          std::function<void(bool)> completeCallback)
        : ZantraNavigation::PopupParams(GameContentTypes::RandomCoinPopup,
                                        ZantraNavigation::NavigationType::Queue, false),
          coinAmount_(std::move(coinAmount)),
          randomCoinBehaviour_(randomCoinBehaviour) {
        SetCloseCallback(std::move(completeCallback));
    }

    const Tamvira::FloatingPoint::ScientificFloatPtr& CoinAmount() const { return coinAmount_; }
    // The coin may be gone by the time the popup reads it.
    game::RandomCoinBehaviour* RandomCoinBehaviour() const { return randomCoinBehaviour_.Get(); }

  private:
    Tamvira::FloatingPoint::ScientificFloatPtr coinAmount_;
    engine::Ref<game::RandomCoinBehaviour> randomCoinBehaviour_;
};

}  // namespace game
