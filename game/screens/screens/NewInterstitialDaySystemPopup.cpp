/*
 * Turns the calories and distance of a day into tickets and offers them as energy, multiplied by a
 * gauge, in return for a rewarded advert. Open works out the tickets and starts the gauge, and
 * Update shows the current product. The reward button leads through StartRewarded to OnAdResulted,
 * which pays and closes on success or restores the offer on failure. The next-day button closes
 * without paying. Close advances the stored day, resets the counts and drops both subscriptions,
 * while opening_ and closed_ keep late callbacks from acting on an opening that is over.
 */
#include "game/screens/screens/NewInterstitialDaySystemPopup.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "backend/client/ZanGmControllerBase.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "foundation/numbers/KiloFormatter.h"
#include "foundation/numbers/ScientificFloat.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/NewInterstitialDaySystemManager.h"
#include "game/screens/screens/NewInterstitialDaySystemPopupParams.h"
#include "platform/localisation/Localisation.h"

namespace game {

namespace {

using Game::Scripts::Helpers::Extensions::KiloFormatter;
using ZantraAds::ZanAdController;
using ZantraGM::ZanGmControllerBase;

struct DayPopupEvents {
    engine::Event<> interstitialPopUpClosed;
    engine::Event<> startInterstitial;
    engine::Event<bool> interstitialAdsDelayed;
};

DayPopupEvents& Events() {
    static engine::ProcessLocal<DayPopupEvents> events;
    return *events;
}

// The draw of the tickets: 2 to 9.
constexpr int kDrawMin = 2;
// Exclusive, which makes 9 the highest draw.
constexpr int kDrawLimit = 10;
constexpr int kCaloriesPerTicket = 3;
constexpr float kTicketsPerDistance = 2.0f;
constexpr const char* kPlainDayText = "DAY X";

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

std::string DayText(int day) {
    // Without a translation the day still shows, in the plain form of the term.
    std::string text = platform::Localisation::Get()
                           .GetTranslation(NewInterstitialDaySystemPopup::DayTerm)
                           .value_or(kPlainDayText);
    engine::Log::Info(text);
    const std::string number = std::to_string(day);
    // Replaces every capital X, so a translation holding another one would have that replaced too.
    // The search resumes behind the inserted digits: day 12 turns "DAY X" into "DAY 12".
    for (std::size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at + number.size()))
        text.replace(at, 1, number);
    return text;
}

}  // namespace

engine::Event<>& NewInterstitialDaySystemPopup::InterstitialPopUpClosed() {
    return Events().interstitialPopUpClosed;
}

engine::Event<>& NewInterstitialDaySystemPopup::StartInterstitial() {
    return Events().startInterstitial;
}

engine::Event<bool>& NewInterstitialDaySystemPopup::InterstitialAdsDelayed() {
    return Events().interstitialAdsDelayed;
}

// Adds the draw, one ticket per three whole calories and two per unit of distance, rounded down. A
// draw of 5 with 10 calories and a distance of 3.7 gives 5 + 3 + 7 = 15.
int NewInterstitialDaySystemPopup::Tickets(int draw, int calorieBurnCount, float walkingDistanceCount) {
    // An infinite or NaN distance counts as 0, so it cannot spoil the sum.
    const double distance =
        std::isfinite(walkingDistanceCount) ? std::floor(walkingDistanceCount * kTicketsPerDistance) : 0.0;
    // Summed in double, since large counts could overflow an int before the conversion limits the
    // result.
    const double tickets =
        static_cast<double>(draw) + static_cast<double>(calorieBurnCount / kCaloriesPerTicket) + distance;
    return engine::Mathf::SaturatingToInt(tickets);
}

