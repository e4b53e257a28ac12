/*
 * Decides every frame which scooter controls show, and carries out a take, a ride and a ride-off.
 * Update gathers a State from the game's objects and Decide turns it into a Visibility, so the
 * button handlers mostly change the scooter and leave the display to the next frame. A take has
 * three sources, the free first press, a watched advert and the first-time event, and all of them
 * end in TakeScooter. OnEnable has to run first, since it finds the activity controller and the
 * avatar's scooter side that the other methods use.
 */
#include "game/screens/cards/ScooterContainerElement.h"

#include <algorithm>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "ads/ui/RewardedButtonExtensions.h"
#include "engine/core/ProcessState.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"

namespace game {

// The event belongs to the class and not to one card, so a listener can subscribe without holding
// a card; the local static is made on the first call.
engine::Event<>& ScooterContainerElement::RideButtonClicked() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}
engine::Event<>& ScooterContainerElement::RideOffButtonClicked() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}
engine::Event<>& ScooterContainerElement::ScooterTaken() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

// Works from its argument alone, so the same State gives the same answer. A scooter that is
// present and taken but not ridden, with nothing blocking, gives Ride and RemainingTime, and
// neither Take nor RideOff.
ScooterContainerElement::Visibility ScooterContainerElement::Decide(const State& s) {
    const bool blocked =
        s.PlayerOnFinish || !s.ScooterLandOpened || !s.RemoteScooterEnabled || s.RageAnimationActive;
    // WalkingPad and Boxing hide the group even when they are not running. Another activity hides
    // it only while it runs: attached with ActivityRunning false it still allows the buttons.
    const bool activityAllows = s.CurrentMinigame != MiniGames::WalkingPad &&
                                s.CurrentMinigame != MiniGames::Boxing &&
                                (s.CurrentMinigame == MiniGames::None || !s.ActivityRunning);
    Visibility v;
    // The fields of a Visibility start as false, so this early return hides the whole group.
    if (blocked || !activityAllows) return v;
    // The controller is asked for only here: without one a scooter cannot be taken, but one
    // already taken can still be ridden. Take and Ride exclude each other, as Ride needs a scooter
    // that is both present and taken.
    v.Take = (!s.HasScooter || !s.ScooterTaken) && s.HasController;
    v.Ride = s.HasScooter && s.ScooterTaken && !s.Riding;
    v.RideOff = s.HasScooter && s.ScooterTaken && s.Riding;
    v.RemainingTime = v.Ride || v.RideOff;
    return v;
}

void ScooterContainerElement::OnEnable() {
    Player* avatar = engine::SceneObject::FindObjectOfType<Player>(true);
    _controller = avatar ? avatar->MiniGames.Get() : nullptr;
    // With the setting off, neither the time events nor the avatar's scooter side are taken up
    // here.
    if (GameConfig::Instance().ScooterEnabled.Value()) {
        if (!subscribed_) {
            subscribed_ = true;
            ScooterBehaviour::UpdateScooterTime().Subscribe(this,
                                                            &ScooterContainerElement::OnUpdateScooterTime);
            ScooterBehaviour::ScooterTimeFinished().Subscribe(
                this, &ScooterContainerElement::OnScooterTimeFinished);
            ScooterBehaviour::ScooterTakenFirstTime().Subscribe(
                this, &ScooterContainerElement::OnScooterTakenFirstTime);
        }
        _playerScooterBehaviour = avatar ? avatar->PlayerScooterBehaviour.Get() : nullptr;
    }
    UpdateRewardedButtonSprite();
}

void ScooterContainerElement::OnDisable() {
    // Goes by the flag and not by the setting, so handlers are removed even if the setting has
    // changed since enabling.
    if (!subscribed_) return;
    subscribed_ = false;
    ScooterBehaviour::UpdateScooterTime().Unsubscribe(this, &ScooterContainerElement::OnUpdateScooterTime);
    ScooterBehaviour::ScooterTimeFinished().Unsubscribe(this,
                                                        &ScooterContainerElement::OnScooterTimeFinished);
    ScooterBehaviour::ScooterTakenFirstTime().Unsubscribe(this,
                                                          &ScooterContainerElement::OnScooterTakenFirstTime);
}

