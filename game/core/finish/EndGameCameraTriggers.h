#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/finish/IFinishWorld.h"

namespace engine {
class Collider;
}

namespace game {

// The end zone's entry: switches to the end-zone camera while the avatar is inside. On leaving it rests
// for 2 s, so a step back and forth at the edge does not flicker the cameras. The rest ignores the
// zone's trigger callbacks in place of switching its collider off, which colliders cannot do yet.
class EndGameZoneCamTriggerBehaviour : public engine::Behaviour {
public:
    // Scene data: whoever switches the cameras.
    engine::Ref<IFinishWorld> World;

    bool IsResting() const { return _resting; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool _resting = false;
};

// An end-zone virtual camera that is live only while a body tagged "Player" stands in this trigger.
class PlayerEndGameCameraTrigger : public engine::Behaviour {
public:
    // Scene data: the virtual camera component.
    engine::Ref<engine::Behaviour> Camera;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