void NewInterstitialDaySystemPopup::Open(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    // Both missing parameters and another kind end here, before any state of the opening is
    // touched.
    auto dayParams = std::dynamic_pointer_cast<NewInterstitialDaySystemPopupParams>(params);
    if (!dayParams) {
        engine::Log::Warning("NewInterstitialDaySystemPopup: opened without its parameters, closing");
        UpdateContent(std::move(params));
        ClosePopupNow();
        return;
    }
    // A new number makes focus checks still pending from an earlier opening do nothing.
    ++opening_;
    closed_ = false;
    _adResulted = false;
    _popupParams = dayParams;
    _inputController = engine::Ref<InputController>(engine::SceneObject::FindObjectOfType<InputController>());
    ListenForFocus(true);
    // A press held when the popup came up must not go on steering the avatar underneath it.
    if (InputController* input = _inputController.Get()) input->ForcePointerUp();

    ZantraNavigation::PopupView::Open(std::move(params));
    MultiplyElement* gauge = _multiplyElement.Get();
    if (gauge) gauge->EnableInterstitialMultiplier();

    SetText(_flightCountText, KiloFormatter::KiloFormat(dayParams->CalorieBurnCount));
    SetText(_passengerCountText,
            KiloFormatter::KiloFormat(engine::Mathf::FloorToInt(dayParams->WalkingDistanceCount)));
    // Drawn once per opening and kept, so the gauge, the running display and the payment all use
    // the same count.
    _ticketCount = Tickets(engine::Random::Range(kDrawMin, kDrawLimit), dayParams->CalorieBurnCount,
                           dayParams->WalkingDistanceCount);
    SetText(_ticketCountText, KiloFormatter::KiloFormat(_ticketCount));
    if (gauge)
        gauge->Open(
            std::make_shared<Tamvira::FloatingPoint::ScientificFloat>(static_cast<float>(_ticketCount), 0));

    const int day = PlayerData::Instance().Day();
    // Shows the day that Close is going to store: a stored 4 reads as 5. The largest int stays as
    // it is, because adding one would overflow.
    SetText(_dayText, DayText(day < std::numeric_limits<int>::max() ? day + 1 : day));
    if (engine::Button* nextDay = _nextDayButton.Get()) nextDay->SetInteractable(true);
}

// Reads the gauge at the moment of the call; without a gauge the tickets count once.
float NewInterstitialDaySystemPopup::Multiplier() const {
    const MultiplyElement* gauge = _multiplyElement.Get();
    return gauge ? gauge->SetInterstitialMultiplierValue() : 1.0f;
}

void NewInterstitialDaySystemPopup::Update() {
    if (closed_) return;
    // Follows the gauge frame by frame and rounds down: 1.5 times 15 tickets shows 22.
    SetText(_rewardedTicketCountText, KiloFormatter::KiloFormat(engine::Mathf::FloorToInt(
                                          Multiplier() * static_cast<float>(_ticketCount))));
}

void NewInterstitialDaySystemPopup::OnRewardedButtonClicked() {
    ZantraAds::RewardedButtonBehaviour* rewarded = rewardedButtonBehaviour.Get();
    if (closed_ || !rewarded) return;
    engine::Ref<NewInterstitialDaySystemPopup> self(this);
    // The answer may come after the popup is gone, hence the checked reference.
    rewarded->StartRewarded(
        [self](bool connected) {
            NewInterstitialDaySystemPopup* popup = self.Get();
            if (!popup) return;
            MultiplyElement* gauge = popup->_multiplyElement.Get();
            if (!connected) {
                // No connection means no advert to wait for, so the gauge goes on and no result is
                // listened for.
                if (gauge) gauge->EnableInterstitialMultiplier();
                return;
            }
            // Cleared for each new attempt; a result left over from a failed one would keep
            // RecoverFromFocus from giving the offer back.
            popup->_adResulted = false;
            popup->ListenForAdResult(true);
            // Holds the gauge while the advert runs.
            if (gauge) gauge->Stop();
        },
        "");
}

void NewInterstitialDaySystemPopup::OnAdResulted(bool success) {
    // A watched advert is reported twice; the first report counts.
    ListenForAdResult(false);
    _adResulted = true;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform()))
        rect->SetAnchoredPosition({0.0f, 0.0f});
    engine::Log::Info(std::string("Day rewarded result -") + (success ? "True" : "False"));
    if (closed_) return;
    if (success) {
        InterstitialAdsDelayed().Raise(true);
        // Taken before Close and kept as the factor paid: 2 with 15 tickets adds 30 energy.
        _multiplierCoefficient = Multiplier();
        if (CalorieController* calories = CalorieController::Instance())
            calories->AddEnergy(_multiplierCoefficient * static_cast<float>(_ticketCount));
        Close();
        return;
    }
    // The advert failed: the button and the gauge come back, and the next press subscribes to the
    // result again.
    if (ZantraAds::RewardedButtonBehaviour* rewarded = rewardedButtonBehaviour.Get())
        if (engine::Button* button = rewarded->RewardedButton()) button->SetInteractable(true);
    if (MultiplyElement* gauge = _multiplyElement.Get()) gauge->EnableInterstitialMultiplier();
}

