/*
 * Passes requests on to the avatar's animator and shapes the body from the calorie and energy
 * meters. Initialize subscribes to the meters and picks one of two fatness paths: a
 * FatnessBehaviour, or a plain tween of the fat blend shape and the "Fatness" parameter. The
 * change events carry the previous value, so the handlers derive a tween's start from the event
 * and its end from the controller. OnDestroy undoes the subscriptions and ends the tweens.
 * Animator calls do nothing when the reference is empty, and queries then answer zero or false.
 */
#include "game/world/avatar/AnimationBehaviour.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/world/avatar/FatnessBehaviour.h"

namespace game {

// Hashed once at start-up, so the scooter and boat calls pass an integer instead of a name.
const int AnimationBehaviour::ScooterHold = engine::Animator::StringToHash("ScooterHold");
const int AnimationBehaviour::ScooterHoldStart = engine::Animator::StringToHash("ScooterHoldStart");
const int AnimationBehaviour::BoatDrive = engine::Animator::StringToHash("BoatDrive");

// Constructor and destructor are defined here because the header only forward-declares
// FatnessBehaviour, and destroying the unique_ptr needs the complete type.
AnimationBehaviour::AnimationBehaviour() = default;
AnimationBehaviour::~AnimationBehaviour() = default;

void AnimationBehaviour::OnDestroy() {
    // Comes first so that no meter change can start a new tween after the two below are killed.
    Unsubscribe();
    _fatTween.Kill();
    _fitTween.Kill();
    _fatness.reset();
}

namespace {

// A meter's share before a change, from the value the change event carries.
float ShareOf(float value, float capacity) {
    // An empty or negative capacity gives 0 instead of a division by zero; 30 out of 120 gives
    // 0.25.
    return capacity > 0.0f ? value / capacity : 0.0f;
}

}  // namespace

void AnimationBehaviour::Initialize() {
    CalorieController* calories = CalorieController::Instance();
    // A call before the controller exists does nothing and can be repeated later. Once _calories
    // is set, further calls return here, which prevents double subscriptions.
    if (!calories || _calories) return;
    _calories = calories;
    calories->CalorieChanged().Subscribe(this, &AnimationBehaviour::OnCalorieChanged);
    if (GameConfig::Instance().FastFatnessEnabled.Value()) {
        _fatness = std::make_unique<FatnessBehaviour>(Animator.Get(), SkinnedMesh.Get());
        _fatness->Initialize();
    } else {
        // Remembers that OnFatChanged was subscribed, so that Unsubscribe removes it only on this
        // path.
        _plainFatness = true;
        calories->CalorieChanged().Subscribe(this, &AnimationBehaviour::OnFatChanged);
        // The events report only later changes, so the body is put at the current share right
        // away, without a tween.
        const float share = calories->CaloriePercentage();
        if (engine::Animator* animator = Animator.Get()) animator->SetFloat("Fatness", share);
        SetBlendShape(FatBlendShape, share * GameConfig::MaxFatnessRatio);
    }
    calories->EnergyChanged().Subscribe(this, &AnimationBehaviour::OnFitChanged);
    SetBlendShape(FitBlendShape, calories->EnergyPercentage() * FitBlendShapeMax);
}

void AnimationBehaviour::Unsubscribe() {
    CalorieController* calories = _calories.Get();
    // Also the way out when Initialize never ran, when the controller is already gone, or on a
    // second call.
    if (!calories) return;
    calories->CalorieChanged().Unsubscribe(this, &AnimationBehaviour::OnCalorieChanged);
    if (_plainFatness) calories->CalorieChanged().Unsubscribe(this, &AnimationBehaviour::OnFatChanged);
    calories->EnergyChanged().Unsubscribe(this, &AnimationBehaviour::OnFitChanged);
    _calories.Reset();
}

void AnimationBehaviour::SetBlendShape(int index, float weight) {
    if (engine::SkinnedMeshRenderer* mesh = SkinnedMesh.Get()) mesh->SetBlendShapeWeight(index, weight);
}

// Slides the body from the old share to the new one. With a capacity of 100, a change from 50 to
// 80 runs from 0.5 to 0.8 over one second. The old value is divided by the present capacity.
void AnimationBehaviour::OnFatChanged(float previous) {
    CalorieController* calories = _calories.Get();
    if (!calories) return;
    const float start = ShareOf(previous, static_cast<float>(calories->CalorieCapacity()));
    // Finishes a running tween first, so that two tweens never write the same blend shape in turn.
    if (_fatTween.IsActive()) _fatTween.Complete();
    engine::Ref<AnimationBehaviour> self(this);
    _fatTween =
        engine::Tweens::Float(start, calories->CaloriePercentage(), BodyTweenDuration, [self](float value) {
            AnimationBehaviour* body = self.Get();
            if (!body) return;
            // Mesh and animator get the same value in the same step, which keeps the shape and the
            // poses matched.
            body->SetBlendShape(FatBlendShape, value * GameConfig::MaxFatnessRatio);
            if (engine::Animator* animator = body->Animator.Get()) animator->SetFloat("Fatness", value);
        }).SetUpdate(engine::UpdateType::Fixed);
}

void AnimationBehaviour::OnFitChanged(float previous) {
    CalorieController* calories = _calories.Get();
    if (!calories) return;
    const float start = ShareOf(previous, static_cast<float>(calories->EnergyCapacity()));
    if (_fitTween.IsActive()) _fitTween.Complete();
    engine::Ref<AnimationBehaviour> self(this);
    _fitTween =
        engine::Tweens::Float(start, calories->EnergyPercentage(), BodyTweenDuration, [self](float value) {
            if (AnimationBehaviour* body = self.Get())
                body->SetBlendShape(FitBlendShape, value * FitBlendShapeMax);
        }).SetUpdate(engine::UpdateType::Fixed);
}

void AnimationBehaviour::OnCalorieChanged(float previous) {
    CalorieController* calories = _calories.Get();
    // A gain or an unchanged value leaves the particle alone; a fall from 100 to 90 goes on.
    if (!calories || previous <= calories->Calorie()) return;
    engine::ParticleSystem* particle = CalorieBurnParticle.Get();
    if (particle && !particle->IsPlaying()) particle->Play();
    // Each drop restarts the countdown, so drops 0.6 seconds apart keep the particle playing
    // without a break, and it stops one second after the last.
    _particleTimer.Stop();
    if (Object().ActiveInHierarchy()) _particleTimer = engine::Routines::Start(*this, StopBurnParticle());
}

engine::Routine AnimationBehaviour::StopBurnParticle() {
    co_await engine::WaitForSeconds(BurnParticleLinger);
    if (engine::ParticleSystem* particle = CalorieBurnParticle.Get()) particle->Stop();
    // The routine is ending, so its own handle is cleared.
    _particleTimer = {};
}

void AnimationBehaviour::SetBool(std::string_view name, bool value) {
    if (engine::Animator* animator = Animator.Get()) animator->SetBool(name, value);
}

void AnimationBehaviour::SetTrigger(std::string_view name) {
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(name);
}

void AnimationBehaviour::ToggleRunAnimation(bool bl) {
    SetBool("Running", bl);
}
void AnimationBehaviour::ToggleSprintAnimation(bool bl) {
    SetBool("Sprint", bl);
}
void AnimationBehaviour::ToggleBoxAnimation(bool bl) {
    SetBool("Boxing", bl);
    // Ending the boxing leaves "Running" on; a caller that wants the avatar to stand still clears
    // it afterwards with ToggleRunAnimation.
    SetBool("Running", !bl);
}
void AnimationBehaviour::ToggleHoldAnimation(bool bl) {
    SetBool("HoldTree", bl);
}
void AnimationBehaviour::PlayShakeAnimation() {
    SetTrigger("ShakeTree");
}
void AnimationBehaviour::ToggleSnatchAnimation(bool bl) {
    SetBool("Snatch", bl);
}
void AnimationBehaviour::TriggerSnatchAnimation() {
    SetTrigger("SnatchTrigger");
}
void AnimationBehaviour::SetAnimationSpeed(float value) {
    if (engine::Animator* animator = Animator.Get()) animator->SetFloat("Speed", value);
}
void AnimationBehaviour::ToggleSitupStartAnimation(bool bl) {
    // Cleared for both values of bl, so leaving the situp does not bring the run back.
    // TogglePushUpStartAnimation does the same.
    SetBool("Running", false);
    SetBool("SitupStart", bl);
}
void AnimationBehaviour::TogglePushUpStartAnimation(bool bl) {
    SetBool("Running", false);
    SetBool("PushUp", bl);
}
void AnimationBehaviour::TriggerSitupStartAnimation() {
    SetTrigger("Situp");
}
void AnimationBehaviour::TriggerBurpeeStartAnimation() {
    SetTrigger("Burpee");
}
void AnimationBehaviour::ToggleRopeJumpAnimation(bool bl) {
    SetBool("RopeJumpStart", bl);
}
void AnimationBehaviour::TriggerRopeJumpStartAnimation() {
    SetTrigger("RopeJump");
}
void AnimationBehaviour::ToggleClimbAnimation(bool bl) {
    SetBool("Climb", bl);
}
void AnimationBehaviour::TriggerFeedingAnimation() {
    SetTrigger("Feeding");
}
void AnimationBehaviour::TriggerHarvestingAnimation() {
    SetTrigger("Harvesting");
}
void AnimationBehaviour::TriggerPokingAnimation() {
    SetTrigger("Poking");
}
void AnimationBehaviour::TriggerShakerShakingAnimation() {
    SetTrigger("ShakingShaker");
}
void AnimationBehaviour::TriggerRageModeAnimation() {
    SetTrigger("RageMode");
}
void AnimationBehaviour::ResetAnimator() {
    // Fires a trigger and nothing else: this call neither changes bools such as "Running" nor
    // clears other triggers, which is the work of ResetTriggers.
    SetTrigger("Reset");
}

void AnimationBehaviour::ToggleScooter(bool toggle) {
    engine::Animator* animator = Animator.Get();
    if (!animator) return;
    animator->SetBool(ScooterHold, toggle);
    // Only switching on fires the start trigger, and switching off does not withdraw it;
    // ResetScooterTrigger does that.
    if (toggle) animator->SetTrigger(ScooterHoldStart);
}

void AnimationBehaviour::ResetScooterTrigger() {
    if (engine::Animator* animator = Animator.Get()) animator->ResetTrigger(ScooterHoldStart);
}

void AnimationBehaviour::ToggleShipAnimation(bool toggle) {
    if (engine::Animator* animator = Animator.Get()) animator->SetBool(BoatDrive, toggle);
}

void AnimationBehaviour::ResetTriggers() {
    engine::Animator* animator = Animator.Get();
    if (!animator) return;
    // Walks the animator's own parameter list, so triggers added to it later are covered without a
    // change here. Bools and floats keep their values.
    for (const auto& parameter : animator->Parameters())
        if (parameter.Type == engine::AnimatorControllerParameterType::Trigger)
            animator->ResetTrigger(parameter.NameHash);
}

// The narrow form of ResetTriggers: triggers set for other moves stay pending.
void AnimationBehaviour::ResetFeedingAndHarvesting() {
    engine::Animator* animator = Animator.Get();
    if (!animator) return;
    animator->ResetTrigger("Feeding");
    animator->ResetTrigger("Harvesting");
}

void AnimationBehaviour::ToggleRootMotion(bool toggle) {
    if (engine::Animator* animator = Animator.Get()) animator->SetApplyRootMotion(toggle);
}

float AnimationBehaviour::GetCurrentAnimationNormalizedTime() const {
    const engine::Animator* animator = Animator.Get();
    // Layer 0 only. The 0 returned without an animator looks the same as a state that has just
    // begun.
    return animator ? animator->GetCurrentAnimatorStateInfo(0).NormalizedTime : 0.0f;
}

bool AnimationBehaviour::IsInTransition() const {
    const engine::Animator* animator = Animator.Get();
    return animator && animator->IsInTransition(0);
}

// Answers false while the named state is blending in or out, so code that waits for a state sees
// it only once it has settled.
bool AnimationBehaviour::IsCurrentAnimation(std::string_view animString) const {
    const engine::Animator* animator = Animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(animString) &&
           !animator->IsInTransition(0);
}

}  // namespace game
