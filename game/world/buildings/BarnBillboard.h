#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"

namespace game {

// Turns a barn's sign towards the main camera about its upright axis, keeping it upright.
class BarnBillboard : public engine::Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Camera> _cam;
};

}  // namespace game