void ScooterContainerElement::OnDestroy() {
    // Returns at once if the card was already disabled. The advert handler is dropped only below,
    // so disabling the card alone does not cancel a pending take.
    OnDisable();
    UnsubscribeAdResulted();
}

ScooterContainerElement::State ScooterContainerElement::CurrentState() const {
    State s;
    const GameController* game = GameController::Instance();
    s.PlayerOnFinish = game && game->IsPlayerOnFinish;
    // Read every frame: the scene is searched only when the plot manager or the avatar is not known (or
    // gone), since a search walks every object.
    if (!grids_) grids_ = engine::SceneObject::FindObjectOfType<GridController>(true);
    GridController* grids = grids_.Get();
    // A missing plot manager counts as land not opened, which makes Decide hide everything.
    s.ScooterLandOpened = grids && grids->IsScooterLandOpened();
    s.RemoteScooterEnabled = GameConfig::Instance().ScooterEnabled.Value();
    if (!avatar_) avatar_ = engine::SceneObject::FindObjectOfType<Player>(true);
    const Player* avatar = avatar_.Get();
    const RageModeBehaviour* rage = avatar ? avatar->RageModeBehaviour.Get() : nullptr;
    s.RageAnimationActive = rage && rage->IsRageModeAnimationActive();
    const MiniGameController* controller = _controller.Get();
    s.HasController = controller != nullptr;
    const PlayerScooterBehaviour* side = _playerScooterBehaviour.Get();
    const ScooterBehaviour* scooter = side ? side->Scooter() : nullptr;
    // A missing avatar side or scooter is a normal state here: it reads as not taken and not
    // riding, so Decide can offer the take button.
    s.HasScooter = scooter != nullptr;
    s.ScooterTaken = scooter && scooter->IsScooterTaken;
    s.Riding = scooter && scooter->IsRiding;
    s.CurrentMinigame = controller ? controller->CurrentMinigame() : MiniGames::None;
    const IMiniGame* active = controller ? controller->ActiveMinigame() : nullptr;
    s.ActivityRunning = active && active->IsMiniGameActive();
    return s;
}

void ScooterContainerElement::Update() {
    const GameController* game = GameController::Instance();
    // This switch stops the update and leaves the objects as they were, whereas the configured
    // setting read in CurrentState makes Decide hide them.
    if (!game || !game->ScooterEnabled) return;
    const Visibility v = Decide(CurrentState());
    if (engine::SceneObject* take = TakeButtonObject()) take->SetActive(v.Take);
    SetActive(_rideButton, v.Ride);
    SetActive(_rideOffButton, v.RideOff);
    SetActive(_remainingContainer, v.RemainingTime);
}

engine::SceneObject* ScooterContainerElement::TakeButtonObject() const {
    ZantraAds::RewardedButtonBehaviour* button = _scooterRewardedButton.Get();
    return button ? &button->Object() : nullptr;
}

void ScooterContainerElement::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void ScooterContainerElement::UpdateRewardedButtonSprite() {
    if (engine::Image* image = _rewardedButtonImage.Get())
        image->SetSprite(PlayerData::Instance().ScooterUsedFirstTime() ? _rewardedScooterSprite
                                                                       : _freeScooterSprite);
}

