#pragma once

#include "engine/math/Vector3.h"
#include "game/screens/guidance/TutorialBase.h"

namespace game {

// Tap anywhere: the hand pulses until the player presses outside the interface.
class TapTutorial : public TutorialBase {
  public:
    engine::Vector3 _initialScale = engine::Vector3::One();

    void Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) override;

  protected:
    void EndRun() override;
    // From the hand's current scale to 0.6 of it and back, without end.
    void StartPulse(float speedMultiplier);
    void ResetHandScale();

  private:
    void PointerDown(engine::Vector3 position);

    bool subscribed_ = false;
};

}  // namespace game
