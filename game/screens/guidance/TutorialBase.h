#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/guidance/TutorialParam.h"

namespace game {

// One animated-hand view of the interface canvas. A run lasts from Animate until the gesture (or a stop)
// sets IsClicked; on the next frame the view hides, its hand's tweens jump to their ends and the run's
// completion is called.
class TutorialBase : public engine::Behaviour {
  public:
    engine::Ref<engine::RectTransform> HandImage;
    engine::Ref<engine::Text> Text;
    float SpeedMultiplier = 1.0f;
    bool IsPaused = false;
    bool IsClicked = false;

    virtual void SetParam(std::shared_ptr<TutorialParam> tutorialParam);
    // An empty text keeps the text the view already shows.
    virtual void Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier);
    // The gesture was made: finishes the run unless it is paused. Answers whether it finished.
    virtual bool OnFinish();
    virtual void Pause();
    virtual void Resume();

    // Finishes the run even while it is paused, so a hint that was hidden and never shown again cannot
    // keep the controller busy for good.
    void Stop();
    // A finished run whose completion has not been called yet has it called now. Answers whether the
    // view is free for a new run.
    bool CompleteFinishedRun();

    void OnDestroy() override;

  protected:
    // The run that the delayed steps of a view belong to; a later run makes them stale.
    std::uint64_t Run() const { return run_; }
    bool IsCurrentRun(std::uint64_t run) const { return run == run_ && !IsClicked; }
    // Called when a run ends, before its completion: the view drops what it listens to.
    virtual void EndRun() {}
    // A speed of 0 or below (or not a number) would make endless tween durations; it counts as 1.
    static float SafeSpeed(float speedMultiplier);

  private:
    void CompleteRun(std::uint64_t run);

    std::uint64_t run_ = 0;
    bool runOpen_ = false;
    std::function<void()> pendingCompletion_;
};

}  // namespace game
