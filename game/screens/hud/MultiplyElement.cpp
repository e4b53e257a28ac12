/*
 * Runs the multiplier gauge and, in coin mode, one offer from opening to payout. Opening shows the
 * amount, starts the looping arrow and delays the no-thanks button. Pressing multiply asks for a
 * rewarded advert, and once that connects the arrow freezes, so its resting place decides the
 * multiplier when the advert reports back. Both a watched advert and a refusal end in the same
 * close, which hides the controls, runs the callback and then raises the shared event.
 * Interstitial mode shares the arrow and the rewarded button but leaves the offer marked as not
 * open, so the press and refusal handlers ignore it.
 */
#include "game/screens/hud/MultiplyElement.h"

#include <utility>

#include "ads/engine/ZanAd.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/numbers/Extensions.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

using ZantraCoroutine::CoroutineController;

namespace {

void Show(engine::SceneObject* object, bool show) {
    if (object) object->SetActive(show);
}

template <class C>
void ShowOwner(const engine::Ref<C>& component, bool show) {
    if (C* c = component.Get()) c->Object().SetActive(show);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace

engine::Event<bool>& MultiplyElement::MultiplyCompleted() {
    static engine::ProcessLocal<engine::Event<bool>> event;
    return *event;
}

// Five touching strips of 104 units, from -260 to 260. CoinMultiplierUnderArrow takes the first
// match, so the order here settles which strip is asked first at a shared border.
std::vector<BonusArea> MultiplyElement::CoinAreas() {
    return {{-260.0f, -156.0f, BonusType::Coin, 2},
            {-156.0f, -52.0f, BonusType::Coin, 3},
            {-52.0f, 52.0f, BonusType::Coin, 5},
            {52.0f, 156.0f, BonusType::Coin, 4},
            {156.0f, 260.0f, BonusType::Coin, 2}};
}

// SetInterstitialMultiplierValue picks from this list by index and does not read the borders given
// here, so the entries must keep the same left-to-right order as the markers in
// _adventureMultiplyerBorders.
std::vector<InterstitialDaySystemBonusArea> MultiplyElement::InterstitialAreas() {
    using Type = InterstitialDaySystemBonusType;
    return {{-175.0f, -123.0f, Type::PointsBonus, 1.1f},
            {-123.0f, -50.0f, Type::PointsBonus, 1.3f},
            {-50.0f, 34.0f, Type::PointsBonus, 1.5f},
            {34.0f, 112.0f, Type::PointsBonus, 1.3f},
            {112.0f, 175.0f, Type::PointsBonus, 1.1f}};
}

void MultiplyElement::Awake() {
    if (engine::Button* noThanks = _noThanksButton.Get())
        noThanks->OnClick().AddListener(this, &MultiplyElement::NoThanks);
    if (engine::Button* multiply = _multiplyButton.Get())
        multiply->OnClick().AddListener(this, &MultiplyElement::MultiplyButtonPressed);
}

// AdResulted is subscribed only while an advert is awaited; dropping it here covers an element
// destroyed before the advert reports.
void MultiplyElement::OnDestroy() {
    if (engine::Button* noThanks = _noThanksButton.Get())
        noThanks->OnClick().RemoveListener(this, &MultiplyElement::NoThanks);
    if (engine::Button* multiply = _multiplyButton.Get())
        multiply->OnClick().RemoveListener(this, &MultiplyElement::MultiplyButtonPressed);
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButton.Get())
        rewarded->AdResulted.Unsubscribe(engine::Delegate<bool>(this, &MultiplyElement::OnAdResulted));
}

void MultiplyElement::OnEnable() {
    if (ZantraAds::ZanAd* ad = ZantraAds::ZanAd::Instance()) {
        ad->RewardedAttempted().Subscribe(this, &MultiplyElement::OnRewardedAttempted);
        // Remembers the object subscribed to, so that OnDisable unsubscribes from that same one
        // even if Instance() has changed by then.
        attemptSource_ = ad;
    }
}

void MultiplyElement::OnDisable() {
    if (ZantraAds::ZanAd* ad = attemptSource_.Get())
        ad->RewardedAttempted().Unsubscribe(this, &MultiplyElement::OnRewardedAttempted);
    attemptSource_ = nullptr;
}

// Unlocks the refusal that MultiplyButtonPressed locked when the advert connected. The player can
// then decline before the result arrives, a case OnAdResulted checks for.
void MultiplyElement::OnRewardedAttempted() {
    engine::Log::Info("On Reward Hidden for No thanks button");
    SetInteractable(_noThanksButton, true);
}

void MultiplyElement::SetCoins(ScientificFloatPtr value) {
    // A null amount becomes zero, so the text and the later multiplication have a number to work
    // with.
    _coin = value ? std::move(value) : Tamvira::FloatingPoint::ScientificFloat::Zero();
    if (engine::Text* text = _coinText.Get())
        text->SetText(Tamvira::FloatingPoint::Extensions::Beautify(_coin, 2));
}

void MultiplyElement::Enable(ScientificFloatPtr reward, RandomCoinBehaviour* /*randomCoin*/,
                             CompleteCallback onComplete) {
    _completeCallback = std::move(onComplete);
    SetCoins(reward);
    Open(std::move(reward));
}

void MultiplyElement::ShowAmountParts(bool show) {
    if (engine::Text* text = _coinText.Get())
        if (engine::Transform* panel = text->GetTransform().Parent()) Show(&panel->Object(), show);
    ShowOwner(_gauge, show);
    Show(_background.Get(), show);
}

void MultiplyElement::Open(ScientificFloatPtr coins) {
    _isElementOpen = true;
    // Each opening takes a new number. If opening 1 is closed and opening 2 starts within the
    // delay, the timer of 1 finds 2 here and leaves the button hidden until the timer of 2 fires.
    const std::uint64_t opening = ++opening_;
    SetCoins(std::move(coins));
    bonusAreas = CoinAreas();
    StartArrow();
    Show(_inputBlocker.Get(), false);
    ShowOwner(_multiplyButton, true);
    Object().SetActive(true);
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButton.Get())
        rewarded->ToggleRewardedButton(true);
    SetInteractable(_noThanksButton, true);
    // Kept hidden until the delayed call below shows it, NoThanksDelay after opening.
    ShowOwner(_noThanksButton, false);
    ShowAmountParts(true);
    // The delayed call can outlive this element, so it holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<MultiplyElement> self(this);
    CoroutineController::DoAfterGivenTime(
        NoThanksDelay,
        [self, opening] {
            MultiplyElement* element = self.Get();
            if (element && element->_isElementOpen && element->opening_ == opening)
                ShowOwner(element->_noThanksButton, true);
        },
        std::nullopt, false, false);
}

