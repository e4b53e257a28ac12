/*
 * Keeps the active flag that a mini-game shares with its listeners, and links its start panel to
 * the avatar's dispatcher. The flag changes before the event is raised, so a handler that reads it
 * sees the new state.
 */
#include "game/activities/minigames/BaseMiniGameBehaviour.h"

#include "engine/core/SceneObject.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/flow/GameController.h"
#include "game/world/avatar/Player.h"

namespace game {

void BaseMiniGameBehaviour::Awake() {
    _player = engine::SceneObject::FindObjectOfType<game::Player>();
    // The callback may run after this object is destroyed, so it holds a Ref and checks it instead
    // of capturing `this`.
    engine::Ref<BaseMiniGameBehaviour> self(this);
    if (GameController* game = GameController::Instance())
        game->DoAfterInitialized([self] {
            if (BaseMiniGameBehaviour* miniGame = self.Get()) miniGame->InitializeInternal();
        });
}

void BaseMiniGameBehaviour::EndMiniGame() {
    miniGameActive = false;
    miniGameActiveStateChanged_.Raise();
}

void BaseMiniGameBehaviour::StartMiniGame() {
    miniGameActive = true;
    miniGameActiveStateChanged_.Raise();
}

void BaseMiniGameBehaviour::StartMiniGameWithReward(bool /*startMiniGame*/) {
    StartMiniGame();
}

void BaseMiniGameBehaviour::OnShowMiniGameStartUI(MiniGameStartUIElement* /*uiElement*/,
                                                  MiniGameBar* /*miniGameBar*/) {}

void BaseMiniGameBehaviour::OnMiniGameStartUIActiveStateChanged(bool active) {
    game::Player* player = _player.Get();
    // Without an avatar or its dispatcher the panel's change is dropped.
    MiniGameController* dispatcher = player ? player->MiniGames.Get() : nullptr;
    if (dispatcher) dispatcher->OnStartPanelActiveStateChanged(this, MiniGameType(), active);
}

}  // namespace game
