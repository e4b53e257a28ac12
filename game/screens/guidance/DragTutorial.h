#pragma once

#include "engine/math/Vector3.h"
#include "game/screens/guidance/TutorialBase.h"

namespace game {

// Drag left and right: the hand swings sideways until the player drags.
class DragTutorial : public TutorialBase {
  public:
    static constexpr float SwingDistance = 120.0f;

    void Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) override;

  protected:
    void EndRun() override;

  private:
    // Out to `x` and back in 0.5 / speed s each way, then the same to the other side.
    void Swing(std::uint64_t run, float x, float speed);
    void OnDrag(engine::Vector3 movement);

    bool subscribed_ = false;
};

}  // namespace game