void MultiplyElement::EnableInterstitialMultiplier() {
    _interstitialBonusAreas = InterstitialAreas();
    StartArrow();
    Show(_inputBlocker.Get(), false);
    Object().SetActive(true);
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButton.Get()) {
        rewarded->ToggleRewardedButton(true);
        rewarded->Object().SetActive(true);
    }
    ShowOwner(_gauge, true);
    Show(_background.Get(), true);
}

// Finds the last marker lying left of the arrow and uses its index, so the markers must be listed
// from left to right. With markers at -175, -123, -50, 34 and 112 and the arrow at 0, the last one
// to the left is index 2, which gives 1.5. An arrow left of every marker gives index 0.
float MultiplyElement::SetInterstitialMultiplierValue() const {
    if (_interstitialBonusAreas.empty()) {
        engine::Log::Warning("MultiplyElement: interstitial mode has not started, the multiplier is 1");
        return 1.0f;
    }
    const engine::RectTransform* gauge = _gauge.Get();
    const float arrowX = gauge ? gauge->LocalPosition().x : 0.0f;
    std::size_t index = 0;
    for (std::size_t i = 0; i < _adventureMultiplyerBorders.size(); ++i)
        if (const engine::RectTransform* marker = _adventureMultiplyerBorders[i].Get();
            marker && marker->LocalPosition().x < arrowX)
            index = i;
    // More markers than areas would index past the end; the surplus ones count as the last area.
    if (index >= _interstitialBonusAreas.size()) index = _interstitialBonusAreas.size() - 1;
    return _interstitialBonusAreas[index].RewardAmount;
}

