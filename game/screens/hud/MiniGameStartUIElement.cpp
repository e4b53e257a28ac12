/*
 * Turns the show, hide and reset events of the mini-game controller and the farmer behaviours into
 * one shared start panel, and turns presses on its buttons into calls on the activity held in
 * _miniGame. A show stores the activity, lets it dress the panel, then adjusts the rewarded look
 * for activities with a rage mode. A press has to pass the _canClick gate, is announced, and
 * starts the activity directly or after an advert result; hiding then ends in the reset that
 * restores the default look and reopens the gate. OnDestroy mirrors the subscriptions of Start, so
 * an event added to one belongs in the other.
 */
#include "game/screens/hud/MiniGameStartUIElement.h"

#include "ads/engine/ZanAd.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "ads/ui/RewardedButtonExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/farms/PlayerEnergyFarmerBehaviour.h"
#include "game/activities/farms/PlayerFarmerBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/pens/PlayerAnimalFarmerBehaviour.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameStartUIBundle.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"

namespace game {

// One event shared by all callers. The flag tells listeners which button was pressed: false comes
// from StartMiniGame, true from OnRewardedClicked. The activity is whatever _miniGame yields at
// that moment, so listeners should be ready for null.
engine::Event<IMiniGame*, bool>& MiniGameStartUIElement::MiniGameStartClicked() {
    static engine::ProcessLocal<engine::Event<IMiniGame*, bool>> event;
    return *event;
}

void MiniGameStartUIElement::Start() {
    if (engine::Button* button = _interactionButton.Get())
        button->OnClick().AddListener(this, &MiniGameStartUIElement::StartMiniGame);
    // The flag keeps a repeated Start from adding the handlers twice, and tells OnDestroy whether
    // there is anything to take off.
    if (!subscribed_) {
        subscribed_ = true;
        MiniGameController::ShowMiniGameStartUI().Subscribe(this,
                                                            &MiniGameStartUIElement::OnShowMiniGameStartUI);
        MiniGameController::HideMiniGameStartUI().Subscribe(this,
                                                            &MiniGameStartUIElement::OnHideMiniGameStartUI);
        MiniGameController::ResetMiniGameStartUI().Subscribe(this,
                                                             &MiniGameStartUIElement::OnResetMiniGameStartUI);
        // The farmers use the same three handlers as the mini-games, so the panel does not know
        // which source called. Whichever showed last is held in _miniGame, and a hide from any
        // source acts on that one.
        PlayerFarmerBehaviour::ShowFarmerUI().Subscribe(this, &MiniGameStartUIElement::OnShowMiniGameStartUI);
        PlayerFarmerBehaviour::HideFarmerUI().Subscribe(this, &MiniGameStartUIElement::OnHideMiniGameStartUI);
        PlayerFarmerBehaviour::ResetFarmerUI().Subscribe(this,
                                                         &MiniGameStartUIElement::OnResetMiniGameStartUI);
        PlayerEnergyFarmerBehaviour::ShowFarmerUI().Subscribe(this,
                                                              &MiniGameStartUIElement::OnShowMiniGameStartUI);
        PlayerEnergyFarmerBehaviour::HideFarmerUI().Subscribe(this,
                                                              &MiniGameStartUIElement::OnHideMiniGameStartUI);
        PlayerEnergyFarmerBehaviour::ResetFarmerUI().Subscribe(
            this, &MiniGameStartUIElement::OnResetMiniGameStartUI);
        PlayerAnimalFarmerBehaviour::ShowAnimalFarmerUI().Subscribe(
            this, &MiniGameStartUIElement::OnShowMiniGameStartUI);
        PlayerAnimalFarmerBehaviour::HideAnimalFarmerUI().Subscribe(
            this, &MiniGameStartUIElement::OnHideMiniGameStartUI);
        PlayerAnimalFarmerBehaviour::ResetAnimalFarmerUI().Subscribe(
            this, &MiniGameStartUIElement::OnResetMiniGameStartUI);
        // The ad service may be absent. The instance subscribed to is remembered so that OnDestroy
        // unsubscribes from that same object and not from whatever Instance() returns by then.
        if (ZantraAds::ZanAd* ads = ZantraAds::ZanAd::Instance()) {
            adSubscribedTo_ = ads;
            ads->RewardedAttempted().Subscribe(this, &MiniGameStartUIElement::OnRewardHidden);
        }
        ZantraUtils::InternetConnectionController::StatusChanged().Subscribe(
            this, &MiniGameStartUIElement::InternetConnectionStatusChanged);
    }
    // The event reports changes, so the present state is read once by hand. Without this,
    // _hasInternetConnection would keep its initial false until the connection next changed.
    InternetConnectionStatusChanged(ZantraUtils::InternetConnectionController::HasConnection());
    GetTransform().SetAsLastSibling();
}

void MiniGameStartUIElement::OnDestroy() {
    engine::Log::Info("[MiniGameStartUIElement]: I am destroyed!");
    if (engine::Button* button = _interactionButton.Get()) button->OnClick().RemoveAllListeners();
    // Handled ahead of the subscribed_ check because this handler belongs to a rewarded press, not
    // to Start, and has its own flag. Left in place, it could be called on a destroyed panel.
    if (adResultSubscribed_) {
        adResultSubscribed_ = false;
        if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButtonBehaviour.Get())
            rewarded->AdResulted.Unsubscribe(this, &MiniGameStartUIElement::OnAdResulted);
    }
    if (!subscribed_) return;
    subscribed_ = false;
    MiniGameController::ShowMiniGameStartUI().Unsubscribe(this,
                                                          &MiniGameStartUIElement::OnShowMiniGameStartUI);
    MiniGameController::HideMiniGameStartUI().Unsubscribe(this,
                                                          &MiniGameStartUIElement::OnHideMiniGameStartUI);
    MiniGameController::ResetMiniGameStartUI().Unsubscribe(this,
                                                           &MiniGameStartUIElement::OnResetMiniGameStartUI);
    PlayerFarmerBehaviour::ShowFarmerUI().Unsubscribe(this, &MiniGameStartUIElement::OnShowMiniGameStartUI);
    PlayerFarmerBehaviour::HideFarmerUI().Unsubscribe(this, &MiniGameStartUIElement::OnHideMiniGameStartUI);
    PlayerFarmerBehaviour::ResetFarmerUI().Unsubscribe(this, &MiniGameStartUIElement::OnResetMiniGameStartUI);
    PlayerEnergyFarmerBehaviour::ShowFarmerUI().Unsubscribe(this,
                                                            &MiniGameStartUIElement::OnShowMiniGameStartUI);
    PlayerEnergyFarmerBehaviour::HideFarmerUI().Unsubscribe(this,
                                                            &MiniGameStartUIElement::OnHideMiniGameStartUI);
    PlayerEnergyFarmerBehaviour::ResetFarmerUI().Unsubscribe(this,
                                                             &MiniGameStartUIElement::OnResetMiniGameStartUI);
    PlayerAnimalFarmerBehaviour::ShowAnimalFarmerUI().Unsubscribe(
        this, &MiniGameStartUIElement::OnShowMiniGameStartUI);
    PlayerAnimalFarmerBehaviour::HideAnimalFarmerUI().Unsubscribe(
        this, &MiniGameStartUIElement::OnHideMiniGameStartUI);
    PlayerAnimalFarmerBehaviour::ResetAnimalFarmerUI().Unsubscribe(
        this, &MiniGameStartUIElement::OnResetMiniGameStartUI);
    if (ZantraAds::ZanAd* ads = adSubscribedTo_.Get())
        ads->RewardedAttempted().Unsubscribe(this, &MiniGameStartUIElement::OnRewardHidden);
    ZantraUtils::InternetConnectionController::StatusChanged().Unsubscribe(
        this, &MiniGameStartUIElement::InternetConnectionStatusChanged);
}

