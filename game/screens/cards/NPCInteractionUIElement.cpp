/*
 * Shows or hides a character's prompt when a toggle event arrives, and runs the action that came
 * with it once an advert has been watched. A show stores the interaction and the action, sets the
 * icons and their art, and switches the container on last; a hide drops both and switches it off.
 * A press on the rewarded button starts an advert with OnAdResulted as its handler, which reads
 * the action stored at that moment, so a hide in between leaves nothing to run. The no-connection
 * overlay follows the connection events, whatever interaction is shown.
 */
#include "game/screens/cards/NPCInteractionUIElement.h"

#include "ads/ui/RewardedButtonBehaviour.h"
#include "ads/ui/RewardedButtonExtensions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/assets/AssetController.h"
#include "game/screens/cards/InteractionUIBundle.h"
#include "game/world/characters/Interaction.h"

namespace game {

void NPCInteractionUIElement::Start() {
    if (!subscribed_) {
        subscribed_ = true;
        BaseNPCBehaviour::ToggleInteractionUI().Subscribe(this,
                                                          &NPCInteractionUIElement::OnToggleInteractionUI);
        ZantraUtils::InternetConnectionController::StatusChanged().Subscribe(
            this, &NPCInteractionUIElement::InternetConnectionStatusChanged);
    }
    // Sets the overlay from the present status, so it is right without waiting for the next status
    // report.
    InternetConnectionStatusChanged(ZantraUtils::InternetConnectionController::HasConnection());
}

void NPCInteractionUIElement::OnDestroy() {
    if (subscribed_) {
        subscribed_ = false;
        BaseNPCBehaviour::ToggleInteractionUI().Unsubscribe(this,
                                                            &NPCInteractionUIElement::OnToggleInteractionUI);
        ZantraUtils::InternetConnectionController::StatusChanged().Unsubscribe(
            this, &NPCInteractionUIElement::InternetConnectionStatusChanged);
    }
    // Kept outside the block above because the advert handler has its own flag and sits on the
    // button, not on the static events.
    UnsubscribeAdResulted();
}

void NPCInteractionUIElement::InternetConnectionStatusChanged(bool hasConnection) {
    if (engine::SceneObject* overlay = _noInternetOverlay.Get()) overlay->SetActive(!hasConnection);
}

void NPCInteractionUIElement::OnToggleInteractionUI(bool value,
                                                    BaseNPCBehaviour::RewardedAction onRewardedComplete,
                                                    Interaction* interaction) {
    // Checked before the show or hide flag, so a hide must also pass an interaction to take
    // effect.
    if (!interaction) return;
    if (!value) {
        _currentRewardedAction = nullptr;
        if (engine::SceneObject* container = _container.Get()) container->SetActive(false);
        _interaction = nullptr;
        return;
    }
    // Must be set before SetSprites runs, which reads it to decide which icons get new art.
    _interaction = interaction;
    ToggleRewardedButton(interaction->HasRewarded);
    ToggleRegularInteractionButton(interaction->HasRegular);
    _currentRewardedAction = std::move(onRewardedComplete);
    if (interaction->HasUI)
        if (const AssetController* assets = AssetController::Instance())
            SetSprites(assets->GetInteractionUIBundle(interaction->InteractionKey));
    if (engine::SceneObject* container = _container.Get()) container->SetActive(true);
}

void NPCInteractionUIElement::ToggleRewardedButton(bool visible) {
    if (engine::Image* icon = _rewardedIcon.Get()) icon->Object().SetActive(visible);
}

void NPCInteractionUIElement::ToggleRegularInteractionButton(bool visible) {
    if (engine::Image* icon = _interactionIcon.Get()) icon->Object().SetActive(visible);
}

void NPCInteractionUIElement::SetSprites(const std::shared_ptr<const InteractionUIBundle>& bundle) {
    if (!bundle) return;
    const Interaction* interaction = _interaction.Get();
    // Art goes only to the icons this interaction uses; the overlay's icon below changes with
    // every bundle.
    if (interaction && interaction->HasRewarded)
        if (engine::Image* icon = _rewardedIcon.Get()) icon->SetSprite(bundle->AdButtonSprite());
    if (interaction && interaction->HasRegular)
        if (engine::Image* icon = _interactionIcon.Get()) icon->SetSprite(bundle->ButtonSprite());
    if (engine::Image* icon = _noInternetIcon.Get()) icon->SetSprite(bundle->OverlaySprite());
}

void NPCInteractionUIElement::OnRewardedClicked() {
    ZantraAds::RewardedButtonBehaviour* button = _rewardedButtonBehaviour.Get();
    const Interaction* interaction = _interaction.Get();
    if (!button || !interaction) return;
    // One handler however often the button is pressed before the advert ends.
    UnsubscribeAdResulted();
    // Set before Start, so a result reported during that call would still find the flag and remove
    // the handler.
    adResultSubscribed_ = true;
    ZantraAds::RewardedButtonExtensions::Start(
        *button, interaction->RewardedReason,
        engine::Delegate<bool>(this, &NPCInteractionUIElement::OnAdResulted));
}

void NPCInteractionUIElement::OnAdResulted(bool watched) {
    // A watched advert is reported twice; the first report runs the action once.
    UnsubscribeAdResulted();
    if (!watched || !_currentRewardedAction) return;
    // The action may hide the prompt, which empties _currentRewardedAction; the local copy keeps
    // the running callable alive.
    BaseNPCBehaviour::RewardedAction action = _currentRewardedAction;
    action();
}

void NPCInteractionUIElement::UnsubscribeAdResulted() {
    if (!adResultSubscribed_) return;
    adResultSubscribed_ = false;
    if (ZantraAds::RewardedButtonBehaviour* button = _rewardedButtonBehaviour.Get())
        button->AdResulted.Unsubscribe(this, &NPCInteractionUIElement::OnAdResulted);
}

void NPCInteractionUIElement::Update() {
    if (engine::SceneObject* background = _rewardedRotatingBackground.Get()) {
        engine::Transform& t = background->GetTransform();
        // Scaled by frame time, so the speed does not depend on the frame rate: 90 a second over a
        // 0.02 s frame turns by -1.8 about z.
        t.SetRotation(t.Rotation() * engine::Quaternion::Euler(
                                         0.0f, 0.0f, -_rotateAngleInSeconds * engine::Time::DeltaTime()));
    }
}

}  // namespace game
