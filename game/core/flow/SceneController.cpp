/*
 * Waits for the backend client to initialise, then loads the main scene or the v118 map in place
 * of the current one, unless an update is required.
 */
#include "game/core/flow/SceneController.h"

#include "backend/client/ZanGmControllerBase.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/config/GameConfig.h"

namespace game {

namespace {
constexpr const char* kMainScene = "Main";
}  // namespace

void SceneController::OnAwake() {
    engine::Ref<SceneController> self(this);
    ZantraGM::ZanGmControllerBase::DoAfterInitialized([self] {
        if (SceneController* controller = self.Get()) controller->InitializeGame();
    });
}

void SceneController::InitializeGame() {
    // Happens before the update check, so tweens are cleared even when no scene is loaded.
    engine::Tweens::Clear();
    if (const auto* backend = ZantraGM::ZanGmControllerBase::Instance()) {
        const auto updateRequired = backend->IsUpdateRequired();
        // Only a definite true stops here; an empty answer, like a missing backend instance, lets
        // loading go on.
        if (updateRequired && *updateRequired) return;
    }
    const bool v118Map = GameConfig::Instance().V118MapEnabled;
    engine::SceneManager::LoadScene(v118Map ? GameConfig::V118Scene : kMainScene,
                                    engine::LoadSceneMode::Single);
}

}  // namespace game
