#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Sits on an animal's model and turns the eating clip's event into a plain event.
class AnimationTriggerBehaviour : public engine::Behaviour {
  public:
    engine::Event<>& EatingAnimTriggered() { return eatingAnimTriggered_; }
    void OnEatingAnimTrigger() { eatingAnimTriggered_.Raise(); }

    void Awake() override;

  private:
    engine::Event<> eatingAnimTriggered_;
};

}  // namespace game
