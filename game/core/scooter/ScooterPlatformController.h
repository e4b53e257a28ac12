#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace game {

// The glow on the scooter's stand: shown while the scooter stands there, hidden while the player has it.
class ScooterPlatformController : public engine::Behaviour {
  public:
    void EnablePlatformVFX();
    void DisablePlatformVFX();

    // Scene data.
    engine::Ref<engine::SceneObject> PlatformVFX;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // A grow and a shrink never run together: the newer one replaces the older, so a late shrink cannot
    // hide the glow that was just shown again.
    void StopScaleTween(engine::SceneObject& vfx);

    engine::Vector3 _initialPlatformVFXScale{1.0f, 1.0f, 1.0f};
    bool subscribed_ = false;
};

}  // namespace game
