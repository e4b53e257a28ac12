/*
 * Carries one hint run from start to completion. Animate stores the completion under a new run
 * number and waits for IsClicked, which OnFinish or Stop sets; CompleteRun then hides the view and
 * calls the completion once.
 */
#include "game/screens/guidance/TutorialBase.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

void TutorialBase::SetParam(std::shared_ptr<TutorialParam> /*tutorialParam*/) {}

void TutorialBase::Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) {
    IsClicked = false;
    Object().SetActive(true);
    SpeedMultiplier = speedMultiplier;
    if (!text.empty())
        if (engine::Text* label = Text.Get()) label->SetText(text);
    // Starting again replaces an unfinished run: the older wait sees another number and ends, and
    // its completion is never called.
    const std::uint64_t run = ++run_;
    runOpen_ = true;
    pendingCompletion_ = std::move(onComplete);
    engine::Ref<TutorialBase> self(this);
    ZantraCoroutine::CoroutineController::DoAfterCondition(
        [self, run] {
            const TutorialBase* view = self.Get();
            // A destroyed view also ends the wait, which would otherwise go on forever.
            return !view || view->run_ != run || view->IsClicked;
        },
        [self, run] {
            if (TutorialBase* view = self.Get()) view->CompleteRun(run);
        });
}

bool TutorialBase::OnFinish() {
    IsClicked = !IsPaused;
    return IsClicked;
}

void TutorialBase::Pause() {
    if (IsClicked) return;
    Object().SetActive(false);
    IsPaused = true;
}

void TutorialBase::Resume() {
    if (!IsPaused || IsClicked) return;
    Object().SetActive(true);
    IsPaused = false;
}

void TutorialBase::Stop() {
    IsPaused = false;
    IsClicked = true;
}

bool TutorialBase::CompleteFinishedRun() {
    if (!IsClicked) return false;
    // The wait still fires later, but finds runOpen_ false and does nothing.
    CompleteRun(run_);
    return true;
}

void TutorialBase::OnDestroy() {
    // A destroyed view drops its completion without calling it.
    runOpen_ = false;
    pendingCompletion_ = nullptr;
    EndRun();
}

float TutorialBase::SafeSpeed(float speedMultiplier) {
    if (speedMultiplier > 0.0f && std::isfinite(speedMultiplier)) return speedMultiplier;
    engine::Log::Warning("Tutorial speed multiplier " + std::to_string(speedMultiplier) + " counts as 1");
    return 1.0f;
}

void TutorialBase::CompleteRun(std::uint64_t run) {
    if (run != run_ || !runOpen_) return;
    runOpen_ = false;
    // Moved out and closed before the call, because the completion may start a new run on this
    // view and store its own completion here.
    std::function<void()> completion = std::move(pendingCompletion_);
    pendingCompletion_ = nullptr;
    Object().SetActive(false);
    if (engine::RectTransform* hand = HandImage.Get()) engine::Tweens::Kill(*hand, true);
    EndRun();
    if (completion) completion();
}

}  // namespace game
