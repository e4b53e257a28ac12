#pragma once

#include <cstdint>

#include "game/screens/hud/ResourceWithCapacityContainerElement.h"

namespace game {

// The HUD's calorie bar: the calorie meter against its capacity, counting up from 0 after a journey reset.
class CalorieResourceContainerElement : public ResourceWithCapacityContainerElement<float> {
  public:
    std::int64_t Capacity() const override;
    float Current() const override;
    void OnCapacityUpgrade() override;
    void OnReset();

  protected:
    void SubscribeChangeEvent() override;
    void UnSubscribeChangeEvent() override;
    void OnResourceValueChanged(float oldValue) override;
};

}  // namespace game
