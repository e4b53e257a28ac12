#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

// Shows a barn's sign while the player stands near it.
class BarnUITrigger : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<engine::SceneObject> _canvas;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void Show(const engine::Collider& other, bool shown);
};

}  // namespace game
