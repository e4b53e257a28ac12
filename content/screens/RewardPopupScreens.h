#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace ZantraNavigation {
class PopupManager;
}  // namespace ZantraNavigation

namespace game {
class NewInterstitialDaySystemManager;
class NewInterstitialDaySystemPopup;
class NewInterstitialPopup;
}  // namespace game

namespace content {

struct RewardPopups {
    game::NewInterstitialPopup* Reward = nullptr;
    game::NewInterstitialDaySystemPopup* Day = nullptr;
    game::NewInterstitialDaySystemManager* DayManager = nullptr;
};

// The reward popups around interstitials, bound in the popup manager under `root`:
//   "NewInterstitialPopup"           the headline, the bank with its slider and bonus badge, the choice
//                                    panel (collect, deposit) and the maxed-out panel (collect), and the
//                                    flying icons of each to the energy counter or the bank
//   "NewInterstitialDaySystemPopup"  the day, calorie, distance and ticket texts, the gauge in interstitial
//                                    mode (its rewarded button is the popup's) and the next-day button
// and the day system's counting manager, with the day text's translation.
RewardPopups BuildRewardPopups(ZantraNavigation::PopupManager& popups, engine::Transform& root);

}  // namespace content