// A null bundle leaves the art of the previous activity in place.
void MiniGameStartUIElement::SetSprites(const std::shared_ptr<const MiniGameStartUIBundle>& bundle) {
    if (!bundle) return;
    if (engine::Image* icon = _rewardedIcon.Get()) icon->SetSprite(bundle->AdButtonSprite());
    if (engine::Image* icon = _interactionIcon.Get()) icon->SetSprite(bundle->ButtonSprite());
    if (engine::Image* icon = _noInternetIcon.Get()) icon->SetSprite(bundle->OverlaySprite());
}

void MiniGameStartUIElement::ToggleRewardedButtonVisibility(bool visible) {
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButtonBehaviour.Get())
        rewarded->Object().SetActive(visible);
}

void MiniGameStartUIElement::ToggleInteractionButton(bool visible) {
    if (engine::Button* button = _interactionButton.Get()) button->Object().SetActive(visible);
}

// Called by an activity while it dresses the panel. The flag set here has two effects:
// OnShowMiniGameStartUI leaves the look alone afterwards, and OnRewardedClicked starts the
// activity without an advert. As no advert is involved, the no-connection overlay is hidden too.
// The flag lasts until the next reset.
void MiniGameStartUIElement::ShowRageModeMiniGameStartUI() {
    ToggleRewardedButtonVisibility(true);
    ToggleInteractionButton(false);
    if (engine::Image* marker = _rewardedAdIcon.Get()) marker->Object().SetActive(false);
    _isOpenedByRageMiniGames = true;
    SetActive(_noInternetOverlay, false);
}