void NewInterstitialDaySystemPopup::OnFocusStateChanged(bool hasFocus) {
    hasFocus_ = hasFocus;
    const std::uint64_t opening = opening_;
    engine::Ref<NewInterstitialDaySystemPopup> self(this);
    // The wait gives the advert's result time to arrive first. A loss of focus schedules a check
    // as well, which is harmless because the state is examined when the delay ends.
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(FocusRecoveryDelay, [self, opening] {
        if (self) self->RecoverFromFocus(opening);
    });
}

void NewInterstitialDaySystemPopup::RecoverFromFocus(std::uint64_t opening) {
    // Goes on just for the same, still open popup, with the focus held at this moment and an
    // advert awaited that has not reported.
    if (opening != opening_ || closed_ || !hasFocus_ || _adResulted || !listeningForAdResult_) return;
    // Back from an advert that has not reported: the offer is given back to the player, but the result is
    // still listened for, so a watched advert that reports late is paid.
    if (ZantraAds::RewardedButtonBehaviour* rewarded = rewardedButtonBehaviour.Get())
        if (engine::Button* button = rewarded->RewardedButton()) button->SetInteractable(true);
    if (MultiplyElement* gauge = _multiplyElement.Get()) gauge->EnableInterstitialMultiplier();
}

void NewInterstitialDaySystemPopup::OnNextDayButtonClicked() {
    if (closed_) return;
    ZanAdController* ads = ZanAdController::Instance();
    // Needs an advert that is loaded and forced adverts switched on; otherwise the press takes the
    // delay path below.
    if (ads && ads->IsInterstitialReady() && ads->IsForcedAdsActive()) {
        // Raised while the popup is still open, before Close announces the closing. The other path
        // closes first and then reports the delay.
        StartInterstitial().Raise();
        Close();
        return;
    }
    Close();
    InterstitialAdsDelayed().Raise(true);
}

void NewInterstitialDaySystemPopup::Close() {
    if (closed_) return;
    // Set before the events below, so a subscriber that calls Close again returns at once and the
    // day advances a single time.
    closed_ = true;
    if (engine::Button* nextDay = _nextDayButton.Get()) nextDay->SetInteractable(false);
    ListenForFocus(false);
    // A result that comes after the closing pays nothing.
    ListenForAdResult(false);
    // Subscribers run before the day is advanced and still read the old one from PlayerData.
    InterstitialPopUpClosed().Raise();
    PlayerData& player = PlayerData::Instance();
    const int day = player.Day();
    player.SetDay(day < std::numeric_limits<int>::max() ? day + 1 : day);
    // The next day starts counting from zero, whichever button ended this one.
    if (NewInterstitialDaySystemManager* manager = NewInterstitialDaySystemManager::Instance())
        manager->ResetCounts();
    ZantraNavigation::PopupView::Close();
}

// Destruction can come without Close, and the event sources would then still hold this object as a
// subscriber.
void NewInterstitialDaySystemPopup::OnDestroy() {
    ListenForFocus(false);
    ListenForAdResult(false);
}

void NewInterstitialDaySystemPopup::ListenForAdResult(bool listen) {
    // The flag mirrors the subscription, so repeated calls neither subscribe twice nor remove a
    // handler that is not there.
    if (listen == listeningForAdResult_) return;
    ZantraAds::RewardedButtonBehaviour* rewarded = rewardedButtonBehaviour.Get();
    if (!rewarded) {
        // With the reward button gone there is nothing to subscribe to or remove from, so the flag
        // says not listening whatever was asked.
        listeningForAdResult_ = false;
        return;
    }
    if (listen)
        rewarded->AdResulted.Subscribe(this, &NewInterstitialDaySystemPopup::OnAdResulted);
    else
        rewarded->AdResulted.Unsubscribe(this, &NewInterstitialDaySystemPopup::OnAdResulted);
    listeningForAdResult_ = listen;
}

// Same guard as for the advert result, but the source is a static event, so no object has to be
// present.
void NewInterstitialDaySystemPopup::ListenForFocus(bool listen) {
    if (listen == listeningForFocus_) return;
    if (listen)
        ZanGmControllerBase::FocusStateChanged().Subscribe(
            this, &NewInterstitialDaySystemPopup::OnFocusStateChanged);
    else
        ZanGmControllerBase::FocusStateChanged().Unsubscribe(
            this, &NewInterstitialDaySystemPopup::OnFocusStateChanged);
    listeningForFocus_ = listen;
}

}  // namespace game
