/*
 * Switches a card between a feeding offer, a harvest offer and nothing, and passes clicks on its
 * plain buttons to listeners through a static event. Start connects the buttons and the connection
 * status, and OnDestroy releases the status and advert handlers. Showing or hiding the offer also
 * sets the player's current minigame, while the offline covers follow the connection separately.
 */
#include "game/screens/cards/AnimalFarmerElement.h"

#include "ads/ui/RewardedButtonExtensions.h"
#include "engine/core/ProcessState.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/AssetController.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {

using ZantraUtils::InternetConnectionController;

void Show(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(show);
}

}  // namespace

engine::Event<>& AnimalFarmerElement::AnimalFarmButtonClicked() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

// Searches the scene on each call, and gives null when there is no player or the player has no
// minigame controller; callers then skip the minigame change.
MiniGameController* AnimalFarmerElement::Dispatcher() const {
    const game::Player* player = engine::SceneObject::FindObjectOfType<game::Player>();
    return player ? player->MiniGames.Get() : nullptr;
}

void AnimalFarmerElement::Start() {
    for (engine::Button* button : {FeedButton.Get(), HarvestButton.Get()})
        if (button) button->OnClick().AddListener(this, &AnimalFarmerElement::OnAnimalFarmButtonClicked);
    HideButtons();
    InternetConnectionController::StatusChanged().Subscribe(this, &AnimalFarmerElement::OnConnectionChanged);
    subscribed_ = true;
    // Applies the present status at once, so the covers are right before the first change is
    // reported.
    OnConnectionChanged(InternetConnectionController::HasConnection());
}

void AnimalFarmerElement::OnDestroy() {
    // The flag covers a card destroyed before Start ran, which has nothing to unsubscribe.
    if (subscribed_)
        InternetConnectionController::StatusChanged().Unsubscribe(this,
                                                                  &AnimalFarmerElement::OnConnectionChanged);
    subscribed_ = false;
    // An advert may still be pending here, and its result must not reach a destroyed card.
    for (ZantraAds::RewardedButtonBehaviour* button : {FeedRewarded.Get(), HarvestRewarded.Get()})
        if (button) button->AdResulted.Unsubscribe(this, &AnimalFarmerElement::OnAdResulted);
}

void AnimalFarmerElement::OnConnectionChanged(bool connected) {
    Show(FeedNoInternetUI, !connected);
    Show(HarvestNoInternetUI, !connected);
}

void AnimalFarmerElement::HideButtons() {
    Show(FeedContainer, false);
    Show(HarvestContainer, false);
}

void AnimalFarmerElement::OnShowAnimalFarmerUI(AnimalFarmWorkingType type, AnimalType animalType) {
    // Clearing both groups first means at most one is shown afterwards. A type other than Harvest
    // or Feeding leaves both hidden, though the minigame is still set to Animal.
    HideButtons();
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::Animal);
    if (type == AnimalFarmWorkingType::Harvest) {
        // The animal type matters only for harvesting, where both buttons get the same sprite
        // before the group appears. Without an AssetController they keep their earlier pictures.
        if (const AssetController* assets = AssetController::Instance()) {
            const engine::SpriteRef sprite = assets->GetAnimalHarvestButtonSprite(animalType);
            if (engine::Image* image = HarvestImage.Get()) image->SetSprite(sprite);
            if (engine::Image* image = HarvestRewardedImage.Get()) image->SetSprite(sprite);
        }
        Show(HarvestContainer, true);
    } else if (type == AnimalFarmWorkingType::Feeding) {
        Show(FeedContainer, true);
    }
}

void AnimalFarmerElement::OnHideAnimalFarmerUI() {
    if (MiniGameController* dispatcher = Dispatcher()) dispatcher->SetCurrentMinigame(MiniGames::None);
    HideButtons();
}

void AnimalFarmerElement::OnAnimalFarmButtonClicked() {
    // Listeners run while the group is still visible, and the hide that follows also undoes a
    // group shown by a listener. The current minigame stays as it is until OnHideAnimalFarmerUI.
    AnimalFarmButtonClicked().Raise();
    HideButtons();
}

void AnimalFarmerElement::StartRewarded(ZantraAds::RewardedButtonBehaviour* button) {
    if (!button) return;
    ZantraAds::RewardedButtonExtensions::Start(
        *button, engine::Delegate<bool>(this, &AnimalFarmerElement::OnAdResulted));
}

void AnimalFarmerElement::OnFeedRewardedClicked() {
    StartRewarded(FeedRewarded.Get());
}

void AnimalFarmerElement::OnHarvestRewardedClicked() {
    StartRewarded(HarvestRewarded.Get());
}

void AnimalFarmerElement::OnAdResulted(bool /*watched*/) {
    // What a watched advert grants is for the card's callers; the card only lets go of the result.
    for (ZantraAds::RewardedButtonBehaviour* button : {FeedRewarded.Get(), HarvestRewarded.Get()})
        if (button) button->AdResulted.Unsubscribe(this, &AnimalFarmerElement::OnAdResulted);
}

}  // namespace game
