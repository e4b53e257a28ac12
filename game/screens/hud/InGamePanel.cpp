/*
 * Fills the HUD panel when it opens, keeps its plot count current and shows or hides the building
 * upgrade cards. Open subscribes to the static grid event, and both Close and OnDestroy undo that
 * through one guarded helper. While a card shows, its upgrade event is relayed to the panel's own,
 * so listeners need not know the cards. Closing the barn card also clears the remembered region
 * and tells the barns.
 */
#include "game/screens/hud/InGamePanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/world/avatar/Player.h"

namespace game {

void InGamePanel::Open(std::shared_ptr<ZantraNavigation::PanelParams> params) {
    if (engine::Text* level = _levelText.Get())
        level->SetText("LEVEL " + std::to_string(PlayerData::Instance().PlayerLevel()));
    if (ScooterContainerElement* scooter = _scooterContainerElement.Get())
        scooter->Object().SetActive(GameConfig::Instance().ScooterEnabled.Value());
    // A second Open without a Close between them must not add the handler again, or one opened
    // plot would refresh the count twice.
    if (!gridSubscribed_) {
        gridSubscribed_ = true;
        GridController::GridOpened().Subscribe(this, &InGamePanel::OnGridOpened);
    }
    // Looked up again on each opening; StopCurrentMinigame relies on this reference.
    _player = engine::SceneObject::FindObjectOfType<game::Player>(true);
    RefreshOpenedGridCount();
    if (game::MiniGameBar* bar = _gameBar.Get())
        if (engine::Button* exit = bar->Exit())
            exit->OnClick().AddListener(this, &InGamePanel::StopCurrentMinigame);
    // The base opens last, when the texts and the exit button are already set up.
    PanelView::Open(std::move(params));
}

void InGamePanel::Close() {
    PanelView::Close();
    UnsubscribeGridOpened();
    // This empties the exit button's whole listener list, so a listener added elsewhere has to be
    // added again after a close.
    if (game::MiniGameBar* bar = _gameBar.Get())
        if (engine::Button* exit = bar->Exit()) exit->OnClick().RemoveAllListeners();
}

void InGamePanel::Reset() {
    RefreshOpenedGridCount();
}

InGamePanel* InGamePanel::ActivePanel() {
    ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel();
    // Null covers three cases: no panel manager, no active panel, and an active panel of another
    // type.
    return panels ? dynamic_cast<InGamePanel*>(panels->ActivePanelView()) : nullptr;
}

void InGamePanel::OpenEnergyStorageContainer() {
    CapacityContainer* card = _energyCapacityContainer.Get();
    if (!card) return;
    card->Object().SetActive(true);
    // Opening twice keeps one relay, so one upgrade plays one effect.
    card->UpgradeBarnParticle().Unsubscribe(this, &InGamePanel::RelayBuildingUpgraded);
    card->UpgradeBarnParticle().Subscribe(this, &InGamePanel::RelayBuildingUpgraded);
}

void InGamePanel::CloseEnergyStorageContainer() {
    CapacityContainer* card = _energyCapacityContainer.Get();
    if (!card) return;
    card->Object().SetActive(false);
    card->UpgradeBarnParticle().Unsubscribe(this, &InGamePanel::RelayBuildingUpgraded);
}

void InGamePanel::OpenStorageWorkerContainer(const std::vector<WorkerCollectTypes>& types, int regionId) {
    // Recorded before the card is looked up, so the region counts as open even when the scene has
    // no card.
    storageWorkerRegion_ = regionId;
    UpgradeContainer* card = _upgradeContainer.Get();
    if (!card) return;
    // The card is filled for this region before it becomes visible.
    card->Initialize(types, regionId, true);
    card->Object().SetActive(true);
    // The card may be opened for another region without a close between, so the old relay goes
    // first.
    card->UpgradeStorageParticle().Unsubscribe(this, &InGamePanel::RelayBuildingUpgraded);
    card->UpgradeStorageParticle().Subscribe(this, &InGamePanel::RelayBuildingUpgraded);
}

// Closing raises the close even when no card showed, as a barn left before its card opened expects.
void InGamePanel::CloseStorageWorkerContainer() {
    // Offline no hire can be made for the guide's storage goal, so leaving the card ends that goal.
    if (!ZantraUtils::InternetConnectionController::HasConnection()) {
        // The hand is stopped before the goal completes, so it does not go on pointing at a card
        // that is closing.
        if (UINavigationTutorialController* hints = UINavigationTutorialController::Instance())
            hints->StopActiveTutorial();
        NavigationTutorialTarget* goal = NavigationTutorialTarget::ActiveTutorialTarget();
        // Goals of other kinds stay active.
        if (goal && goal->NavigationTutorialType == NavigationTutorialType::Storage) goal->CompleteTutorial();
    }
    UpgradeContainer* card = _upgradeContainer.Get();
    if (card) {
        card->Object().SetActive(false);
        card->Closed();
    }
    // Cleared before the event, so a listener that asks for the open region gets 0.
    storageWorkerRegion_ = 0;
    onStorageWorkerContainerClosed_.Raise();
    // The relay goes last, so an upgrade reported during the closing steps still reaches
    // OnBuildingUpgraded.
    if (card) card->UpgradeStorageParticle().Unsubscribe(this, &InGamePanel::RelayBuildingUpgraded);
}

void InGamePanel::OnSettingsButtonClicked() {
    if (ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup())
        popups->Register("SettingsPopup");
}

void InGamePanel::StopCurrentMinigame() {
    // There is no player before the first opening, or when the scene held none at that time.
    game::Player* player = _player.Get();
    if (!player) return;
    if (MiniGameController* miniGames = player->MiniGames.Get()) miniGames->StopCurrentMinigame();
}

void InGamePanel::OnDestroy() {
    // A panel destroyed without a Close would otherwise leave its handler on the static grid
    // event.
    UnsubscribeGridOpened();
    PanelView::OnDestroy();
}

void InGamePanel::OnGridOpened(GridBehaviour* /*grid*/) {
    RefreshOpenedGridCount();
}

void InGamePanel::RefreshOpenedGridCount() {
    engine::Text* count = _openedGridAmountText.Get();
    if (!count) return;
    // The number is read afresh rather than counted up, so the same call serves an opened plot and
    // a reset; without a grid controller it shows 0.
    GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
    count->SetText(std::to_string(grids ? grids->GetOpenedGridCount() : 0));
}

void InGamePanel::UnsubscribeGridOpened() {
    // The flag lets Close and OnDestroy both call this, in either order, with the second call
    // doing nothing.
    if (!gridSubscribed_) return;
    gridSubscribed_ = false;
    GridController::GridOpened().Unsubscribe(this, &InGamePanel::OnGridOpened);
}

}  // namespace game