void MiniGameStartUIElement::OnShowMiniGameStartUI(IMiniGame* game) {
    if (!game) return;
    // The panel is looked up at the first show and kept. If the active panel is of another type
    // the cast gives null, the activity gets a null bar, and the next show looks again.
    if (!_inGamePanel) {
        if (ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel())
            _inGamePanel = dynamic_cast<InGamePanel*>(panels->ActivePanelView());
    }
    // Set before the activity dresses the panel, so that ShowRageModeMiniGameStartUI can still
    // hide the overlay.
    SetActive(_noInternetOverlay, !_hasInternetConnection);
    _miniGame = MiniGameRef(game);
    InGamePanel* panel = _inGamePanel.Get();
    // This call may set _isOpenedByRageMiniGames through ShowRageModeMiniGameStartUI, so it has to
    // come before the check of that flag below.
    game->OnShowMiniGameStartUI(this, panel ? panel->MiniGameBar() : nullptr);
    game->OnMiniGameStartUIActiveStateChanged(true);
    SetActive(_container, true);

    // From here on the rewarded button is dressed as a free or an advert offer. Without a rage
    // mode, without a connection, or in the rage look, the panel stays as the activity left it.
    if (!game->HaveRageMode() || !_hasInternetConnection || _isOpenedByRageMiniGames) return;
    const bool free = game->IsFreeRewarded();
    SetActive(_forceRewardedBlocker, free);
    if (free) {
        if (Player* player = engine::SceneObject::FindObjectOfType<Player>(true))
            if (MovementBehaviour* movement = player->Movement()) movement->Deinitialize();
    }
    engine::Image* marker = _rewardedAdIcon.Get();
    if (marker) marker->SetSprite(free ? _rewardedFreeIconSprite : _rewardedIconSprite);
    if (!free) {
        if (marker) marker->Object().SetActive(true);
        return;
    }
    if (marker) marker->Object().SetActive(false);
    // In a free offer the normal button is shown even if the activity hid it, but it takes no
    // presses, which leaves the rewarded button as the way to start. The next reset makes it
    // clickable again.
    if (engine::Button* button = _interactionButton.Get()) {
        button->Object().SetActive(true);
        SetInteractionButtonClickable(false);
    }
}

void MiniGameStartUIElement::OnHideMiniGameStartUI() {
    if (IMiniGame* game = _miniGame.Get()) {
        // StartMiniGame and StartMiniGameWithReward also end here. An activity that is active by
        // then stays in _miniGame and is not told that the panel closed; one that is not active is
        // told and forgotten.
        if (!game->IsMiniGameActive()) {
            game->OnMiniGameStartUIActiveStateChanged(false);
            _miniGame = MiniGameRef();
        }
    }
    OnResetMiniGameStartUI();
}

// Undoes what a show, the rage look or a free offer may have changed, so that the next activity
// dresses a panel in its default state. It leaves _miniGame alone: forgetting the activity is the
// business of OnHideMiniGameStartUI. Reopening the gate here matters because a show does not touch
// _canClick.
void MiniGameStartUIElement::OnResetMiniGameStartUI() {
    SetInteractionButtonClickable(true);
    SetActive(_container, false);
    ToggleRewardedButtonVisibility(true);
    ToggleInteractionButton(true);
    if (engine::Image* marker = _rewardedAdIcon.Get()) {
        marker->SetSprite(_rewardedIconSprite);
        marker->Object().SetActive(true);
    }
    _isOpenedByRageMiniGames = false;
    SetActive(_noInternetOverlay, false);
    SetActive(_forceRewardedBlocker, false);
    _canClick = true;
}

