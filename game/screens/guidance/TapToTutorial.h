#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "game/screens/guidance/TapToTutorialParam.h"
#include "game/screens/guidance/TutorialBase.h"

namespace game {

// Tap this button: the hand stands just below the button and pulses until the button is clicked. The
// button's own listeners run as well; the view only watches the click.
class TapToTutorial : public TutorialBase {
  public:
    engine::Vector3 _initialScale = engine::Vector3::One();
    std::shared_ptr<TapToTutorialParam> _tutorialParam;

    void SetParam(std::shared_ptr<TutorialParam> tutorialParam) override;
    void Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) override;

  protected:
    // The listener leaves the button with the run, so a later click on it never completes a hint that is
    // no longer shown, nor the hint of another button.
    void EndRun() override;

  private:
    void OnTutorialButtonClicked();
    void PlaceHand(std::uint64_t run);

    engine::Ref<engine::Button> listenedButton_;
};

}  // namespace game
