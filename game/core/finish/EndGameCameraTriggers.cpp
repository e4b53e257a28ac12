/*
 * Switches the end-zone cameras as the avatar enters and leaves two kinds of trigger volume. One
 * recognises the avatar by its layer and asks the game controller to swap cameras; the other goes
 * by tag and turns its own bound camera on and off directly.
 */
#include "game/core/finish/EndGameCameraTriggers.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/flow/GameController.h"

namespace game {

namespace {
constexpr float kZoneReenableDelay = 2.0f;

bool IsPlayerLayer(const engine::Collider& other) {
    return engine::Layers::LayerToName(other.Object().Layer()) == "Player";
}
}  // namespace

void EndGameZoneCamTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerLayer(other)) return;
    if (GameController* game = GameController::Instance()) game->ToggleSpaceCam(true);
}

void EndGameZoneCamTriggerBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayerLayer(other)) return;
    if (GameController* game = GameController::Instance()) game->ToggleSpaceCam(false);
    engine::Collider* collider = Collider.Get();
    if (!collider) return;
    // Comes after the switch back to the player camera. The timer looks the collider up again
    // through the reference, because the scene may have dropped it during the delay.
    collider->SetEnabled(false);
    engine::Ref<engine::Collider> ref(collider);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kZoneReenableDelay, [ref] {
        if (engine::Collider* c = ref.Get()) c->SetEnabled(true);
    });
}

// Forces the camera off whatever state the scene saved it in, so that only an entry makes it live.
void PlayerEndGameCameraTrigger::Start() {
    if (engine::VirtualCamera* camera = Camera.Get()) camera->SetEnabled(false);
}

void PlayerEndGameCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (engine::VirtualCamera* camera = Camera.Get()) camera->SetEnabled(true);
}

void PlayerEndGameCameraTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (engine::VirtualCamera* camera = Camera.Get()) camera->SetEnabled(false);
}

}  // namespace game
