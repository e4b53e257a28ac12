/*
 * Fades a full-screen image between its own colour and the same colour at alpha 0, and runs the
 * caller's callback when each fade ends. A caller begins a transition, changes the world in that
 * callback and then ends the transition. Either call first completes a fade still running, so
 * callbacks fire in order. If there is no image, the callback runs at once and the caller's flow
 * does not stall.
 */
#include "game/screens/screens/CrossfadeBehaviour.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {

engine::Ref<CrossfadeBehaviour>& LiveInstance() {
    static engine::ProcessLocal<engine::Ref<CrossfadeBehaviour>> instance;
    return *instance;
}

// Runs the caller's callback, which may be empty.
void Notify(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

CrossfadeBehaviour* CrossfadeBehaviour::Instance() {
    return LiveInstance().Get();
}

void CrossfadeBehaviour::Awake() {
    if (!_triggered) Object().SetActive(false);
    // The first live crossfade keeps its place; a later duplicate destroys its own object and is
    // not registered.
    if (CrossfadeBehaviour* live = Instance(); live != nullptr && live != this) {
        engine::SceneObject::Destroy(Object());
        return;
    }
    LiveInstance() = engine::Ref<CrossfadeBehaviour>(this);
}

engine::Image* CrossfadeBehaviour::GetImage() {
    // The flag limits the lookup to one try, even when no image is found. The covering colour must
    // be read before a fade changes it.
    if (!_imageTaken) {
        _imageTaken = true;
        _image = Object().GetComponent<engine::Image>();
        if (engine::Image* image = _image.Get()) {
            _openColor = image->GetColor();
            _closeColor = _openColor;
            _closeColor.a = 0.0f;
        }
    }
    return _image.Get();
}

void CrossfadeBehaviour::CompleteRunningFade(engine::Image& image) {
    engine::Tweens::Kill(image, /*complete=*/true);
}

void CrossfadeBehaviour::BeginTransition(std::function<void()> transitionActiveCallback) {
    engine::Log::Info("Begin TRANSITION");
    engine::Image* image = GetImage();
    if (!image) {
        // Without its image the cover cannot show; the caller's work goes on uncovered.
        engine::Log::Error("The crossfade has no image on its object; the transition runs uncovered.");
        Notify(transitionActiveCallback);
        return;
    }
    // Completing a running fade-out hides the object and runs its callback, so this has to come
    // before the colour is reset and the object shown.
    CompleteRunningFade(*image);
    image->SetColor(_closeColor);
    _triggered = true;
    Object().SetActive(true);
    engine::Tweens::Color(*image, _openColor, CrossfadeIn)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete([callback = std::move(transitionActiveCallback)] { Notify(callback); });
}

void CrossfadeBehaviour::EndTransition(std::function<void()> transitionCompleteCallback) {
    engine::Log::Info("End TRANSITION");
    engine::Image* image = GetImage();
    if (!image) {
        engine::Log::Error("The crossfade has no image on its object; the transition runs uncovered.");
        Notify(transitionCompleteCallback);
        return;
    }
    CompleteRunningFade(*image);
    // Read after the running fade has completed, so an interrupted fade-in counts with its end
    // alpha.
    const float duration = CrossfadeOut * image->GetColor().a;
    engine::Ref<CrossfadeBehaviour> self(this);
    engine::Tweens::Color(*image, _closeColor, duration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete([self, callback = std::move(transitionCompleteCallback)] {
            // Hidden before the callback runs, so that a new transition begun inside the callback
            // stays visible.
            if (CrossfadeBehaviour* crossfade = self.Get()) crossfade->Object().SetActive(false);
            Notify(callback);
        });
}

}  // namespace game
