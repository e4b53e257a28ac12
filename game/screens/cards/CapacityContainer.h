#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The energy centre's card in the in-game panel, which upgrades the calorie and energy capacities. Its
// rows and buttons come with the card's own work; what the panel and the energy centre rely on is here.
class CapacityContainer : public engine::Behaviour {
  public:
    // The card's close button was pressed.
    static engine::Event<>& OnCapacityContainerClosed();
    // A capacity was upgraded through the card.
    engine::Event<>& UpgradeBarnParticle() { return upgradeBarnParticle_; }

  private:
    engine::Event<> upgradeBarnParticle_;
};

}  // namespace game
