#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class VirtualCamera;
}  // namespace engine

namespace game {

// The end zone's entry: switches to the end-zone camera while the avatar is inside. On leaving it switches
// its own collider off for 2 s, so a step back and forth at the edge does not flicker the cameras.
class EndGameZoneCamTriggerBehaviour : public engine::Behaviour {
  public:
    // Scene data: its own trigger collider. The game controller switches the cameras.
    engine::Ref<engine::Collider> Collider;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// An end-zone virtual camera that is live only while a body tagged "Player" stands in this trigger.
class PlayerEndGameCameraTrigger : public engine::Behaviour {
  public:
    // Scene data: the end zone's virtual camera.
    engine::Ref<engine::VirtualCamera> Camera;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
