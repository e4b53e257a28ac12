#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

// Sits on a walking pad and puts up a blocking object while the avatar rides the scooter there, so the
// pad is not used on the scooter.
class WalkingPadScooterBlocker : public engine::Behaviour {
  public:
    void ToggleBlocker(bool active);

    // Scene data.
    engine::Ref<engine::SceneObject> ScooterBlocker;

    void OnTriggerEnter(engine::Collider& other) override { Check(other); }
    // Again on every physics step, so dismounting inside lowers the blocker.
    void OnTriggerStay(engine::Collider& other) override { Check(other); }

  private:
    void Check(engine::Collider& other);
};

}  // namespace game
