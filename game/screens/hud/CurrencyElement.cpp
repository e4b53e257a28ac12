/*
 * Shows the player's coins as text and animates the row that holds it. Enabling shows the amount
 * at once and subscribes to the coin statistic and the insufficient-funds event. A later change
 * goes through UpdateCoin, which replaces the running count with a new one. Shaking and sliding
 * both tween the same row and leave the amount alone.
 */
#include "game/screens/hud/CurrencyElement.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/screens/hud/detail/CountedCoin.h"
#include "stats/BaseStat.h"
#include "stats/store/StatDictionary.h"

namespace game {

namespace {

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;

constexpr float kCountSeconds = 1.0f;
constexpr float kShakeAngle = 5.0f;
constexpr float kShakeDuration = 0.1f;
constexpr int kShakeLoops = 3;
constexpr float kPlaceDelay = 0.1f;

}  // namespace

void CurrencyElement::OnEnable() {
    _currentCoin = PlayerData::Instance().CoinAmount();
    ShowText(_currentCoin);
    // A subclass that opts out drives the text through UpdateCoin itself, but still shakes, as
    // that subscription lies outside this check.
    if (FollowsCoinStat()) {
        coinStat_ = PlayerData::Stats()->Find(StatKeys::CoinAmount);
        if (coinStat_) coinStat_->Changed().Subscribe(this, &CurrencyElement::OnCoinStatChanged);
    }
    GameController::InsufficientFundOccured().Subscribe(this, &CurrencyElement::ShakeElement);
}

void CurrencyElement::OnDisable() {
    // The kept pointer makes sure the handler leaves the same statistic it was added to.
    if (coinStat_) coinStat_->Changed().Unsubscribe(this, &CurrencyElement::OnCoinStatChanged);
    coinStat_.reset();
    GameController::InsufficientFundOccured().Unsubscribe(this, &CurrencyElement::ShakeElement);
}

void CurrencyElement::ShowText(const ScientificFloatPtr& amount) {
    if (engine::Text* text = _currencyText.Get()) text->SetText(Extensions::Beautify(amount, 2));
}

void CurrencyElement::UpdateCoin(const ScientificFloatPtr& coin) {
    // Two counts at once would both write the text. Since _currentCoin moves on at the end of a
    // count, the next one starts from the amount last settled on.
    _valueRoutine.Stop();
    ScientificFloatPtr target = coin ? coin : PlayerData::Instance().CoinAmount();
    // Count dereferences the settled amount, so none becomes zero first.
    if (!_currentCoin) _currentCoin = ScientificFloat::Zero();
    _valueRoutine = engine::Routines::Start(*this, Count(std::move(target)));
}

engine::Routine CurrencyElement::Count(ScientificFloatPtr target) {
    const ScientificFloatPtr difference = target - _currentCoin;
    ScientificFloatPtr counter = std::make_shared<ScientificFloat>(*_currentCoin);
    float timer = kCountSeconds;
    // One fixed step is spent per rendered frame. With a step of 0.02 s, going from 100 to 200
    // adds 2 a frame for about fifty frames.
    while (timer > 0.0f) {
        const float step = engine::Time::FixedDeltaTime();
        counter = counter + difference * step;
        ShowText(detail::CountedCoin(counter));
        timer -= step;
        co_await engine::NextFrame();
    }
    // The steps need not add up to the whole difference: at 0.3 s, four of them would add 120
    // percent. The exact target is therefore written last.
    ShowText(target);
    _currentCoin = target;
}

void CurrencyElement::ShakeElement() {
    engine::Transform* row = _coinContainer.Get();
    if (!row) return;
    // Earlier tweens on the row end before its rotation is reset, so repeated shakes start from
    // the same angle.
    engine::Tweens::Kill(*row, true);
    row->SetLocalRotation(engine::Quaternion::Identity());
    row->SetLocalEulerAngles({0.0f, 0.0f, kShakeAngle});
    engine::Ref<engine::Transform> ref(row);
    // The swing runs from +5 to -5 degrees, so the completion has to level the row again.
    engine::Tweens::LocalRotate(*row, {0.0f, 0.0f, -kShakeAngle}, kShakeDuration)
        .SetLoops(kShakeLoops)
        .OnComplete([ref] {
            if (engine::Transform* shaken = ref.Get())
                shaken->SetLocalRotation(engine::Quaternion::Identity());
        });
}

void CurrencyElement::TweenLeftCoinView() {
    Slide(CoinBarPos::CoinBarLeft);
}

void CurrencyElement::TweenRightCoinView() {
    Slide(CoinBarPos::CoinBarRight);
}

void CurrencyElement::Slide(CoinBarPos side) {
    engine::Transform* row = _coinContainer.Get();
    // The move is relative, so asking twice for the same side would otherwise shift the row by
    // another 300.
    if (!row || _coinBarPos == side) return;
    _coinBarPos = side;
    const bool left = side == CoinBarPos::CoinBarLeft;
    engine::Ref<engine::Transform> ref(row);
    engine::Ref<engine::Transform> anchor = left ? _tweenLeftParent : _tweenRightParent;
    // From x = 0 a left slide aims at -300, and a right slide from there aims back at 0.
    engine::Tweens::LocalMoveX(*row, row->LocalPosition().x + (left ? -SlideDistance : SlideDistance),
                               SlideDuration, true)
        .SetEase(left ? engine::Ease::OutBack : engine::Ease::InBack)
        .OnComplete([ref, anchor] {
            // Shortly after the slide the row is put exactly on its anchor; if either is gone by
            // then, nothing moves.
            ZantraCoroutine::CoroutineController::DoAfterGivenTime(kPlaceDelay, [ref, anchor] {
                engine::Transform* moved = ref.Get();
                const engine::Transform* place = anchor.Get();
                if (moved && place) moved->SetPosition(place->Position());
            });
        });
}

}  // namespace game
