#pragma once

#include "game/world/characters/Interaction.h"

namespace game {

// A zone that notices the player: entering or leaving sets Entered and interacts, once the game is
// initialised.
class TriggerInteraction : public Interaction {
  public:
    virtual bool Entered() const = 0;
    virtual void SetEntered(bool entered) = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void Notice(engine::Collider& other, bool entered);
};

}  // namespace game
