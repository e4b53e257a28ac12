#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/PanelView.h"
#include "game/core/workers/WorkerCollectTypes.h"

namespace game {

class CapacityContainer;
class GridBehaviour;
class MapElement;
class MiniGameBar;
class Player;
class ScooterContainerElement;
class UpgradeContainer;

// The HUD panel of the running game: the player level, the number of opened plots, the mini-game bar and
// the settings button. Activities start only while it exists; its counters, joystick and start panel hang
// below it in the scene and work on their own.
class InGamePanel : public ZantraNavigation::PanelView {
  public:
    engine::Ref<engine::Text> _levelText;
    // Where flying food icons land.
    engine::Ref<engine::Image> CalorieIcon;
    engine::Ref<game::MiniGameBar> _gameBar;
    engine::Ref<engine::Text> _openedGridAmountText;
    // The world map with its button.
    engine::Ref<game::MapElement> _mapElement;
    // The scooter card's object, shown only while scooters are switched on.
    engine::Ref<ScooterContainerElement> _scooterContainerElement;

    // The energy centre's capacity card.
    engine::Ref<CapacityContainer> _energyCapacityContainer;
    // The barns' upgrade card.
    engine::Ref<UpgradeContainer> _upgradeContainer;

    game::MiniGameBar* MiniGameBar() const { return _gameBar.Get(); }
    game::MapElement* MapElement() const { return _mapElement.Get(); }
    // A building's card reported an upgrade.
    engine::Event<>& OnBuildingUpgraded() { return onBuildingUpgraded_; }

    // The in-game panel when it is the active panel, else none.
    static InGamePanel* ActivePanel();

    // The capacity card shows; its upgrades reach OnBuildingUpgraded while it shows.
    void OpenEnergyStorageContainer();
    void CloseEnergyStorageContainer();
    // The region's upgrade card (hiring and upgrading its workers, upgrading its barn); its barn upgrades
    // reach OnBuildingUpgraded while it shows. The panel keeps which region's card is open and tells when
    // it closes, which the barns wait for.
    void OpenStorageWorkerContainer(const std::vector<WorkerCollectTypes>& types, int regionId);
    void CloseStorageWorkerContainer();
    // The region whose card is open; 0 while none is.
    int OpenStorageWorkerRegion() const { return storageWorkerRegion_; }
    engine::Event<>& OnStorageWorkerContainerClosed() { return onStorageWorkerContainerClosed_; }

    using PanelView::Open;
    void Open(std::shared_ptr<ZantraNavigation::PanelParams> params) override;
    void Close() override;

    // After a journey reset: the plot count again (the level text waits for the next opening).
    void Reset();
    void OnSettingsButtonClicked();
    void StopCurrentMinigame();

  protected:
    void OnDestroy() override;

  private:
    void OnGridOpened(GridBehaviour* grid);
    void RelayBuildingUpgraded() { onBuildingUpgraded_.Raise(); }
    void RefreshOpenedGridCount();
    void UnsubscribeGridOpened();

    engine::Ref<game::Player> _player;
    bool gridSubscribed_ = false;
    engine::Event<> onBuildingUpgraded_;
    engine::Event<> onStorageWorkerContainerClosed_;
    int storageWorkerRegion_ = 0;
};

}  // namespace game
