#include "game/core/scooter/ScooterPlatformController.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float kScaleDuration = 0.75f;
}  // namespace

ScooterPlatformController::EventSources& ScooterPlatformController::Sources() {
    static engine::ProcessLocal<EventSources> sources;
    return *sources;
}

void ScooterPlatformController::BindEventSources(const EventSources& sources) {
    Sources() = sources;
}

void ScooterPlatformController::Start() {
    if (engine::SceneObject* vfx = PlatformVFX.Get())
        _initialPlatformVFXScale = vfx->GetTransform().LocalScale();
}

void ScooterPlatformController::OnEnable() {
    // The sources seen now are the ones to leave again, even if the binding changes meanwhile.
    _subscribed = Sources();
    if (_subscribed.ScooterReset)
        _subscribed.ScooterReset->Subscribe(this, &ScooterPlatformController::EnablePlatformVFX);
    if (_subscribed.RideOffButtonClicked)
        _subscribed.RideOffButtonClicked->Subscribe(this, &ScooterPlatformController::EnablePlatformVFX);
    if (_subscribed.RideButtonClicked)
        _subscribed.RideButtonClicked->Subscribe(this, &ScooterPlatformController::DisablePlatformVFX);
    if (_subscribed.ScooterTaken)
        _subscribed.ScooterTaken->Subscribe(this, &ScooterPlatformController::DisablePlatformVFX);
}

void ScooterPlatformController::OnDisable() {
    if (_subscribed.ScooterReset)
        _subscribed.ScooterReset->Unsubscribe(this, &ScooterPlatformController::EnablePlatformVFX);
    if (_subscribed.RideOffButtonClicked)
        _subscribed.RideOffButtonClicked->Unsubscribe(this, &ScooterPlatformController::EnablePlatformVFX);
    if (_subscribed.RideButtonClicked)
        _subscribed.RideButtonClicked->Unsubscribe(this, &ScooterPlatformController::DisablePlatformVFX);
    if (_subscribed.ScooterTaken)
        _subscribed.ScooterTaken->Unsubscribe(this, &ScooterPlatformController::DisablePlatformVFX);
    _subscribed = EventSources{};
}

void ScooterPlatformController::StopScaleTween(engine::SceneObject& vfx) {
    engine::Tweens::Kill(vfx.GetTransform());
}

void ScooterPlatformController::EnablePlatformVFX() {
    engine::Log::Info("Enable Platform VFX");
    engine::SceneObject* vfx = PlatformVFX.Get();
    if (!vfx) return;
    StopScaleTween(*vfx);
    vfx->SetActive(true);
    vfx->GetTransform().SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
    engine::Tweens::Scale(vfx->GetTransform(), _initialPlatformVFXScale, kScaleDuration);
}

void ScooterPlatformController::DisablePlatformVFX() {
    engine::Log::Info("Disable Platform VFX");
    engine::SceneObject* vfx = PlatformVFX.Get();
    if (!vfx) return;
    StopScaleTween(*vfx);
    engine::Ref<engine::SceneObject> target(vfx);
    engine::Tweens::Scale(vfx->GetTransform(), 0.0f, kScaleDuration).OnComplete([target] {
        if (engine::SceneObject* v = target.Get()) v->SetActive(false);
    });
}

}  // namespace game
