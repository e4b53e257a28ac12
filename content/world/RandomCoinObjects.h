#pragma once

namespace game {
class RandomCoinController;
}  // namespace game

namespace content {

// The bonus coin's template, registered as "RandomCoin": tagged "Coin", a body that falls and lands on the
// plots, a solid ball to land with and the pickup trigger that blinks, the close-up camera (off), the
// model as first child (hidden when the coin is collected) and its spin and pulse.
void RegisterRandomCoinTemplate();

// The scene's coin spawner over that template, on its own object. A test of a game that tosses coins but
// does not look at them switches the spawner off (`SetEnabled(false)`): a spawner switched off makes none.
game::RandomCoinController& BuildRandomCoinController();

}  // namespace content
