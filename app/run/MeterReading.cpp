/*
 * Copies the player's two meters and coins out of PlayerData and compares two such copies; a meter
 * has to differ by more than kMeterNoise, while coins count at any rise.
 */
#include "app/run/MeterReading.h"

#include <cmath>

#include "game/core/player/PlayerData.h"

namespace app {

namespace {

// Below this the meters' float arithmetic, not the game, moved them.
constexpr float kMeterNoise = 0.01f;

}  // namespace

MeterReading MeterReading::Now() {
    const game::PlayerData& data = game::PlayerData::Instance();
    return {data.Calorie(), data.Energy(), static_cast<double>(*data.CoinAmount())};
}

// Energy going from 50 to 50.005 is no rise; one more coin is.
bool MeterReading::RoseSince(const MeterReading& earlier) const {
    return Calories > earlier.Calories + kMeterNoise || Energy > earlier.Energy + kMeterNoise ||
           Coins > earlier.Coins;
}

bool MeterReading::MetersMovedSince(const MeterReading& earlier) const {
    return std::fabs(Calories - earlier.Calories) > kMeterNoise ||
           std::fabs(Energy - earlier.Energy) > kMeterNoise;
}

}  // namespace app
