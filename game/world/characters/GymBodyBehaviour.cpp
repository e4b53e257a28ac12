/*
 * Plays an exercise animation and lets the player's entry into a trigger sphere, added in Awake,
 * start a short speech. SetSpeech fills and shows the balloon, then sets two timers going: one
 * hides the balloon, the other releases the lock that makes OnTriggerEnter ignore further entries.
 */
#include "game/world/characters/GymBodyBehaviour.h"

#include "engine/core/SceneObject.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/world/characters/GymBodySpeechController.h"
#include "game/world/characters/SpeechBalloonBehaviour.h"

namespace game {

void GymBodyBehaviour::Awake() {
    _animator = Object().GetComponent<engine::Animator>();
    _speechBalloon = Object().GetComponentInChildren<SpeechBalloonBehaviour>(true);
    if (SpeechBalloonBehaviour* balloon = _speechBalloon.Get()) balloon->Object().SetActive(false);
    auto& zone = Object().AddComponent<engine::SphereCollider>();
    zone.Radius = TalkRadius;
    zone.IsTrigger = true;
    _collider = &zone;
}

void GymBodyBehaviour::OnEnable() {
    if (engine::Animator* animator = _animator.Get()) animator->Play(SportStateName(_sport));
}

void GymBodyBehaviour::OnTriggerEnter(engine::Collider& other) {
    // Only an entry starts a line: a player who stays inside when the lock ends must leave and
    // come back to hear another.
    if (!other.Object().CompareTag(_playerTag) || _lockk) return;
    SetSpeech();
}

void GymBodyBehaviour::SetLock(bool value) {
    _lockk = value;
    if (!value) return;
    engine::Ref<GymBodyBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(LockDuration, [self] {
        if (GymBodyBehaviour* body = self.Get()) body->_lockk = false;
    });
}

void GymBodyBehaviour::SetSpeech() {
    SpeechBalloonBehaviour* balloon = _speechBalloon.Get();
    const GymBodySpeechController* lines = GymBodySpeechController::Instance();
    if (balloon) balloon->SetText(lines ? lines->GetRandomSpeech() : std::string("NPC/npc-0"));
    // Both timers start now, so the 5 s lock covers the 3 s of speech and leaves 2 s of silence.
    // The lock is taken even without a balloon.
    SetLock(true);
    if (!balloon) return;
    balloon->Object().SetActive(true);
    engine::Ref<SpeechBalloonBehaviour> shown(balloon);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(SpeechDuration, [shown] {
        if (SpeechBalloonBehaviour* b = shown.Get()) b->Object().SetActive(false);
    });
}

}  // namespace game
