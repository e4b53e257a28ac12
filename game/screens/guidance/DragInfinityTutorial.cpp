/*
 * Moves the hand along a path in an endless tween until a drag is accepted as the finish. Animate
 * starts the base run, listens for movement and starts the tween; OnDrag stops it, puts the hand
 * back and unsubscribes through EndRun.
 */
#include "game/screens/guidance/DragInfinityTutorial.h"

#include "engine/tween/Tweens.h"
#include "game/core/input/InputController.h"

namespace game {

void DragInfinityTutorial::Animate(std::function<void()> onComplete, const std::string& text,
                                   float /*speedMultiplier*/) {
    TutorialBase::Animate(std::move(onComplete), text, 1.0f);
    // The flag keeps a repeated Animate from subscribing twice.
    if (!subscribed_) {
        subscribed_ = true;
        InputController::MoveOccured().Subscribe(this, &DragInfinityTutorial::OnDrag);
    }
    std::vector<engine::Vector3> points;
    if (const engine::Transform* path = PathParent.Get())
        for (int i = 0; i < path->ChildCount(); ++i) points.push_back(path->GetChild(i)->Position());
    engine::RectTransform* hand = HandImage.Get();
    if (!hand) return;
    _defaultHandPosition = hand->Position();
    engine::Tweens::Path(*hand, std::move(points), LapDuration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void DragInfinityTutorial::OnDrag(engine::Vector3 /*movement*/) {
    // When OnFinish returns false, the hand and the subscription carry on.
    if (!OnFinish()) return;
    if (engine::RectTransform* hand = HandImage.Get()) {
        // The tween loops forever, so it must be killed before the hand is put back.
        engine::Tweens::Kill(*hand);
        hand->SetPosition(_defaultHandPosition);
    }
    EndRun();
}

void DragInfinityTutorial::EndRun() {
    if (!subscribed_) return;
    subscribed_ = false;
    InputController::MoveOccured().Unsubscribe(this, &DragInfinityTutorial::OnDrag);
}

}  // namespace game
