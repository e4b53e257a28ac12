#pragma once

#include <cstdint>
#include <functional>

#include "foundation/numbers/ScientificFloat.h"

namespace game {

// The growth curves of the upgrades: calorie and energy capacities per storage level (with an optional
// bonus per opened plot), the coin prices of the next capacity, barn and worker level, and the worker
// capacity per level. It keeps no state: every answer is computed from the remote settings at the call,
// so a server value that arrives later applies to the next query. Each level's value grows from the
// previous level's; the curves are walked upward from their first level rather than recursed, so no
// level, however large, can exhaust the stack.
//
// Storage and worker levels are capped at 90 for capacities, barn prices and worker prices; a price
// query that reaches a cap sends an analytics event unless its flags keep it silent. The capacity prices
// have no cap.
class EconomyController {
  public:
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;
    // How many plots are open now; the plot manager answers it.
    using OpenedGridCountProvider = std::function<int()>;

    explicit EconomyController(OpenedGridCountProvider openedGridCount);

    // The calorie capacity at a storage level. The bonus for opened plots is added at level 1 even when
    // asked to ignore it.
    int GetCalorieCapacity(int level, bool ignoreBonusCapacity);
    std::int64_t GetEnergyCapacity(int level);
    int GetBonusCalorieCapacityForOpenLands();
    int GetBonusEnergyCapacityForOpenLands();

    // Coins to raise the storage level from `level`. Level 1 costs the initial price only when it is
    // included; levels below 1 are priced as level 1.
    ScientificFloatPtr GetCalorieCapacityUpgradePrice(int level, bool includeInitialPrice);
    ScientificFloatPtr GetEnergyCapacityUpgradePrice(int level, bool includeInitialPrice);
    // The barn upgrade at barn level `level`; the cap event is sent only when both flags are false.
    ScientificFloatPtr GetStorageUpgradePrice(int level, bool includeInitialPrice, bool isInitialize);
    // Coins to raise a worker from `level` (0: not hired yet; lower levels are priced as 0). The cap
    // event is sent only when both flags are false.
    ScientificFloatPtr GetWorkerUpgradePrice(int level, bool includeInitialPrice, bool initialize);
    float GetWorkerCapacity(int level);

    // The level, or the cap of 90 when it is reached; a reached cap is reported unless `flag` is true.
    int CheckMaxUpgradeLevel(int level, bool flag);
    int CheckMaxWorkerUpgradeLevel(int level, bool flag);
    void ReportStorageLevelReachedMax();
    void ReportWorkerLevelReachedMax();

  private:
    // price(1) = initial; price(L) = price(L - 1) x (1 + L^exponent), in big-number arithmetic.
    static ScientificFloatPtr GrowingPrice(int level, bool includeInitialPrice, float initialPrice,
                                           float exponent);
    int OpenedGridCount() const;
    static int BonusFor(int perLand, int openedGridCount);

    OpenedGridCountProvider _openedGridCount;
};

}  // namespace game
