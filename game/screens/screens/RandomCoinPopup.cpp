/*
 * Offers a coin amount through the multiplier gauge and waits for its answer: Open passes the
 * gauge a callback, and MultiplyResulted pays the total and closes the popup.
 */
#include "game/screens/screens/RandomCoinPopup.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/RandomCoinPopupParams.h"

namespace game {

void RandomCoinPopup::Open(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    auto coinParams = std::dynamic_pointer_cast<RandomCoinPopupParams>(params);
    if (!coinParams) {
        engine::Log::Warning("RandomCoinPopup: opened without its parameters, closing");
        // Taken first, so that the close reports to this opening rather than an earlier one.
        UpdateContent(std::move(params));
        ClosePopupNow();
        return;
    }
    _popupParams = coinParams;
    resulted_ = false;
    ZantraNavigation::PopupView::Open(std::move(params));
    // Failure is the default, so a popup closed before the gauge answers reports false to its
    // close callback.
    SetIsSuccess(false);
    MultiplyElement* element = _multiplyElement.Get();
    if (!element) {
        engine::Log::Error("RandomCoinPopup: no multiplier gauge, closing without a reward");
        Close();
        return;
    }
    engine::Ref<RandomCoinPopup> self(this);
    // The callback holds a Ref and checks it, so an answer that arrives after the popup is gone
    // does nothing.
    element->Enable(coinParams->CoinAmount(), coinParams->RandomCoinBehaviour(),
                    [self](bool result, Tamvira::FloatingPoint::ScientificFloatPtr total) {
                        if (RandomCoinPopup* popup = self.Get())
                            popup->MultiplyResulted(result, std::move(total));
                    });
}

void RandomCoinPopup::MultiplyResulted(bool result, Tamvira::FloatingPoint::ScientificFloatPtr totalReward) {
    // One result per opening: the coins are paid and the popup closed once.
    if (resulted_) return;
    resulted_ = true;
    // Must come before Close, which hands this result on. A success without a total pays nothing
    // but still closes.
    SetIsSuccess(result);
    if (result && totalReward) {
        PlayerData& player = PlayerData::Instance();
        player.SetCoinAmount(player.CoinAmount() + totalReward);
    }
    Close();
}

}  // namespace game
