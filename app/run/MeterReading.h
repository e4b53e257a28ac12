#pragma once

namespace app {

// What the player's meters and coins show at one moment, for the run's watchers: a rise of any of them is
// pay, a fall is spending (a plot's price, a burn's calories).
struct MeterReading {
    float Calories = 0.0f;
    float Energy = 0.0f;
    double Coins = 0.0;

    static MeterReading Now();
    // Whether a meter or the coins rose since the earlier reading.
    bool RoseSince(const MeterReading& earlier) const;
    // Whether either meter moved, up or down, since the earlier reading.
    bool MetersMovedSince(const MeterReading& earlier) const;
};

}  // namespace app
