#pragma once

#include "game/world/characters/TriggerInteraction.h"

namespace game {

class PersonalTrainerBehaviour;

// The trainer's outer zone: the trainer greets the player who enters and goes back when the player leaves.
class PersonalTrainerPatrol : public TriggerInteraction {
  public:
    bool Entered() const override { return _entered; }
    void SetEntered(bool entered) override { _entered = entered; }

    PersonalTrainerBehaviour* Trainer() const;
    void Interact() override;

  private:
    bool _entered = false;
};

}  // namespace game
