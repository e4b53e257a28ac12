#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The spawner of the random bonus coin. Every activity tosses for a coin through TryForCoinWithChance;
// the controllers in the scene listen to the toss and make the coin.
class RandomCoinController : public engine::Behaviour {
  public:
    // For the player, an integer drawn from 0 to 99 at most `chance` tosses a coin: a chance of 0 still
    // tosses on a draw of 0, 99 or more always tosses.
    static void TryForCoinWithChance(float chance, bool isPlayer);
    // Raised by each successful toss.
    static engine::Event<>& CoinTossed();
};

}  // namespace game
