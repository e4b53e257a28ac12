/*
 * Runs one opening of the popup as a chain of tween callbacks and timed waits: headline, claim
 * panel, advert, choice, icon flight, close. The stage callbacks carry the opening number they
 * were started with and do nothing once opening_ has moved on. The buttons stay off from Open
 * until EnableButtons, which runs on an advert result, on the fallback timer or at once when
 * forced adverts are inactive. Of the bank only the deposit counter is stored, in PlayerData;
 * ReadValues works out the amounts afresh from it and the remote base reward.
 */
#include "game/screens/screens/NewInterstitialPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "foundation/numbers/KiloFormatter.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/world/feedback/ConfettiBehaviour.h"

namespace game {

namespace {

using Game::Scripts::Helpers::Extensions::KiloFormatter;
using ZantraAds::AdUserResult;
using ZantraAds::ZanAdController;
using ZantraCoroutine::CoroutineController;
using ZantraUtils::Models::AdFormat;

struct PopupEvents {
    engine::Event<> startInterstitialAd;
    engine::Event<bool> interstitialAdsDelayed;
    engine::Event<> interstitialPopUpClosed;
};

// The set is function-local, so it does not depend on the start-up order of statics, and it
// belongs to no popup, so listeners can subscribe before one exists.
PopupEvents& Events() {
    static engine::ProcessLocal<PopupEvents> events;
    return *events;
}

constexpr float kHeadlineSeconds = 0.5f;
constexpr float kBonusDelay = 0.5f;
constexpr float kCountSeconds = 1.0f;
constexpr float kClaimStageDelay = 0.5f;
constexpr float kPanelSeconds = 0.2f;
constexpr float kFadeSeconds = 0.1f;
// The factor of each deposit falls from 1.2 by 0.01 and stays within these bounds.
constexpr float kFactorStart = 1.2f;
constexpr float kFactorStep = -0.01f;
// The fall ends at i = 15, where 1.2 - 0.15 meets this bound; later deposits each add about 5%
// plus the base. Starting at 1.2 and falling, the factor reaches the upper bound only if these
// constants change.
constexpr float kFactorMin = 1.05f;
constexpr float kFactorMax = 1.3f;

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void SetScale(const engine::Ref<engine::SceneObject>& object, float scale) {
    if (engine::SceneObject* o = object.Get()) o->GetTransform().SetLocalScale({scale, scale, scale});
}

// Multiplies in 64 bits and clamps before narrowing: 1,000,000 * 3,000 gives 2,147,483,647 instead
// of wrapping to a negative amount.
std::int32_t SaturatingProduct(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a * b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string GainText(const std::string& amount) {
    return "You earned <color=#ffffe0>" + amount + "</color> energy";
}

}  // namespace

engine::Event<>& NewInterstitialPopup::StartInterstitialAd() {
    return Events().startInterstitialAd;
}

engine::Event<bool>& NewInterstitialPopup::InterstitialAdsDelayed() {
    return Events().interstitialAdsDelayed;
}

engine::Event<>& NewInterstitialPopup::InterstitialPopUpClosed() {
    return Events().interstitialPopUpClosed;
}

// For each deposit the running reward is multiplied by the falling factor, the base is added again
// and the fraction is dropped. With a base of 100, no deposit gives 100, one gives 100 * 1.2 + 100
// = 220, and two give 220 * 1.19 + 100 = 361.8, cut to 361. A base of zero or less comes back
// unchanged.
std::int32_t NewInterstitialPopup::GetReward(std::int32_t baseReward, std::int32_t doubleCount) {
    const float base = static_cast<float>(baseReward);
    float reward = base;
    // Once the reward stops growing (no base) or has reached the top, further deposits change nothing.
    for (std::int32_t i = 0; i < doubleCount && baseReward > 0; ++i) {
        const float factor =
            std::clamp(static_cast<float>(i) * kFactorStep + kFactorStart, kFactorMin, kFactorMax);
        // Product and sum stay separate float steps: merged into one expression they could be
        // fused and rounded once, which may shift a floor and so the amount paid.
        const float product = reward * factor;
        const float sum = product + base;
        reward = std::floor(sum);
        // As a float the largest 32-bit value rounds up to 2,147,483,648, which no longer fits, so
        // the limit is returned as an integer instead of being converted back.
        if (reward >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
    }
    return engine::Mathf::SaturatingToInt(reward);
}

void NewInterstitialPopup::OnDestroy() {
    if (listeningForAdvert_)
        ZanAdController::AdFinished().Unsubscribe(this, &NewInterstitialPopup::OnAdFinished);
}

// Fills the amounts in order of dependency: GetCurrentReward reads the base and the counter, so
// both must be set before it. A base of 100 with two deposits gives a bank of 200, a current
// reward of 361 and an extra of 361 - 300 = 61.
void NewInterstitialPopup::ReadValues() {
    // Remote and stored values are brought into range before any arithmetic.
    _baseReward = std::clamp<std::int32_t>(GameConfig::NewInterstitialSystemBaseRewardAmount().Value(), 0,
                                           MaxBaseReward);
    // A maximum of zero makes IsMaxedOut true from the first opening, so the popup then offers
    // collection alone.
    _maxDoubleCount = std::max<std::int32_t>(GameConfig::NewInterstitialSystemMaxAdCount().Value(), 0);
    _doubleCount = std::max<std::int32_t>(PlayerData::Instance().DoubleRewardCounter(), 0);
    _depositReward = _baseReward;
    _bankedReward = SaturatingProduct(_baseReward, _doubleCount);
    _currentReward = GetCurrentReward();
    // Must be saved before the new extra overwrites it; it is the starting point of the count-up
    // in BringHeadlineIn, and 0 the first time this object opens.
    _previousExtraTicketAmount = _extraTicketAmount;
    // What the deposits and this opening's own base amount would make without growth, hence the
    // counter plus one.
    const std::int64_t plainSum =
        static_cast<std::int64_t>(_baseReward) * (static_cast<std::int64_t>(_doubleCount) + 1);
    // The factor of 1 changes nothing; the call is used for its clamp back to 32 bits.
    _extraTicketAmount = SaturatingProduct(static_cast<std::int64_t>(_currentReward) - plainSum, 1);
}

void NewInterstitialPopup::ShowTexts() {
    SetText(_gainText, GainText(std::to_string(_baseReward)));
    // Being maxed out is tested first, which also covers a maximum of zero, so the division never
    // has a zero divisor. Two deposits of five put the slider at 0.4.
    if (engine::Slider* slider = _slider.Get())
        slider->SetValue(
            IsMaxedOut() ? 1.0f : static_cast<float>(_doubleCount) / static_cast<float>(_maxDoubleCount));
    if (engine::SceneObject* badge = _extraTicketsImage.Get()) badge->SetActive(_doubleCount > 0);
    SetText(_bankText, IsMaxedOut() ? std::string("MAX") : KiloFormatter::KiloFormat(_bankedReward));
    // Shows the old extra on purpose: the tween in BringHeadlineIn starts from this value and
    // counts to the new one.
    SetText(_extraText, KiloFormatter::KiloFormat(_previousExtraTicketAmount));
    SetText(_collectText, KiloFormatter::KiloFormat(_currentReward));
    SetText(_depositText, KiloFormatter::KiloFormat(_depositReward));
    SetText(_maxCollectText, KiloFormatter::KiloFormat(_currentReward));
}

// The order matters: state and scales are reset to the tweens' starting points, values are read
// before the texts that show them, and the headline starts only after the base class has opened
// the popup.
void NewInterstitialPopup::Open(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    const std::uint64_t opening = ++opening_;
    closed_ = false;
    chosen_ = false;
    _inputController = engine::Ref<InputController>(engine::SceneObject::FindObjectOfType<InputController>());
    SetButtonsInteractable(false);
    if (engine::Text* gain = _gainText.Get()) gain->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    if (engine::Image* background = _gainTextBG.Get())
        background->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    SetScale(_claimOrDoublePopUp, 0.0f);
    SetScale(_maxUI, 0.0f);

    ReadValues();
    ShowTexts();
    if (MovingCoinAnimator* coins = _movingCoinAnimator.Get())
        coins->SetTargetPosition(_currencyElement.Get());
    if (MovingCoinAnimator* coins = _depositMovingCoinAnimator.Get())
        coins->SetTargetPosition(_bankElement.Get());
    if (MovingCoinAnimator* coins = _maxMovingCoinAnimator.Get())
        coins->SetTargetPosition(_maxCurrencyElement.Get());
    // A press held when the popup came up must not go on steering the avatar underneath it.
    if (InputController* input = _inputController.Get()) input->ForcePointerUp();

    ZantraNavigation::PopupView::Open(std::move(params));
    BringHeadlineIn(opening);
}

// With deposits in the bank the extra amount counts up first and the headline follows; without
// any, the headline starts at once. A missing text skips its tween but still calls the next stage,
// so the popup can't stall before its buttons come on.
void NewInterstitialPopup::BringHeadlineIn(std::uint64_t opening) {
    engine::Text* gain = _gainText.Get();
    engine::Ref<NewInterstitialPopup> self(this);
    auto headline = [self, opening] {
        NewInterstitialPopup* popup = self.Get();
        if (!popup || popup->opening_ != opening) return;
        engine::Text* text = popup->_gainText.Get();
        if (!text) {
            popup->OnHeadlineIn(opening);
            return;
        }
        engine::Tweens::Scale(text->GetTransform(), 1.0f, kHeadlineSeconds)
            .SetEase(engine::Ease::OutBounce)
            .SetTarget(*text)
            .OnComplete([self, opening] {
                if (self) self->OnHeadlineIn(opening);
            });
    };
    if (_doubleCount <= 0 || !gain) {
        headline();
        return;
    }
    engine::Tweens::Float(static_cast<float>(_previousExtraTicketAmount),
                          static_cast<float>(_extraTicketAmount), kCountSeconds,
                          [self](float value) {
                              if (self) self->ShowExtra(value);
                          })
        .SetDelay(kBonusDelay)
        .SetTarget(*gain)
        .OnComplete(headline);
}

// Turns on the confetti camera, which Close turns off again, then leaves the confetti half a
// second before the panel appears.
void NewInterstitialPopup::OnHeadlineIn(std::uint64_t opening) {
    if (opening != opening_ || closed_) return;
    if (GameController* game = GameController::Instance()) game->ToggleConfettiCam(true);
    ConfettiBehaviour::Launch();
    engine::Ref<NewInterstitialPopup> self(this);
    CoroutineController::DoAfterGivenTime(kClaimStageDelay, [self, opening] {
        if (self) self->BeginClaimStage(opening);
    });
}

// Scales up the panel that fits the counter, then fades in the headline's background, and only
// then goes on to the advert. As in the headline stage, a missing object passes control straight
// on.
void NewInterstitialPopup::BeginClaimStage(std::uint64_t opening) {
    if (opening != opening_ || closed_) return;
    engine::SceneObject* panel = IsMaxedOut() ? _maxUI.Get() : _claimOrDoublePopUp.Get();
    engine::Ref<NewInterstitialPopup> self(this);
    auto panelUp = [self, opening] {
        NewInterstitialPopup* popup = self.Get();
        if (!popup || popup->opening_ != opening) return;
        engine::Image* background = popup->_gainTextBG.Get();
        if (!background) {
            popup->OnClaimPanelUp(opening);
            return;
        }
        engine::Tweens::Fade(*background, 1.0f, kFadeSeconds)
            .SetTarget(*background)
            .OnComplete([self, opening] {
                if (self) self->OnClaimPanelUp(opening);
            });
    };
    if (!panel) {
        panelUp();
        return;
    }
    engine::Tweens::Scale(panel->GetTransform(), _popupScale, kPanelSeconds)
        .SetTarget(*panel)
        .OnComplete(panelUp);
}

// The choice is already on screen here but its buttons are still off; they wait for the advert's
// outcome.
void NewInterstitialPopup::OnClaimPanelUp(std::uint64_t opening) {
    if (opening != opening_ || closed_) return;
    ZanAdController* ads = ZanAdController::Instance();
    // No interstitial is requested in this case, and passing Aborted also announces the skip and
    // starts its cooldown.
    if (!ads || !ads->IsForcedAdsActive()) {
        EnableButtons(AdUserResult::Aborted);
        return;
    }
    engine::Log::Info("Starting Interstitial");
    // Subscribing comes before the request, so a result delivered during Raise is still heard. The
    // flag keeps the handler from being added twice.
    if (!listeningForAdvert_)
        ZanAdController::AdFinished().Subscribe(this, &NewInterstitialPopup::OnAdFinished);
    listeningForAdvert_ = true;
    StartInterstitialAd().Raise();
    engine::Ref<NewInterstitialPopup> self(this);
    // Without a result in 2.5 seconds the wait ends as aborted, so the player is not left with
    // dead buttons. The key lets EnableButtons and Close cancel the timer.
    CoroutineController::DoAfterGivenTime(
        FallbackSeconds,
        [self, opening] {
            if (self && self->opening_ == opening) self->EnableButtons(AdUserResult::Aborted);
        },
        std::string(_checkInterstitialKey));
}

void NewInterstitialPopup::OnAdFinished(AdFormat /*format*/, AdUserResult result) {
    EnableButtons(result);
}

// The common end of the advert wait. The timer, the skip events and the subscription are dealt
// with before the check on chosen_ and closed_, so they are settled even when the buttons must
// stay off.
void NewInterstitialPopup::EnableButtons(AdUserResult result) {
    CoroutineController::StopCoroutine(std::string(_checkInterstitialKey));
    if (result == AdUserResult::Aborted) {
        InterstitialAdsDelayed().Raise(true);
        // The callback holds nothing of the popup, so the closing false is raised even if the
        // popup is gone by then; listeners would otherwise stay in the skipped state.
        CoroutineController::DoAfterGivenTime(static_cast<float>(_interstitialCooldown.WholeSeconds()),
                                              [] { InterstitialAdsDelayed().Raise(false); });
    }
    if (listeningForAdvert_)
        ZanAdController::AdFinished().Unsubscribe(this, &NewInterstitialPopup::OnAdFinished);
    listeningForAdvert_ = false;
    if (chosen_ || closed_) return;
    SetInteractable(_claimButton, true);
    SetInteractable(_depositButton, true);
    SetInteractable(_maxClaimButton, IsMaxedOut());
}

void NewInterstitialPopup::SetButtonsInteractable(bool interactable) {
    SetInteractable(_claimButton, interactable);
    SetInteractable(_depositButton, interactable);
    SetInteractable(_maxClaimButton, interactable);
}

void NewInterstitialPopup::ShowGain(float amount) {
    SetText(_gainText, GainText(KiloFormatter::KiloFormat(engine::Mathf::FloorToInt(amount))));
}

void NewInterstitialPopup::ShowExtra(float amount) {
    SetText(_extraText, KiloFormatter::KiloFormat(engine::Mathf::FloorToInt(amount)));
}

void NewInterstitialPopup::ShowBank(float amount) {
    SetText(_bankText, KiloFormatter::KiloFormat(engine::Mathf::FloorToInt(amount)));
}

void NewInterstitialPopup::OnClaimButtonClicked() {
    // One choice per opening, whichever collect or deposit buttons are pressed.
    if (closed_ || chosen_) return;
    chosen_ = true;
    SetButtonsInteractable(false);
    const std::uint64_t opening = opening_;
    engine::Ref<NewInterstitialPopup> self(this);
    // These counts to zero are display only. Bank, base and extra are the parts of the payout, as
    // in 200 + 100 + 61 = 361; the payment itself is made in OnCollectFirstArrival.
    engine::Tweens::Float(static_cast<float>(_bankedReward), 0.0f, kCountSeconds, [self](float value) {
        if (self) self->ShowBank(value);
    }).SetTarget(*this);
    engine::Tweens::Float(static_cast<float>(_baseReward), 0.0f, kCountSeconds, [self](float value) {
        if (self) self->ShowGain(value);
    }).SetTarget(*this);
    engine::Tweens::Float(static_cast<float>(_extraTicketAmount), 0.0f, kCountSeconds,
                          [self](float value) {
                              if (self) self->ShowExtra(value);
                          })
        .SetTarget(*this)
        .OnComplete([self] {
            if (NewInterstitialPopup* popup = self.Get())
                if (engine::SceneObject* badge = popup->_extraTicketsImage.Get()) badge->SetActive(false);
        });
    if (engine::Slider* slider = _slider.Get())
        engine::Tweens::Value(*slider, 0.0f, kCountSeconds).SetTarget(*this);

    // The first icon to arrive triggers the payment and the end of the flight resets the counter
    // and closes. Without an animator both steps run here, in the same order.
    MovingCoinAnimator* coins = IsMaxedOut() ? _maxMovingCoinAnimator.Get() : _movingCoinAnimator.Get();
    if (!coins) {
        engine::Log::Warning("[NewInterstitialPopup] No flying icons are set; the reward is paid at once.");
        OnCollectFirstArrival(opening);
        OnFlightEnded(opening, true);
        return;
    }
    coins->Move(
        [self, opening] {
            if (self) self->OnCollectFirstArrival(opening);
        },
        [self, opening] {
            if (self) self->OnFlightEnded(opening, true);
        });
}

// Pays nothing now: it raises the stored counter and animates the base amount into the bank.
void NewInterstitialPopup::OnDoubleItButtonClicked() {
    if (closed_ || chosen_ || IsMaxedOut()) return;
    chosen_ = true;
    SetButtonsInteractable(false);
    PlayerData& player = PlayerData::Instance();
    // Stored at the press, before the animation, so closing the popup in mid-flight doesn't lose
    // the deposit. _doubleCount keeps its old value, so IsMaxedOut goes on describing this
    // opening.
    player.SetDoubleRewardCounter(_doubleCount < std::numeric_limits<std::int32_t>::max() ? _doubleCount + 1
                                                                                          : _doubleCount);
    const std::int32_t deposits = std::max<std::int32_t>(player.DoubleRewardCounter(), 0);
    _currentReward = GetReward(_baseReward, deposits);

    const std::uint64_t opening = opening_;
    engine::Ref<NewInterstitialPopup> self(this);
    engine::Tweens::Float(static_cast<float>(_depositReward), 0.0f, kCountSeconds, [self](float value) {
        if (NewInterstitialPopup* popup = self.Get())
            SetText(popup->_depositText, KiloFormatter::KiloFormat(engine::Mathf::FloorToInt(value)));
    }).SetTarget(*this);
    // The sum is made in 64 bits, because a bank already at the 32-bit limit would overflow with
    // one more deposit.
    engine::Tweens::Float(static_cast<float>(_bankedReward),
                          static_cast<float>(static_cast<std::int64_t>(_bankedReward) + _depositReward),
                          kCountSeconds,
                          [self](float value) {
                              if (self) self->ShowBank(value);
                          })
        .SetTarget(*this);
    if (engine::Slider* slider = _slider.Get(); slider && _maxDoubleCount > 0)
        engine::Tweens::Value(*slider, static_cast<float>(deposits) / static_cast<float>(_maxDoubleCount),
                              kCountSeconds)
            .SetTarget(*this);

    MovingCoinAnimator* coins = _depositMovingCoinAnimator.Get();
    if (!coins) {
        OnFlightEnded(opening, false);
        return;
    }
    // There is no first-arrival callback, since a deposit has nothing to pay out.
    coins->Move(nullptr, [self, opening] {
        if (self) self->OnFlightEnded(opening, false);
    });
}

void NewInterstitialPopup::OnCollectFirstArrival(std::uint64_t opening) {
    if (opening != opening_) return;
    if (CalorieController* calories = CalorieController::Instance())
        calories->AddEnergy(static_cast<float>(_currentReward));
}

// Only a collection empties the bank; after a deposit the counter must survive for the next
// opening to read.
void NewInterstitialPopup::OnFlightEnded(std::uint64_t opening, bool collected) {
    if (opening != opening_ || closed_) return;
    if (collected) PlayerData::Instance().SetDoubleRewardCounter(0);
    Close();
}

// closed_ is set before anything else, so a nested or second call returns at once and the closed
// event is raised once per opening. That event comes last, when the base class has already closed
// the popup.
void NewInterstitialPopup::Close() {
    if (closed_) return;
    closed_ = true;
    // A popup closed while it waited for the advert no longer waits for it.
    CoroutineController::StopCoroutine(std::string(_checkInterstitialKey));
    if (listeningForAdvert_)
        ZanAdController::AdFinished().Unsubscribe(this, &NewInterstitialPopup::OnAdFinished);
    listeningForAdvert_ = false;
    if (GameController* game = GameController::Instance()) game->ToggleConfettiCam(false);
    ZantraNavigation::PopupView::Close();
    InterstitialPopUpClosed().Raise();
}

}  // namespace game
