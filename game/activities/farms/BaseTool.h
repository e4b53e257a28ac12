#pragma once

#include "engine/core/Component.h"

namespace game {

// A tool held in a character's hand; the player's farmers give it its rewarded look right after taking it.
class BaseTool : public engine::Behaviour {
  public:
    virtual void SetRewarded(bool isRewarded) = 0;
};

}  // namespace game
