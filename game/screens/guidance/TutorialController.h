#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/screens/guidance/TutorialBase.h"
#include "game/screens/guidance/TutorialParam.h"

namespace game {

// The gesture tutorials' kinds.
enum class TutorialType { Tap = 0, Drag = 1, DragInifinity = 2, TapTo = 3, DragInfinityWithoutText = 4 };

std::string_view ToString(TutorialType type);

// Plays the animated hand that shows the player what to do, at most one gesture at a time; a request
// while one plays is dropped, not queued.
class TutorialController : public ZantraUtils::SingletonBehaviour<TutorialController> {
  public:
    // The scene's views by kind.
    class TutorialDictionary
        : public ZantraUtils::SerializableDictionary::SerializableDictionary<TutorialType,
                                                                             engine::Ref<TutorialBase>> {};

    TutorialDictionary _tutorialDictionary;

    // onComplete runs after the gesture (one frame later at most), once the controller is free again.
    void Play(TutorialType type, std::function<void()> onComplete, const std::string& text,
              float speedMultiplier, std::shared_ptr<TutorialParam> tutorialParam);
    // Asks the tutorial playing now to finish, paused or not; its completion runs on the next frame.
    void StopActiveTutorial();
    void PauseActiveTutorial();
    void ResumeActiveTutorial();
    TutorialBase* ActiveTutorial() const { return _activeTutorial.Get(); }

  protected:
    void OnAwake() override {}

  private:
    // A stopped tutorial whose completion is still due gives way to the new request at once.
    bool IsBusy();

    engine::Ref<TutorialBase> _activeTutorial;
    engine::Ref<TutorialBase> _pausedTutorial;
};

}  // namespace game
