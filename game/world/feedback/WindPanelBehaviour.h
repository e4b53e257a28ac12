#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace game {

// A wind panel that turns about its local x axis, 65 degrees per second of game time.
class WindPanelBehaviour : public engine::Behaviour {
  public:
    static constexpr float DegreesPerSecond = 65.0f;

    void Start() override;
    void Update() override;

  private:
    engine::Vector3 _localRotation;
};

}  // namespace game