void ScooterContainerElement::OnRewardedButtonClick() {
    PlayerData& data = PlayerData::Instance();
    if (!data.ScooterUsedFirstTime()) {
        // Set before TakeScooter, which picks the button's sprite from this value and so already
        // shows the rewarded one.
        data.SetScooterUsedFirstTime(true);
        TakeScooter();
        return;
    }
    ZantraAds::RewardedButtonBehaviour* button = _scooterRewardedButton.Get();
    if (!button) return;
    // A second click while an advert is pending keeps one handler, so one advert takes one ride.
    UnsubscribeAdResulted();
    // Set before Start, so that a result arriving during the call is not left with its handler
    // attached.
    adResultSubscribed_ = true;
    ZantraAds::RewardedButtonExtensions::Start(
        *button, button->Reason(), engine::Delegate<bool>(this, &ScooterContainerElement::OnAdResulted));
}

void ScooterContainerElement::OnAdResulted(bool watched) {
    // A watched advert is reported twice; the first report takes the ride.
    UnsubscribeAdResulted();
    if (watched) TakeScooter();
}

void ScooterContainerElement::UnsubscribeAdResulted() {
    if (!adResultSubscribed_) return;
    adResultSubscribed_ = false;
    if (ZantraAds::RewardedButtonBehaviour* button = _scooterRewardedButton.Get())
        button->AdResulted.Unsubscribe(this, &ScooterContainerElement::OnAdResulted);
}

void ScooterContainerElement::TakeScooter() {
    // Hidden at once, without waiting for the next Update, so the button cannot be pressed again
    // in between.
    if (engine::SceneObject* take = TakeButtonObject()) take->SetActive(false);
    UpdateRewardedButtonSprite();
    PlayerScooterBehaviour* side = _playerScooterBehaviour.Get();
    if (side) side->PlaceScooter();
    // A full ride time of 0 or below gives no ride time rather than a negative one.
    PlayerData::Instance().SetScooterRemainingTime(
        std::max(0.0f, GameConfig::Instance().ScooterMaxDuration.Value()));
    SetActive(_remainingContainer, true);
    if (engine::Image* fill = _fillImage.Get()) fill->SetFillAmount(1.0f);
    // Asked for only after PlaceScooter, so a scooter that the placing brings in is found too.
    ScooterBehaviour* scooter = side ? side->Scooter() : nullptr;
    if (!scooter) return;
    scooter->IsScooterTaken = true;
    // Raised after the mark is set, so listeners already find the scooter taken.
    ScooterTaken().Raise();
}

void ScooterContainerElement::OnRideButtonClicked() {
    PlayerScooterBehaviour* side = _playerScooterBehaviour.Get();
    // A scooter found here also proves that side is not null, so the block can use side without a
    // further check.
    if (ScooterBehaviour* scooter = side ? side->Scooter() : nullptr; scooter && scooter->IsScooterTaken) {
        side->PlaceScooter();
        scooter->IsRiding = true;
    }
    // Raised for every press, even when no scooter was taken, so a listener must not read it as
    // proof of a ride.
    RideButtonClicked().Raise();
}

void ScooterContainerElement::OnRideOffButtonClicked() {
    PlayerScooterBehaviour* side = _playerScooterBehaviour.Get();
    if (ScooterBehaviour* scooter = side ? side->Scooter() : nullptr; scooter && scooter->IsScooterTaken) {
        // Cleared before the reset, so ResetScooter already finds the ride ended.
        scooter->IsRiding = false;
        scooter->ResetScooter(true);
    }
    RideOffButtonClicked().Raise();
}

void ScooterContainerElement::OnUpdateScooterTime(float ratio) {
    // The ratio uses the scale of the 1.0 that TakeScooter sets: 0.25 fills a quarter of the
    // image.
    if (engine::Image* fill = _fillImage.Get()) fill->SetFillAmount(ratio);
}

void ScooterContainerElement::OnScooterTimeFinished() {
    SetActive(_remainingContainer, false);
}

void ScooterContainerElement::OnScooterTakenFirstTime() {
    // The take is put off until after a fixed update, and the card may be gone by then; the
    // reference is checked when the callback runs.
    engine::Ref<ScooterContainerElement> self(this);
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
        if (ScooterContainerElement* card = self.Get()) card->TakeScooter();
    });
}

}  // namespace game
