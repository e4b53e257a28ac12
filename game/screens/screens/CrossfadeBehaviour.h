#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
}

namespace game {

// The full-screen cover that hides the world while it is built or rebuilt: it fades in over the picture,
// lets the caller change the world underneath, and fades out again. Fades run on unscaled time, so a
// paused game still fades. Hidden (alpha 0) between transitions; shown from the start of a fade-in to the
// end of the next fade-out.
class CrossfadeBehaviour : public engine::Behaviour {
  public:
    // The live crossfade, for callers that hold no reference of their own.
    static CrossfadeBehaviour* Instance();

    // Scene data: the fade-in duration and the full fade-out duration, in seconds.
    float CrossfadeIn = 0.0f;
    float CrossfadeOut = 0.0f;

    // Fades in; the callback (may be empty) runs once the screen is covered. A fade still running is
    // completed at once first: its end colour applies and its own callback runs now.
    void BeginTransition(std::function<void()> transitionActiveCallback);
    // Fades out in CrossfadeOut times the cover's alpha, so a half-covered screen clears in half the time;
    // then hides the cover and runs the callback (may be empty). A fade still running completes first.
    void EndTransition(std::function<void()> transitionCompleteCallback);

    void Awake() override;

  private:
    // The image on the crossfade's own object, taken on first use with its colour as the covering colour.
    engine::Image* GetImage();
    void CompleteRunningFade(engine::Image& image);

    engine::Ref<engine::Image> _image;
    bool _imageTaken = false;
    engine::Color _openColor;
    engine::Color _closeColor;
    // Set by every fade-in, so that an object that first wakes inside one stays shown.
    bool _triggered = false;
};

}  // namespace game
