/*
 * Moves a character, drives its animator and balloon, and passes interaction requests on through
 * one event shared by all characters. MoveTowards starts the Walk coroutine under a key made from
 * the object's address, so a later walk or OnDestroy can stop it by that key alone. Walk spans
 * many frames, so it holds references instead of pointers and resolves them again after each wait.
 * Subclass setup that needs the initialised game goes in OnGameInitialized, which Awake schedules.
 */
#include "game/world/characters/BaseNPCBehaviour.h"

#include <cstdint>

#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/flow/GameController.h"
#include "game/world/characters/SpeechBalloonWithImage.h"

namespace game {

namespace {
engine::Vector3 Horizontal(engine::Vector3 v) {
    return engine::Vector3{v.x, 0.0f, v.z};
}
}  // namespace

// The event is created on first use, so callers do not depend on static initialisation order.
engine::Event<bool, BaseNPCBehaviour::RewardedAction, Interaction*>& BaseNPCBehaviour::ToggleInteractionUI() {
    static engine::ProcessLocal<engine::Event<bool, RewardedAction, Interaction*>> event;
    return *event;
}

void BaseNPCBehaviour::Awake() {
    _animator = Object().GetComponentInChildren<engine::Animator>(true);
    if (GameController* game = GameController::Instance()) {
        engine::Ref<BaseNPCBehaviour> self(this);
        // The callback may run after the character is gone, so it carries a reference and checks
        // it.
        game->DoAfterInitialized([self] {
            if (BaseNPCBehaviour* npc = self.Get()) npc->OnGameInitialized();
        });
    }
}

void BaseNPCBehaviour::OnDestroy() {
    ZantraCoroutine::CoroutineController::StopCoroutine(MovingRoutineKey());
}

// The address tells living characters apart, so stopping one walk leaves the others running.
std::string BaseNPCBehaviour::MovingRoutineKey() const {
    return "movingRoutine" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

void BaseNPCBehaviour::PlayAnimation(std::string_view animationName, int layer) {
    // The name is kept even without an animator, because MoveTowards compares it with the run
    // animation.
    _currentAnimation = std::string(animationName);
    if (engine::Animator* animator = _animator.Get())
        animator->CrossFadeInFixedTime(animationName, CrossFadeSeconds, layer);
}

void BaseNPCBehaviour::MoveTowards(engine::Transform* target, std::string_view runAnimationKey,
                                   std::string_view animationOnComplete, std::function<void()> moveEndEvent) {
    // A character already in its run animation is not faded into it again.
    if (_currentAnimation != runAnimationKey) PlayAnimation(runAnimationKey, 0);
    const std::string key = MovingRoutineKey();
    // The old walk is stopped first, so that two walks do not pull the character towards different
    // targets.
    if (ZantraCoroutine::CoroutineController::IsCoroutineRunning(key))
        ZantraCoroutine::CoroutineController::StopCoroutine(key);
    ZantraCoroutine::CoroutineController::StartCoroutine(
        Walk(engine::Ref<BaseNPCBehaviour>(this), engine::Ref<engine::Transform>(target),
             std::string(animationOnComplete), std::move(moveEndEvent)),
        key, false);
}

// The walk stays at the character's own height, so arrival is judged in the horizontal plane: a pose
// above or below the character would otherwise never be reached. The step is per frame, so the pace
// follows the frame rate.
engine::Routine BaseNPCBehaviour::Walk(engine::Ref<BaseNPCBehaviour> self,
                                       engine::Ref<engine::Transform> target, std::string animationOnComplete,
                                       std::function<void()> moveEndEvent) {
    if (BaseNPCBehaviour* npc = self.Get()) npc->_isMoving = true;
    while (true) {
        BaseNPCBehaviour* npc = self.Get();
        engine::Transform* goal = target.Get();
        if (!npc || !goal) co_return;
        engine::Transform& t = npc->GetTransform();
        const engine::Vector3 position = t.Position();
        const engine::Vector3 flat = Horizontal(goal->Position() - position);
        // The check comes before the step, so flat is at least 0.1 long when it is normalised
        // below. With a speed factor of 1, a target 1 unit away is reached after about 19 steps of
        // 0.05.
        if (flat.Magnitude() < ArrivalDistance) break;
        t.SetRotation(engine::Quaternion::LookRotation(flat.Normalized()));
        const engine::Vector3 spot{goal->Position().x, position.y, goal->Position().z};
        t.SetPosition(engine::Vector3::MoveTowards(position, spot, npc->_movementSpeed * StepPerFrame));
        co_await engine::NextFrame();
    }
    BaseNPCBehaviour* npc = self.Get();
    engine::Transform* goal = target.Get();
    if (!npc || !goal) co_return;
    // The last stretch is a snap, which also takes over the target's height, ignored until here.
    npc->GetTransform().SetPosition(goal->Position());
    npc->GetTransform().SetRotation(goal->Rotation());
    npc->_isMoving = false;
    if (moveEndEvent) moveEndEvent();
    // The end action may destroy the character, so the reference is resolved again before the
    // animation is played.
    if (BaseNPCBehaviour* still = self.Get()) still->PlayAnimation(animationOnComplete, 0);
}

void BaseNPCBehaviour::ShowBalloon(bool show) {
    if (SpeechBalloonWithImage* balloon = _speechBalloon.Get()) balloon->Object().SetActive(show);
}

void BaseNPCBehaviour::SetSpeech(const std::string& quote) {
    if (SpeechBalloonWithImage* balloon = _speechBalloon.Get()) balloon->SetText(quote);
    ShowBalloon(true);
}

void BaseNPCBehaviour::SetSpeechWithImage(const std::string& quote, const std::string& lowerTextQuote) {
    if (SpeechBalloonWithImage* balloon = _speechBalloon.Get()) balloon->SetBothTexts(quote, lowerTextQuote);
    ShowBalloon(true);
}

void BaseNPCBehaviour::DisableSpeech() {
    ShowBalloon(false);
}

void BaseNPCBehaviour::ToggleInteractionUIInternal(bool value, RewardedAction rewardedVideoAction,
                                                   Interaction* interaction) {
    // Since all characters share the event, the interaction pointer tells listeners which zone is
    // asking.
    ToggleInteractionUI().Raise(value, std::move(rewardedVideoAction), interaction);
}

}  // namespace game
