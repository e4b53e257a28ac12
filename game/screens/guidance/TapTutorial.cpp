/*
 * Pulses the hand until the input controller reports a press. Animate starts the base run, resets
 * the scale and subscribes; PointerDown asks the base to finish and then unsubscribes.
 */
#include "game/screens/guidance/TapTutorial.h"

#include "engine/tween/Tweens.h"
#include "game/core/input/InputController.h"

namespace game {

void TapTutorial::Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) {
    TutorialBase::Animate(std::move(onComplete), text, 1.0f);
    // Without the reset, a replay could begin at 0.6 of the scale and shrink to 0.36.
    ResetHandScale();
    if (!subscribed_) {
        subscribed_ = true;
        InputController::PressOccured().Subscribe(this, &TapTutorial::PointerDown);
    }
    StartPulse(speedMultiplier);
}

void TapTutorial::StartPulse(float speedMultiplier) {
    engine::RectTransform* hand = HandImage.Get();
    if (!hand) return;
    engine::Tweens::Scale(*hand, hand->LocalScale() * 0.6f, 0.4f / SafeSpeed(speedMultiplier))
        .SetEase(engine::Ease::InExpo)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void TapTutorial::ResetHandScale() {
    if (engine::RectTransform* hand = HandImage.Get()) hand->SetLocalScale(_initialScale);
}

void TapTutorial::PointerDown(engine::Vector3 /*position*/) {
    // A paused view refuses the press and stays subscribed, so a press after Resume still counts.
    if (!OnFinish()) return;
    EndRun();
    ResetHandScale();
}

void TapTutorial::EndRun() {
    // The completion calls this again after a press; the flag makes that call harmless.
    if (!subscribed_) return;
    subscribed_ = false;
    InputController::PressOccured().Unsubscribe(this, &TapTutorial::PointerDown);
}

}  // namespace game
