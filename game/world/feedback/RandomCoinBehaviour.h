#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"

namespace game {

// The random bonus coin lying in the world, tagged "Coin". The avatar touching it starts its collection,
// which ends when the random-coin popup closes; the popup comes with the coin's reward screen.
class RandomCoinBehaviour : public engine::Behaviour {
  public:
    using OnComplete = std::function<void(bool)>;

    // Begins the collection once; a second touch does nothing.
    void Collect(OnComplete onComplete) {
        if (_collected) return;
        _collected = true;
        _onComplete = std::move(onComplete);
    }
    bool IsCollected() const { return _collected; }

  private:
    bool _collected = false;
    OnComplete _onComplete;
};

}  // namespace game
