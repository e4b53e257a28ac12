#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/numbers/ScientificFloat.h"

namespace game {

class Player;
class RandomCoinBehaviour;

// The spawner of the random bonus coin. Every activity tosses for a coin through TryForCoinWithChance;
// each controller in the scene that is switched on makes the coin above the avatar, unless one is already in
// the world or being collected, and opens the coin's popup when it is collected.
class RandomCoinController : public engine::Behaviour {
  public:
    static constexpr float SpawnHeight = 3.5f;
    static constexpr float SpawnYaw = 45.0f;
    // The developer key 3 offers this many coins.
    static constexpr float DeveloperPopupCoins = 2134234231.0f;

    // Scene data: the coin's template, whose root carries a RandomCoinBehaviour.
    engine::Template _coinTemplate;

    // A coin is in the world or being collected; further tosses are ignored meanwhile.
    bool CoinExist = false;

    // For the player, an integer drawn from 0 to 99 at most `chance` tosses a coin: a chance of 0 still
    // tosses on a draw of 0, 99 or more always tosses.
    static void TryForCoinWithChance(float chance, bool isPlayer);
    // Raised by each successful toss.
    static engine::Event<>& CoinTossed();

    Player* ScenePlayer() const { return _player.Get(); }
    // Makes the coin unless one exists; the new coin, or null.
    RandomCoinBehaviour* Toss();
    // Queues the random-coin popup offering `coins`; its close runs `closeCallback`, then this
    // controller's own end of the collection.
    void EnableMultiplyUI(Tamvira::FloatingPoint::ScientificFloatPtr coins, RandomCoinBehaviour* randomCoin,
                          std::function<void(bool)> closeCallback);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // A spawner switched off makes no coin.
    void OnCoinTossed() {
        if (IsActiveAndEnabled()) Toss();
    }
    void OnPopupClosed(bool success);

    engine::Ref<Player> _player;
    bool subscribed_ = false;
};

}  // namespace game
