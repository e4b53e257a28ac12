#include "game/world/avatar/AnimationBehaviour.h"

#include "engine/animation/Animator.h"
#include "game/world/avatar/FatnessBehaviour.h"

namespace game {

const int AnimationBehaviour::ScooterHold = engine::Animator::StringToHash("ScooterHold");
const int AnimationBehaviour::ScooterHoldStart = engine::Animator::StringToHash("ScooterHoldStart");
const int AnimationBehaviour::BoatDrive = engine::Animator::StringToHash("BoatDrive");

AnimationBehaviour::AnimationBehaviour() = default;
AnimationBehaviour::~AnimationBehaviour() = default;

void AnimationBehaviour::OnDestroy() {}

void AnimationBehaviour::Initialize() {
    _initialized = true;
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
    SetTrigger("Reset");
}

void AnimationBehaviour::ToggleScooter(bool toggle) {
    engine::Animator* animator = Animator.Get();
    if (!animator) return;
    animator->SetBool(ScooterHold, toggle);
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
    for (const auto& parameter : animator->Parameters())
        if (parameter.Type == engine::AnimatorControllerParameterType::Trigger)
            animator->ResetTrigger(parameter.NameHash);
}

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
    return animator ? animator->GetCurrentAnimatorStateInfo(0).NormalizedTime : 0.0f;
}

bool AnimationBehaviour::IsInTransition() const {
    const engine::Animator* animator = Animator.Get();
    return animator && animator->IsInTransition(0);
}

bool AnimationBehaviour::IsCurrentAnimation(std::string_view animString) const {
    const engine::Animator* animator = Animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(animString) &&
           !animator->IsInTransition(0);
}

}  // namespace game
