/*
 * Swings the hand through a chain of short tweens, each starting the next towards the opposite
 * side, while listening for the drag that ends the run.
 */
#include "game/screens/guidance/DragTutorial.h"

#include "engine/tween/Tweens.h"
#include "game/core/input/InputController.h"

namespace game {

void DragTutorial::Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) {
    TutorialBase::Animate(std::move(onComplete), text, 1.0f);
    if (!subscribed_) {
        subscribed_ = true;
        InputController::MoveOccured().Subscribe(this, &DragTutorial::OnDrag);
    }
    Swing(Run(), SwingDistance, SafeSpeed(speedMultiplier));
}

// At speed 1 and x 120, the hand takes 0.5 s out and 0.5 s back, then heads for -120; at speed 2
// each leg takes 0.25 s.
void DragTutorial::Swing(std::uint64_t run, float x, float speed) {
    engine::RectTransform* hand = HandImage.Get();
    if (!hand) return;
    engine::Ref<DragTutorial> self(this);
    // The end of the run completes the swing; the chain must not go on behind a hidden view.
    engine::Tweens::AnchorPosX(*hand, x, 0.5f / speed)
        .SetEase(engine::Ease::Linear)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([self, run, x, speed] {
            // The view may be gone or on a newer run by now, and an old chain must not swing
            // beside the new one.
            DragTutorial* view = self.Get();
            if (view && view->IsCurrentRun(run)) view->Swing(run, -x, speed);
        });
}

void DragTutorial::OnDrag(engine::Vector3 /*movement*/) {
    if (OnFinish()) EndRun();
}

void DragTutorial::EndRun() {
    if (!subscribed_) return;
    subscribed_ = false;
    InputController::MoveOccured().Unsubscribe(this, &DragTutorial::OnDrag);
}

}  // namespace game
