#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/screens/hud/BonusArea.h"
#include "game/screens/hud/InterstitialDaySystemBonusArea.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace ZantraAds {
class RewardedButtonBehaviour;
class ZanAd;
}  // namespace ZantraAds

namespace game {

class RandomCoinBehaviour;

// The reward gauge: an arrow sweeps to and fro across areas that each carry a multiplier, and watching a
// rewarded advert stops it. In coin mode the gauge multiplies the offered coins by the area under the
// arrow and reports the result; in interstitial mode its owner reads the multiplier under the arrow.
class MultiplyElement : public engine::Behaviour {
  public:
    using CompleteCallback = std::function<void(bool, Tamvira::FloatingPoint::ScientificFloatPtr)>;
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;

    static constexpr float ArrowLegDuration = 0.7f;
    static constexpr float NoThanksDelay = 1.0f;

    // Raised by every close with its result.
    static engine::Event<bool>& MultiplyCompleted();

    // The coin-mode areas in lookup order, and the interstitial ones by index.
    static std::vector<BonusArea> CoinAreas();
    static std::vector<InterstitialDaySystemBonusArea> InterstitialAreas();

    // Scene data.
    engine::Ref<engine::Button> _multiplyButton;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::SceneObject> _inputBlocker;
    engine::Ref<engine::RectTransform> _gauge;
    engine::Ref<engine::RectTransform> _arrowTargetStart;
    engine::Ref<engine::RectTransform> _arrowTargetEnd;
    // Its parent is the amount panel.
    engine::Ref<engine::Text> _coinText;
    engine::Ref<engine::SceneObject> _background;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _rewardedButton;
    std::vector<engine::Ref<engine::RectTransform>> _adventureMultiplyerBorders;
    engine::Ease _easeType = engine::Ease::InCubic;

    // Coin mode with a callback for the result and the final amount.
    void Enable(ScientificFloatPtr reward, RandomCoinBehaviour* randomCoin, CompleteCallback onComplete);
    void Open(ScientificFloatPtr coins);
    void EnableInterstitialMultiplier();
    float SetInterstitialMultiplierValue() const;
    void Stop();
    void Close(bool result);

    void NoThanks();
    void MultiplyButtonPressed();

    const ScientificFloatPtr& Coins() const { return _coin; }
    bool IsElementOpen() const { return _isElementOpen; }
    const std::vector<BonusArea>& BonusAreas() const { return bonusAreas; }
    // The multiplier of the first coin area holding the arrow, 0 outside them all.
    int CoinMultiplierUnderArrow() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void SetCoins(ScientificFloatPtr value);
    void StartArrow();
    void OnAdResulted(bool watched);
    void OnRewardedAttempted();
    void ShowAmountParts(bool show);

    ScientificFloatPtr _coin = Tamvira::FloatingPoint::ScientificFloat::Zero();
    CompleteCallback _completeCallback;
    std::vector<BonusArea> bonusAreas;
    std::vector<InterstitialDaySystemBonusArea> _interstitialBonusAreas;
    bool _isElementOpen = false;
    // Numbers the coin-mode openings, so that the no-thanks wait of an earlier one shows nothing.
    std::uint64_t opening_ = 0;
    bool awaitingAdvert_ = false;
    engine::Tween arrowTween_;
    engine::Ref<ZantraAds::ZanAd> attemptSource_;
};

}  // namespace game
