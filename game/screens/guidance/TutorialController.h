#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// The gesture tutorials' kinds.
enum class TutorialType { Tap = 0, Drag = 1, DragInifinity = 2, TapTo = 3, DragInfinityWithoutText = 4 };

// Extra arguments of a tutorial kind; empty for most.
class TutorialParam {
  public:
    virtual ~TutorialParam() = default;
};

// Plays the animated hand that shows the player what to do, at most one gesture at a time.
class TutorialController : public ZantraUtils::SingletonBehaviour<TutorialController> {
  public:
    void Play(TutorialType type, std::function<void()> onComplete, const std::string& text,
              float speedMultiplier, std::shared_ptr<TutorialParam> tutorialParam);
    // Asks the tutorial playing now to finish.
    void StopActiveTutorial();

  protected:
    void OnAwake() override {}
};

}  // namespace game
