#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/activities/minigames/IMiniGame.h"

namespace game {

class Player;

// The shared base of the gym mini-games and the candy tree: the active flag and its event, the avatar,
// and the start panel's attach and detach turned into the player's current activity.
class BaseMiniGameBehaviour : public engine::Behaviour, public IMiniGame {
  public:
    engine::Event<>& MiniGameActiveStateChanged() override { return miniGameActiveStateChanged_; }
    bool IsMiniGameActive() const final { return miniGameActive; }
    bool IsFreeRewarded() const final { return false; }

    game::Player* Player() const { return _player.Get(); }

    // Takes the avatar and queues InitializeInternal for when the game is initialised.
    void Awake() override;
    virtual void InitializeInternal() {}
    // Marks the activity inactive and raises the event.
    virtual void EndMiniGame();
    // Marks the activity active and raises the event (again when it already was).
    void StartMiniGame() override;
    // In the base the same as StartMiniGame; nothing further starts.
    void StartMiniGameWithReward(bool startMiniGame) override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    // The dispatcher's current activity becomes this kind (None when let go), then its attached activity
    // this one (none when let go).
    void OnMiniGameStartUIActiveStateChanged(bool active) override;

  protected:
    bool miniGameActive = false;

  private:
    engine::Ref<game::Player> _player;
    engine::Event<> miniGameActiveStateChanged_;
};

}  // namespace game
