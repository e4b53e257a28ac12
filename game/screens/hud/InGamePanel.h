#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/PanelView.h"

namespace game {

class GridBehaviour;
class MiniGameBar;
class Player;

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
    // The scooter card's object, shown only while scooters are switched on.
    engine::Ref<engine::SceneObject> _scooterContainerElement;

    game::MiniGameBar* MiniGameBar() const { return _gameBar.Get(); }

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
    void RefreshOpenedGridCount();
    void UnsubscribeGridOpened();

    engine::Ref<game::Player> _player;
    bool gridSubscribed_ = false;
};

}  // namespace game