void MultiplyElement::StartArrow() {
    // The old tween loops without end, so it has to go before a new one drives the same gauge.
    arrowTween_.Kill();
    engine::RectTransform* gauge = _gauge.Get();
    const engine::RectTransform* start = _arrowTargetStart.Get();
    const engine::RectTransform* end = _arrowTargetEnd.Get();
    if (!gauge || !start || !end) return;
    gauge->SetAnchoredPosition(start->AnchoredPosition());
    // One leg takes ArrowLegDuration and Yoyo plays it back again, so a full to-and-fro lasts 1.4
    // s.
    arrowTween_ = engine::Tweens::AnchorPos(*gauge, end->AnchoredPosition(), ArrowLegDuration, true)
                      .SetEase(_easeType)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void MultiplyElement::Stop() {
    arrowTween_.Kill();
}

int MultiplyElement::CoinMultiplierUnderArrow() const {
    const engine::RectTransform* gauge = _gauge.Get();
    if (!gauge) return 0;
    const float x = gauge->AnchoredPosition().x;
    for (const BonusArea& area : bonusAreas)
        if (area.IsArrowInArea(x)) return area.RewardAmount;
    return 0;
}

void MultiplyElement::Close(bool result) {
    // Cleared before the callback and the event, so that a NoThanks call made from either one
    // returns at once instead of closing twice.
    _isElementOpen = false;
    ShowOwner(_multiplyButton, false);
    ShowOwner(_noThanksButton, false);
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButton.Get())
        rewarded->ToggleRewardedButton(false);
    ShowAmountParts(false);
    // A gauge opened without a callback (the day popup's) has nobody to report to.
    if (CompleteCallback callback = _completeCallback) callback(result, _coin);
    MultiplyCompleted().Raise(result);
}

void MultiplyElement::NoThanks() {
    if (!_isElementOpen) return;
    Close(false);
}

void MultiplyElement::MultiplyButtonPressed() {
    ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButton.Get();
    // While an advert is awaited a second press is dropped; otherwise it would start another
    // request and subscribe the result handler again.
    if (!_isElementOpen || awaitingAdvert_ || !rewarded) return;
    engine::Ref<MultiplyElement> self(this);
    rewarded->StartRewarded(
        [self, rewarded](bool connected) {
            MultiplyElement* element = self.Get();
            if (!connected || !element) return;
            element->awaitingAdvert_ = true;
            rewarded->AdResulted.Subscribe(engine::Delegate<bool>(element, &MultiplyElement::OnAdResulted));
            // Leaves the gauge where it stands; OnAdResulted reads the multiplier from that
            // position.
            element->arrowTween_.Kill();
            SetInteractable(element->_noThanksButton, false);
        },
        "");
}

void MultiplyElement::OnAdResulted(bool watched) {
    // A watched advert reports twice; only the first report counts.
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButton.Get()) {
        // Unsubscribing before anything else is what makes the second report of the same advert go
        // unheard.
        rewarded->AdResulted.Unsubscribe(engine::Delegate<bool>(this, &MultiplyElement::OnAdResulted));
        if (engine::Button* noThanks = _noThanksButton.Get())
            noThanks->SetInteractable(rewarded->IsInteractable());
    }
    awaitingAdvert_ = false;
    // Declined while the advert played: the offer is over and pays nothing now.
    if (!_isElementOpen) return;
    if (watched) {
        // The product must be stored before Close, which reports _coin. With 100 coins and the
        // arrow at x = 10, in the strip from -52 to 52, the result is 500.
        SetCoins(_coin * static_cast<std::int32_t>(CoinMultiplierUnderArrow()));
        Close(true);
        SetInteractable(_noThanksButton, false);
        ShowOwner(_noThanksButton, false);
        return;
    }
    // An unwatched advert leaves the offer open: the amount is unchanged and the arrow starts
    // again from its first target.
    ShowOwner(_multiplyButton, true);
    StartArrow();
}

}  // namespace game
