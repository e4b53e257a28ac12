#include "game/world/avatar/ScooterSignBehaviour.h"

#include "engine/core/SceneObject.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"

namespace game {

bool ScooterSignBehaviour::IsOffered() {
    const GameConfig& config = GameConfig::Instance();
    return config.ScooterEnabled.Value() && config.RewardedLandsEnabled.Value();
}

void ScooterSignBehaviour::Start() {
    if (!IsOffered()) Object().SetActive(false);
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Ref<ScooterSignBehaviour> self(this);
    // The remote values may have changed by the time the game is initialised.
    game->DoAfterInitialized([self] {
        if (ScooterSignBehaviour* sign = self.Get()) sign->Object().SetActive(IsOffered());
    });
}

}  // namespace game
