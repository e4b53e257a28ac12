/*
 * Plays at most one hint at a time, choosing the view by type from a dictionary. Play hands the
 * view its param and a wrapped completion that frees the controller before calling the caller's
 * own. Stop and pause act on the active view, and resume acts on the one last paused.
 */
#include "game/screens/guidance/TutorialController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

std::string_view ToString(TutorialType type) {
    switch (type) {
        case TutorialType::Tap:
            return "Tap";
        case TutorialType::Drag:
            return "Drag";
        case TutorialType::DragInifinity:
            return "DragInifinity";
        case TutorialType::TapTo:
            return "TapTo";
        case TutorialType::DragInfinityWithoutText:
            return "DragInfinityWithoutText";
    }
    return "Unknown";
}

void TutorialController::Play(TutorialType type, std::function<void()> onComplete, const std::string& text,
                              float speedMultiplier, std::shared_ptr<TutorialParam> tutorialParam) {
    // A refused call, here or for a type without a view, drops onComplete without calling it.
    if (IsBusy()) {
        engine::Log::Warning("There is a tutorial which is currently running!");
        return;
    }
    engine::Ref<TutorialBase> entry;
    TutorialBase* view = _tutorialDictionary.TryGetValue(type, entry) ? entry.Get() : nullptr;
    if (!view) {
        engine::Log::Warning("There is not a tutorial with type: " + std::string(ToString(type)));
        return;
    }
    _activeTutorial = view;
    view->Object().SetActive(true);
    // The param must be in place before Animate, since a view may read it there.
    view->SetParam(std::move(tutorialParam));
    engine::Ref<TutorialController> self(this);
    engine::Ref<TutorialBase> played(view);
    view->Animate(
        [self, played, onComplete = std::move(onComplete)] {
            // Cleared before onComplete runs, so that callback can play the next hint at once. The
            // comparison keeps a late completion from clearing a different active view.
            if (TutorialController* controller = self.Get())
                if (controller->_activeTutorial == played) controller->_activeTutorial = nullptr;
            if (onComplete) onComplete();
        },
        text, speedMultiplier);
}

// Not a plain query: a view that was finished but is still waiting for its completion has it
// called here.
bool TutorialController::IsBusy() {
    TutorialBase* active = _activeTutorial.Get();
    if (!active) return false;
    active->CompleteFinishedRun();
    // Read again because that completion may itself have started another hint.
    return static_cast<bool>(_activeTutorial);
}

void TutorialController::StopActiveTutorial() {
    TutorialBase* active = _activeTutorial.Get();
    if (!active) {
        engine::Log::Warning("There is not an active tutorial!");
        return;
    }
    // Only marks the run as finished; the reference is cleared later by the completion, or by the
    // next IsBusy.
    active->Stop();
}

void TutorialController::PauseActiveTutorial() {
    TutorialBase* active = _activeTutorial.Get();
    if (!active) {
        engine::Log::Warning("There is not an active tutorial!");
        return;
    }
    // Kept apart from the active reference, and still set after a resume; the view itself ignores
    // a Resume when it is not paused.
    _pausedTutorial = active;
    active->Pause();
}

void TutorialController::ResumeActiveTutorial() {
    TutorialBase* paused = _pausedTutorial.Get();
    if (!paused) {
        engine::Log::Warning("There is not a paused tutorial!");
        return;
    }
    paused->Resume();
}

}  // namespace game
