/*
 * Grows and shrinks the stand's effect object in answer to scooter events. Start records the
 * object's own scale, which each grow returns to after starting from zero; a shrink ends by
 * switching the object off. Both first kill the running tween on the same transform, and the event
 * subscriptions last only while the component is enabled.
 */
#include "game/core/scooter/ScooterPlatformController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/world/avatar/ScooterBehaviour.h"

namespace game {

namespace {
constexpr float kScaleDuration = 0.75f;
}  // namespace

void ScooterPlatformController::Start() {
    if (engine::SceneObject* vfx = PlatformVFX.Get())
        _initialPlatformVFXScale = vfx->GetTransform().LocalScale();
}

// It follows the scooter put back on its stand and the HUD card's ride, ride-off and take.
void ScooterPlatformController::OnEnable() {
    // The flag keeps one subscription per handler; a doubled one would restart the tween twice for
    // one event.
    if (subscribed_) return;
    subscribed_ = true;
    ScooterBehaviour::ScooterReset().Subscribe(this, &ScooterPlatformController::EnablePlatformVFX);
    ScooterContainerElement::RideOffButtonClicked().Subscribe(this,
                                                              &ScooterPlatformController::EnablePlatformVFX);
    ScooterContainerElement::RideButtonClicked().Subscribe(this,
                                                           &ScooterPlatformController::DisablePlatformVFX);
    ScooterContainerElement::ScooterTaken().Subscribe(this, &ScooterPlatformController::DisablePlatformVFX);
}

void ScooterPlatformController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    // These pairs must mirror OnEnable, or a disabled component would still get the events.
    ScooterBehaviour::ScooterReset().Unsubscribe(this, &ScooterPlatformController::EnablePlatformVFX);
    ScooterContainerElement::RideOffButtonClicked().Unsubscribe(
        this, &ScooterPlatformController::EnablePlatformVFX);
    ScooterContainerElement::RideButtonClicked().Unsubscribe(this,
                                                             &ScooterPlatformController::DisablePlatformVFX);
    ScooterContainerElement::ScooterTaken().Unsubscribe(this, &ScooterPlatformController::DisablePlatformVFX);
}

void ScooterPlatformController::StopScaleTween(engine::SceneObject& vfx) {
    engine::Tweens::Kill(vfx.GetTransform());
}

void ScooterPlatformController::EnablePlatformVFX() {
    engine::Log::Info("Enable Platform VFX");
    engine::SceneObject* vfx = PlatformVFX.Get();
    if (!vfx) return;
    StopScaleTween(*vfx);
    // A finished shrink has left the object inactive, so it is switched on before it grows.
    vfx->SetActive(true);
    // Starting from zero replays the whole growth even when the effect is already at full size.
    vfx->GetTransform().SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
    engine::Tweens::Scale(vfx->GetTransform(), _initialPlatformVFXScale, kScaleDuration);
}

void ScooterPlatformController::DisablePlatformVFX() {
    engine::Log::Info("Disable Platform VFX");
    engine::SceneObject* vfx = PlatformVFX.Get();
    if (!vfx) return;
    StopScaleTween(*vfx);
    // The shrink ends later than this call, so the callback holds a reference it can test and does
    // nothing if the object has gone by then.
    engine::Ref<engine::SceneObject> target(vfx);
    engine::Tweens::Scale(vfx->GetTransform(), 0.0f, kScaleDuration).OnComplete([target] {
        if (engine::SceneObject* v = target.Get()) v->SetActive(false);
    });
}

}  // namespace game
