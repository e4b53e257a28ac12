#include "game/core/finish/EndGameCameraTriggers.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

namespace {
constexpr float kZoneReenableDelay = 2.0f;

bool IsPlayerLayer(const engine::Collider& other) {
    return engine::Layers::LayerToName(other.Object().Layer()) == "Player";
}
}  // namespace

void EndGameZoneCamTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerLayer(other)) return;
    if (IFinishWorld* world = World.Get()) world->ToggleSpaceCam(true);
}

void EndGameZoneCamTriggerBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayerLayer(other)) return;
    if (IFinishWorld* world = World.Get()) world->ToggleSpaceCam(false);
    engine::Collider* collider = Collider.Get();
    if (!collider) return;
    collider->SetEnabled(false);
    engine::Ref<engine::Collider> ref(collider);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(kZoneReenableDelay, [ref] {
        if (engine::Collider* c = ref.Get()) c->SetEnabled(true);
    });
}

void PlayerEndGameCameraTrigger::Start() {
    if (engine::Behaviour* camera = Camera.Get()) camera->SetEnabled(false);
}

void PlayerEndGameCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (engine::Behaviour* camera = Camera.Get()) camera->SetEnabled(true);
}

void PlayerEndGameCameraTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (engine::Behaviour* camera = Camera.Get()) camera->SetEnabled(false);
}

}  // namespace game
