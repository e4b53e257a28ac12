#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PopupView.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
}  // namespace ZantraAds

namespace game {

class InputController;
class MultiplyElement;
class NewInterstitialDaySystemPopupParams;

// The new-day popup of the day system ("NewInterstitialDaySystemPopup"): the day number, the calories
// burned and the distance walked since the last interstitial, and the tickets they make. A rewarded
// advert pays the tickets as energy, multiplied by the gauge under its sweeping arrow; the next-day button
// lets the interstitial play instead and pays nothing. Every closing starts the next day.
class NewInterstitialDaySystemPopup : public ZantraNavigation::PopupView {
  public:
    using ZantraNavigation::PopupView::Open;

    static engine::Event<>& InterstitialPopUpClosed();
    // Show the interstitial now.
    static engine::Event<>& StartInterstitial();
    // True: this interstitial is skipped.
    static engine::Event<bool>& InterstitialAdsDelayed();

    static constexpr const char* DayTerm = "NewDayPopup/DAY 1";
    static constexpr float FocusRecoveryDelay = 1.0f;

    // T: a draw from 2 to 9, a ticket per three calories burned and two per unit walked (whole parts);
    // saturates rather than overflowing, and a distance that is no number counts nothing.
    static int Tickets(int draw, int calorieBurnCount, float walkingDistanceCount);

    // Scene data.
    engine::Ref<engine::Text> _flightCountText;
    engine::Ref<engine::Text> _passengerCountText;
    engine::Ref<engine::Text> _ticketCountText;
    engine::Ref<engine::Text> _rewardedTicketCountText;
    engine::Ref<engine::Text> _dayText;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> rewardedButtonBehaviour;
    engine::Ref<MultiplyElement> _multiplyElement;
    engine::Ref<engine::Button> _nextDayButton;

    int TicketCount() const { return _ticketCount; }

    void Open(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void Close() override;

    void OnRewardedButtonClicked();
    void OnNextDayButtonClicked();

    void Update() override;
    void OnDestroy() override;

  private:
    void OnAdResulted(bool success);
    void OnFocusStateChanged(bool hasFocus);
    void RecoverFromFocus(std::uint64_t opening);
    void ListenForAdResult(bool listen);
    void ListenForFocus(bool listen);
    float Multiplier() const;

    engine::Ref<InputController> _inputController;
    std::shared_ptr<NewInterstitialDaySystemPopupParams> _popupParams;
    int _ticketCount = 0;
    float _multiplierCoefficient = 1.0f;
    bool _adResulted = false;

    std::uint64_t opening_ = 0;
    bool closed_ = true;
    bool listeningForAdResult_ = false;
    bool listeningForFocus_ = false;
    bool hasFocus_ = true;
};

}  // namespace game
