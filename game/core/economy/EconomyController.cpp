/*
 * Turns a level into a capacity or a coin price by reading GameConfig at each call. Capacity
 * queries cap the level, apply the growth formula and add a bonus based on the plot count from the
 * supplied callback; energy capacity is itself built on calorie capacity. Prices are multiplied up
 * level by level in big-number arithmetic, since they soon outgrow ordinary integers. Nothing is
 * stored between calls, but a capped price query may send an analytics event.
 */
#include "game/core/economy/EconomyController.h"

#include <limits>
#include <utility>

#include "ads/analytics/ZanAnalyticsController.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/EconomyMath.h"

namespace game {

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;

EconomyController::EconomyController(OpenedGridCountProvider openedGridCount)
    : _openedGridCount(std::move(openedGridCount)) {}

int EconomyController::CheckMaxUpgradeLevel(int level, bool flag) {
    // Being exactly at the maximum already counts as reached, so it is reported although the level
    // comes back unchanged. Nothing remembers an earlier report, so each unsilenced query sends
    // another. Levels below 1 pass through untouched and are left to the caller.
    if (level < GameConfig::MaxUpgradeLevel) return level;
    if (!flag) ReportStorageLevelReachedMax();
    return GameConfig::MaxUpgradeLevel;
}

int EconomyController::CheckMaxWorkerUpgradeLevel(int level, bool flag) {
    if (level < GameConfig::MaxWorkerUpgradeLevel) return level;
    if (!flag) ReportWorkerLevelReachedMax();
    return GameConfig::MaxWorkerUpgradeLevel;
}

void EconomyController::ReportStorageLevelReachedMax() {
    ZantraAds::ZanAnalyticsController::Report("storageLevelReachedMax");
}
void EconomyController::ReportWorkerLevelReachedMax() {
    ZantraAds::ZanAnalyticsController::Report("workerLevelReachedMax");
}

int EconomyController::OpenedGridCount() const {
    // An empty provider counts as no open plots, which BonusFor turns into no bonus for a positive
    // per-plot setting.
    return _openedGridCount ? _openedGridCount() : 0;
}

// The first three opened plots earn nothing.
int EconomyController::BonusFor(int perLand, int openedGridCount) {
    // Widened to 64 bits so the product cannot wrap before it is clamped. At 50 per plot, five
    // open plots give 100, while two give -50, which becomes 0.
    const std::int64_t bonus =
        static_cast<std::int64_t>(perLand) * (static_cast<std::int64_t>(openedGridCount) - 3);
    return bonus < 0 ? 0 : economy::ClampToInt(bonus);
}

int EconomyController::GetBonusCalorieCapacityForOpenLands() {
    GameConfig& config = GameConfig::Instance();
    if (!config.BonusCapacityPerOpenLandEnabled) return 0;
    return BonusFor(config.BonusCalorieCapatiyPerOpenLand, OpenedGridCount());
}

int EconomyController::GetBonusEnergyCapacityForOpenLands() {
    GameConfig& config = GameConfig::Instance();
    if (!config.BonusCapacityPerOpenLandEnabled) return 0;
    return BonusFor(config.BonusEnergyCapacityPerOpenLand, OpenedGridCount());
}

int EconomyController::GetCalorieCapacity(int level, bool ignoreBonusCapacity) {
    const int L = CheckMaxUpgradeLevel(level, true);
    GameConfig& config = GameConfig::Instance();
    const float initial = config.InitialCalorieCapacity;
    std::int64_t capacity = 0;
    if (L == 1) {
        capacity =
            static_cast<std::int64_t>(economy::TruncToInt(initial)) + GetBonusCalorieCapacityForOpenLands();
    } else {
        // Half the initial value is earned per level, so level 2 gives exactly initial times
        // multiplier. With initial 100 and multiplier 3, level 4 gives 50 x 4 x 3 = 600 before the
        // bonus.
        const float grown = ((initial * 0.5f) * static_cast<float>(L)) *
                            static_cast<float>(config.CalorieCapacityUpgradeMultiplier);
        capacity = economy::TruncToInt(grown);
        if (!ignoreBonusCapacity) capacity += GetBonusCalorieCapacityForOpenLands();
    }
    return economy::ClampToInt(capacity);
}

std::int64_t EconomyController::GetEnergyCapacity(int level) {
    const int L = CheckMaxUpgradeLevel(level, true);
    GameConfig& config = GameConfig::Instance();
    std::int64_t capacity = 0;
    if (L == 1) {
        capacity = economy::TruncToLong(static_cast<float>(config.InitialEnergyCapacity));
    } else {
        // The calorie bonus is left out here, otherwise it would be multiplied by the level and
        // the energy multiplier; energy gets its own bonus below. A calorie capacity of 600 at
        // level 4 with multiplier 2 gives 4800.
        const std::int64_t levelTimesCalorie = static_cast<std::int64_t>(L) * GetCalorieCapacity(L, true);
        capacity = economy::TruncToLong(static_cast<float>(config.EnergyCapacityUpgradeMultiplier) *
                                        static_cast<float>(levelTimesCalorie));
    }
    const std::int64_t bonus = GetBonusEnergyCapacityForOpenLands();
    // The limit is tested by subtracting, because adding first could overflow. This relies on
    // BonusFor returning no negative bonus.
    if (capacity > std::numeric_limits<std::int64_t>::max() - bonus)
        return std::numeric_limits<std::int64_t>::max();
    return capacity + bonus;
}

EconomyController::ScientificFloatPtr EconomyController::GrowingPrice(int level, bool includeInitialPrice,
                                                                      float initialPrice, float exponent) {
    // The flag matters only at this first level; from level 2 the initial price is always part of
    // the result.
    if (level <= 1)
        return includeInitialPrice ? Extensions::Scientify(initialPrice) : ScientificFloat::Zero();
    ScientificFloatPtr price = Extensions::Scientify(initialPrice);
    // With initial price 100 and exponent 1, level 2 costs 100 + 100 x 2 = 300 and level 3 costs
    // 300 + 300 x 3 = 1200.
    for (int l = 2; l <= level; ++l) price = price + price * economy::Pow(static_cast<float>(l), exponent);
    return price;
}

EconomyController::ScientificFloatPtr EconomyController::GetCalorieCapacityUpgradePrice(
    int level, bool includeInitialPrice) {
    GameConfig& config = GameConfig::Instance();
    return GrowingPrice(level, includeInitialPrice, config.CalorieCapacityUpgradeInitialPrice,
                        config.CalorieCapacityUpgradePriceMultiplierV118);
}

EconomyController::ScientificFloatPtr EconomyController::GetEnergyCapacityUpgradePrice(
    int level, bool includeInitialPrice) {
    GameConfig& config = GameConfig::Instance();
    return GrowingPrice(level, includeInitialPrice, config.EnergyCapacityUpgradeInitialPrice,
                        config.EnergyCapacityUpgradePriceMultiplier);
}

EconomyController::ScientificFloatPtr EconomyController::GetStorageUpgradePrice(int level,
                                                                                bool includeInitialPrice,
                                                                                bool isInitialize) {
    // The capped level is the one priced, so every level past the cap costs the same as the cap
    // itself.
    const int L = CheckMaxUpgradeLevel(level, includeInitialPrice || isInitialize);
    GameConfig& config = GameConfig::Instance();
    return GrowingPrice(L, includeInitialPrice, config.BarnCapacityIncreaseInitialPrice,
                        config.BarnCapacityUpgradePriceMultiplierV118);
}

EconomyController::ScientificFloatPtr EconomyController::GetWorkerUpgradePrice(int level,
                                                                               bool includeInitialPrice,
                                                                               bool initialize) {
    const int L = CheckMaxWorkerUpgradeLevel(level, includeInitialPrice || initialize);
    GameConfig& config = GameConfig::Instance();
    const float initial = config.WorkerInitialUpgradePrice;
    if (L <= 0) return includeInitialPrice ? Extensions::Scientify(initial) : ScientificFloat::Zero();
    const float step =
        economy::Pow(config.WorkerUpgradePriceMultiplier, config.WorkerUpgradePricePowerMultiplier);
    ScientificFloatPtr price = Extensions::Scientify(initial);
    // Here the factor is the same at each level, and level 1 already includes it once: an initial
    // 100 with a factor of 1.5 costs 150 at level 1 and 225 at level 2.
    for (int l = 1; l <= L; ++l) price = price * step;
    return price;
}

float EconomyController::GetWorkerCapacity(int level) {
    GameConfig& config = GameConfig::Instance();
    const float initial = config.WorkerInitialSpeed;
    // Levels 0 and 1 both give the initial value, as the growth below counts from level 1: an
    // increase of 2 adds 4 at level 3. No cap is applied to the level here.
    if (level == 0) return initial;
    return initial + static_cast<float>(config.WorkerUpgradeIncreaseAmount) *
                         static_cast<float>(std::int64_t{level} - 1);
}

}  // namespace game
