#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace game {

class RandomCoinBehaviour;

// The bonus coin's looks: one pulse of its scale after it appears, and a spin that begins when it first
// lands on a plot and goes on for good.
class RandomCoinAnimationBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    engine::Ref<RandomCoinBehaviour> Coin;
    float InitialScaleDelay = 0.0f;
    float ScaleUpDuration = 0.2f;
    float ScaleDownDuration = 0.2f;
    engine::Vector3 AdditionalScale{0.2f, 0.2f, 0.2f};
    // Degrees per second.
    float SpinSpeed = 180.0f;
    bool RandomDirection = true;
    bool Clockwise = true;

    bool IsSpinning() const { return spinning_; }
    engine::Vector3 SpinAxis() const { return spinAxis_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnLanded() { spinning_ = true; }

    engine::Vector3 initialScale_{1.0f, 1.0f, 1.0f};
    engine::Vector3 spinAxis_ = engine::Vector3::Up();
    bool spinning_ = false;
    // The coin this listens to, kept so that the listener comes off the same one.
    engine::Ref<RandomCoinBehaviour> listened_;
};

}  // namespace game
