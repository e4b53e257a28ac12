#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/screens/guidance/TutorialBase.h"

namespace game {

// Follow the loop: the hand walks the points under PathParent, 2 s a lap, until the player drags.
class DragInfinityTutorial : public TutorialBase {
  public:
    static constexpr float LapDuration = 2.0f;

    engine::Ref<engine::Transform> PathParent;
    engine::Vector3 _defaultHandPosition;

    void Animate(std::function<void()> onComplete, const std::string& text, float speedMultiplier) override;

  protected:
    void EndRun() override;

  private:
    void OnDrag(engine::Vector3 movement);

    bool subscribed_ = false;
};

}  // namespace game
