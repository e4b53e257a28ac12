#pragma once

#include "engine/core/Component.h"

namespace game {

// What the walking pad needs of the avatar's scooter component; the avatar's scooter behaviour
// implements it.
class IPlayerScooter : public engine::Behaviour {
  public:
    // Whether the avatar has a scooter set at all.
    virtual bool HasScooter() const = 0;
    virtual bool IsRiding() const = 0;
};

}  // namespace game