void MiniGameStartUIElement::StartMiniGame() {
    if (!_canClick) return;
    // Cleared before the announcement, so that a click made by one of its listeners is refused.
    _canClick = false;
    MiniGameStartClicked().Raise(_miniGame.Get(), false);
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Soft);
    if (IMiniGame* game = _miniGame.Get()) game->StartMiniGame();
    // Hiding runs the reset, which sets _canClick again, so the gate closed above stays closed
    // just for the length of this call.
    OnHideMiniGameStartUI();
}

// Tries three ways in a fixed order: the rage look starts at once, a free offer starts and is
// recorded as used, and otherwise an advert is requested. In the last case the activity waits for
// OnAdResulted, and the gate stays closed meanwhile if there is a connection.
void MiniGameStartUIElement::OnRewardedClicked() {
    if (!_canClick) return;
    _canClick = false;
    MiniGameStartClicked().Raise(_miniGame.Get(), true);
    ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Soft);
    if (_isOpenedByRageMiniGames) {
        StartMiniGameWithReward(false);
        return;
    }
    // Without a connection the gate is reopened before the request, so the player can press again.
    if (!_hasInternetConnection) _canClick = true;
    IMiniGame* game = _miniGame.Get();
    if (game && game->IsFreeRewarded()) {
        // Recorded before the start, so that code run by the start already finds the flag set.
        PlayerData::Instance().SetFreeRewardedWatched(true);
        StartMiniGameWithReward(true);
        return;
    }
    ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButtonBehaviour.Get();
    // With no button there is no advert and so no result to reopen the gate, which is why it is
    // reopened here.
    if (!rewarded) {
        _canClick = true;
        return;
    }
    // Only one result handler at a time, however often the button is pressed between attempts.
    if (adResultSubscribed_) rewarded->AdResulted.Unsubscribe(this, &MiniGameStartUIElement::OnAdResulted);
    adResultSubscribed_ = false;
    // Set before the request, so that the request's own RewardedAttempted does not reopen the panel to
    // a second start while this advert is pending.
    adResultSubscribed_ = ZantraUtils::InternetConnectionController::HasConnection();
    // The activity names the reason for the advert; without an activity the reason is empty.
    // OnAdResulted is handed over to receive the outcome.
    ZantraAds::RewardedButtonExtensions::Start(
        *rewarded, game ? game->RewardedReason() : std::string(),
        engine::Delegate<bool>(this, &MiniGameStartUIElement::OnAdResulted));
}

// Serves one attempt: it takes itself off and clears the pending flag before acting on the result.
// A watched advert starts the activity and closes the panel; an unwatched one leaves the panel
// open and accepts presses again.
void MiniGameStartUIElement::OnAdResulted(bool watched) {
    if (ZantraAds::RewardedButtonBehaviour* rewarded = _rewardedButtonBehaviour.Get())
        rewarded->AdResulted.Unsubscribe(this, &MiniGameStartUIElement::OnAdResulted);
    adResultSubscribed_ = false;
    SetActive(_forceRewardedBlocker, false);
    if (watched)
        StartMiniGameWithReward(false);
    else
        _canClick = true;
}

// The flag goes to the activity unchanged: true from a free offer, false from the rage look and
// from a watched advert.
void MiniGameStartUIElement::StartMiniGameWithReward(bool startMiniGame) {
    if (IMiniGame* game = _miniGame.Get()) game->StartMiniGameWithReward(startMiniGame);
    OnHideMiniGameStartUI();
}

void MiniGameStartUIElement::OnRewardHidden() {
    engine::Log::Info("[MiniGameStartUIElement]: Reward hidden");
    // While this panel waits for its own advert's result, only that result makes it clickable again.
    if (adResultSubscribed_) return;
    _canClick = true;
}

// Runs from Start and on later changes, so the overlay follows the connection while the panel is
// open. The choice of buttons is not redone until the next show.
void MiniGameStartUIElement::InternetConnectionStatusChanged(bool hasConnection) {
    _hasInternetConnection = hasConnection;
    SetActive(_noInternetOverlay, !hasConnection);
}

void MiniGameStartUIElement::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void MiniGameStartUIElement::SetInteractionButtonClickable(bool clickable) {
    engine::Button* button = _interactionButton.Get();
    if (!button) return;
    // The graphic's raycast flag changes along with the button, so that a disabled button does not
    // catch presses with its image.
    button->SetInteractable(clickable);
    if (engine::Graphic* image = button->Object().GetComponent<engine::Graphic>())
        image->SetRaycastTarget(clickable);
}

}  // namespace game
