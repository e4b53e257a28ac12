#pragma once

#include <cstdint>
#include <memory>

#include "ads/engine/AdResults.h"
#include "backend/remote/RemoteSeconds.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/AdFormat.h"
#include "foundation/navigation/PopupView.h"

namespace game {

class InputController;
class MovingCoinAnimator;

// The energy reward shown around an interstitial ("NewInterstitialPopup"). It grants a base amount, lets
// the interstitial play once its claim panel is up, then offers to collect now or to deposit the base
// amount into a bank; each deposit raises a stored counter, and what a later collection pays grows faster
// than the bank, so waiting pays more. After the maximum number of deposits only collection is offered.
// It talks to the pacing only through its three class-wide events.
class NewInterstitialPopup : public ZantraNavigation::PopupView {
  public:
    using ZantraNavigation::PopupView::Open;

    // Show the interstitial now.
    static engine::Event<>& StartInterstitialAd();
    // True: this interstitial is skipped; false: the skip's cooldown is over.
    static engine::Event<bool>& InterstitialAdsDelayed();
    static engine::Event<>& InterstitialPopUpClosed();

    // What the remote base reward may be at most, so that no sum of the bank leaves the whole numbers.
    static constexpr std::int32_t MaxBaseReward = 1000000;
    static constexpr float FallbackSeconds = 2.5f;
    static constexpr const char* _checkInterstitialKey = "_checkInterstitialKey";

    // R(n): what a collection pays after n deposits of `baseReward`, in single precision as the game has
    // always counted it; saturates at the largest whole number rather than overflowing.
    static std::int32_t GetReward(std::int32_t baseReward, std::int32_t doubleCount);
    std::int32_t GetCurrentReward() const { return GetReward(_baseReward, _doubleCount); }

    // Scene data.
    engine::Ref<engine::Text> _gainText;
    engine::Ref<engine::Image> _gainTextBG;
    engine::Ref<engine::Text> _bankText;
    engine::Ref<engine::Text> _extraText;
    engine::Ref<engine::Text> _collectText;
    engine::Ref<engine::Text> _depositText;
    engine::Ref<engine::Text> _maxCollectText;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::SceneObject> _extraTicketsImage;
    engine::Ref<engine::SceneObject> _claimOrDoublePopUp;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _depositButton;
    engine::Ref<engine::SceneObject> _maxUI;
    engine::Ref<engine::Button> _maxClaimButton;
    float _popupScale = 1.0f;
    engine::Ref<MovingCoinAnimator> _movingCoinAnimator;
    engine::Ref<engine::Transform> _currencyElement;
    engine::Ref<MovingCoinAnimator> _depositMovingCoinAnimator;
    engine::Ref<engine::Transform> _bankElement;
    engine::Ref<MovingCoinAnimator> _maxMovingCoinAnimator;
    engine::Ref<engine::Transform> _maxCurrencyElement;

    // The values of the current opening.
    std::int32_t BaseReward() const { return _baseReward; }
    std::int32_t DoubleCount() const { return _doubleCount; }
    std::int32_t MaxDoubleCount() const { return _maxDoubleCount; }
    bool IsMaxedOut() const { return _doubleCount >= _maxDoubleCount; }
    std::int32_t BankedReward() const { return _bankedReward; }
    std::int32_t ExtraTicketAmount() const { return _extraTicketAmount; }
    std::int32_t PreviousExtraTicketAmount() const { return _previousExtraTicketAmount; }
    // The seconds from a skipped interstitial to the end of its skip.
    const ZantraGM::RemoteSeconds& InterstitialCooldown() const { return _interstitialCooldown; }

    void Open(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void Close() override;

    // The collect buttons (the choice panel's and the maxed-out panel's) and the deposit button.
    void OnClaimButtonClicked();
    void OnDoubleItButtonClicked();

    void OnDestroy() override;

  private:
    void ReadValues();
    void ShowTexts();
    void BringHeadlineIn(std::uint64_t opening);
    void OnHeadlineIn(std::uint64_t opening);
    void BeginClaimStage(std::uint64_t opening);
    void OnClaimPanelUp(std::uint64_t opening);
    void OnAdFinished(ZantraUtils::Models::AdFormat format, ZantraAds::AdUserResult result);
    void EnableButtons(ZantraAds::AdUserResult result);
    void SetButtonsInteractable(bool interactable);
    void ShowGain(float amount);
    void ShowExtra(float amount);
    void ShowBank(float amount);
    void OnCollectFirstArrival(std::uint64_t opening);
    void OnFlightEnded(std::uint64_t opening, bool collected);

    ZantraGM::RemoteSeconds _interstitialCooldown{"interstitialCooldown", 75.0f};
    engine::Ref<InputController> _inputController;
    std::int32_t _baseReward = 0;
    std::int32_t _doubleCount = 0;
    std::int32_t _maxDoubleCount = 0;
    std::int32_t _depositReward = 0;
    std::int32_t _bankedReward = 0;
    std::int32_t _currentReward = 0;
    std::int32_t _extraTicketAmount = 0;
    std::int32_t _previousExtraTicketAmount = 0;

    // Numbers the openings, so that tweens, flights and waits of an earlier one do nothing.
    std::uint64_t opening_ = 0;
    bool listeningForAdvert_ = false;
    // A choice was made in this opening; a second press does nothing.
    bool chosen_ = false;
    bool closed_ = true;
};

}  // namespace game
