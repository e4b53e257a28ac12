#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "foundation/numbers/ScientificFloat.h"

namespace ZantraGM::YolStats {
class BaseStat;
}

namespace game {

// Where the coin row has slid to.
enum class CoinBarPos { None = 0, CoinBarLeft = 1, CoinBarRight = 2 };

// The coin text: it follows the player's coins with a one-second count, shakes when the game reports
// insufficient funds, and can slide its row sideways.
class CurrencyElement : public engine::Behaviour {
  public:
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;

    static constexpr float SlideDistance = 300.0f;
    static constexpr float SlideDuration = 0.75f;

    // Scene data.
    engine::Ref<engine::Text> _currencyText;
    engine::Ref<engine::Transform> _coinContainer;
    engine::Ref<engine::Transform> _tweenLeftParent;
    engine::Ref<engine::Transform> _tweenRightParent;

    // Stops a running count and counts to `coin`, or to the player's coins when it is none.
    void UpdateCoin(const ScientificFloatPtr& coin = nullptr);
    void FakeUpdateCoin(const ScientificFloatPtr& coin) { UpdateCoin(coin); }
    void ShakeElement();
    void TweenLeftCoinView();
    void TweenRightCoinView();

    // The amount the text last settled on.
    const ScientificFloatPtr& CurrentCoin() const { return _currentCoin; }
    CoinBarPos BarPos() const { return _coinBarPos; }
    bool IsCounting() const { return static_cast<bool>(_valueRoutine); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Whether the display follows the coin statistic by itself.
    virtual bool FollowsCoinStat() const { return true; }

  private:
    void OnCoinStatChanged() { UpdateCoin(); }
    void ShowText(const ScientificFloatPtr& amount);
    void Slide(CoinBarPos side);
    engine::Routine Count(ScientificFloatPtr target);

    CoinBarPos _coinBarPos = CoinBarPos::None;
    ScientificFloatPtr _currentCoin;
    engine::RoutineHandle _valueRoutine;
    std::shared_ptr<ZantraGM::YolStats::BaseStat> coinStat_;
};

}  // namespace game
