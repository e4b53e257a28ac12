/*
 * Points a pulsing hand at one button and finishes the run when that button is clicked. SetParam
 * must come before Animate, which listens to the button, hides the hand and starts the pulse; a
 * delayed PlaceHand then moves the hand and shows it.
 */
#include "game/screens/guidance/TapToTutorial.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

void TapToTutorial::SetParam(std::shared_ptr<TutorialParam> tutorialParam) {
    _tutorialParam = std::dynamic_pointer_cast<TapToTutorialParam>(std::move(tutorialParam));
}

void TapToTutorial::Animate(std::function<void()> onComplete, const std::string& text,
                            float speedMultiplier) {
    // Comes first because it raises the run number that the delayed step captures below.
    TutorialBase::Animate(std::move(onComplete), text, 1.0f);
    // Takes the listener off an earlier run's button before listenedButton_ is overwritten.
    EndRun();
    engine::Button* button = _tutorialParam ? _tutorialParam->TargetButton.Get() : nullptr;
    if (button) {
        listenedButton_ = button;
        button->OnClick().AddListener(this, &TapToTutorial::OnTutorialButtonClicked);
    } else {
        engine::Log::Warning("The tap-here tutorial has no button to point at");
    }
    engine::RectTransform* hand = HandImage.Get();
    if (hand) {
        // The pulse shrinks to 0.6 of the current scale; a hand left at 0.6 would otherwise shrink
        // to 0.36.
        hand->SetLocalScale(_initialScale);
        hand->Object().SetActive(false);
    }
    const std::uint64_t run = Run();
    engine::Ref<TapToTutorial> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(0.05f, [self, run] {
        if (TapToTutorial* view = self.Get()) view->PlaceHand(run);
    });
    if (hand)
        engine::Tweens::Scale(*hand, hand->LocalScale() * 0.6f, 0.4f / SafeSpeed(speedMultiplier))
            .SetEase(engine::Ease::InExpo)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void TapToTutorial::PlaceHand(std::uint64_t run) {
    // A click or a new Animate within the 0.05 seconds makes this step stale, and the hand stays
    // hidden.
    if (!IsCurrentRun(run)) return;
    engine::RectTransform* hand = HandImage.Get();
    engine::Button* button = listenedButton_.Get();
    if (!hand || !button) return;
    // The offset is taken from the anchored position this line produces: a hand 90 high moves down
    // by 30.
    hand->SetPosition(button->GetTransform().Position());
    const engine::Vector2 anchored = hand->AnchoredPosition();
    hand->SetAnchoredPosition(engine::Vector2{anchored.x, anchored.y - hand->GetRect().height / 3.0f});
    hand->Object().SetActive(true);
}

void TapToTutorial::OnTutorialButtonClicked() {
    EndRun();
    // The local copy keeps the param alive if OnSuccess sets another one on this view.
    std::shared_ptr<TapToTutorialParam> param = _tutorialParam;
    if (param && param->OnSuccess) param->OnSuccess();
    OnFinish();
    if (engine::RectTransform* hand = HandImage.Get()) hand->SetLocalScale(_initialScale);
}

void TapToTutorial::EndRun() {
    engine::Button* button = listenedButton_.Get();
    // With the reference cleared, the second call that comes from the run's completion does
    // nothing.
    listenedButton_ = nullptr;
    if (button) button->OnClick().RemoveListener(this, &TapToTutorial::OnTutorialButtonClicked);
}

}  // namespace game
