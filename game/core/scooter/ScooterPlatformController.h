#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace game {

// The glow on the scooter's stand: shown while the scooter stands there, hidden while the player has it.
class ScooterPlatformController : public engine::Behaviour {
  public:
    // The static events it follows: the scooter put back on its stand, and the HUD's ride, ride-off and
    // taken buttons. They belong to the scooter and the HUD; whoever builds those binds them here once.
    // An unbound source is simply not followed.
    struct EventSources {
        engine::Event<>* ScooterReset = nullptr;
        engine::Event<>* RideButtonClicked = nullptr;
        engine::Event<>* RideOffButtonClicked = nullptr;
        engine::Event<>* ScooterTaken = nullptr;
    };
    static void BindEventSources(const EventSources& sources);

    void EnablePlatformVFX();
    void DisablePlatformVFX();

    // Scene data.
    engine::Ref<engine::SceneObject> PlatformVFX;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    static EventSources& Sources();
    // A grow and a shrink never run together: the newer one replaces the older, so a late shrink cannot
    // hide the glow that was just shown again.
    void StopScaleTween(engine::SceneObject& vfx);

    engine::Vector3 _initialPlatformVFXScale{1.0f, 1.0f, 1.0f};
    EventSources _subscribed;
};

}  // namespace game
