#include "game/world/feedback/RandomCoinController.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"

namespace game {

engine::Event<>& RandomCoinController::CoinTossed() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

void RandomCoinController::TryForCoinWithChance(float chance, bool isPlayer) {
    if (!isPlayer) return;
    if (static_cast<float>(engine::Random::Range(0, 100)) <= chance) CoinTossed().Raise();
}

}  // namespace game
