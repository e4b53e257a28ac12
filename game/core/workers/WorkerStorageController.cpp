/*
 * Checks and buys storage upgrades, and fills and empties a candy store and a meat store whose
 * sizes follow their levels. Prices and capacities come from the EconomyController, coins and
 * saved levels from PlayerData, and the public level fields are copies that Initialize must fill
 * before prices are asked for. A purchase runs from the coin check through the deduction to a
 * raise step, which stores the new level, sets the new capacity and then raises
 * WorkerStorageUpgradeDone. The advert path enters at that raise step, so it takes no coins.
 */
#include "game/core/workers/WorkerStorageController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/ProcessState.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"

namespace game {

namespace {
using Tamvira::FloatingPoint::ScientificFloat;

PlayerData& Data() {
    return PlayerData::Instance();
}

// A float known to be finite and non-negative, as a whole number; beyond the 64-bit range it saturates.
std::int64_t Truncate(float value) {
    // The test is negated so that NaN, which fails the comparison, also gives the maximum. 9.2e18
    // lies just under 2^63, about 9.223e18, so the cast below stays in range.
    if (!(value < 9.2e18f)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

// Whole part of a product used as a capacity or reward; out-of-range values saturate.
int WholePart(float value) {
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31, so a smaller value fits an int at this end. The
    // final cast drops the fraction: 7.9 gives 7 and -7.9 gives -7.
    if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

engine::Event<UpgradeTypes>& WorkerStorageController::WorkerStorageUpgradeDone() {
    static engine::ProcessLocal<engine::Event<UpgradeTypes>> event;
    return *event;
}

EconomyController& WorkerStorageController::Economy() {
    GameController* controller = GameController::Instance();
    // Without a GameController each price or capacity lookup throws, so a caller that may run
    // without one has to check for it first.
    if (!controller)
        throw std::logic_error("WorkerStorageController needs a GameController in the scene for its prices.");
    return controller->EconomyController();
}

bool WorkerStorageController::CoinsCover(const ScientificFloatPtr& price) {
    return Data().CoinAmount() >= price;
}

// The copies start at 0 and go stale if PlayerData changes elsewhere. Later code here refreshes
// only the energy and calorie copies; the other four wait for another call.
void WorkerStorageController::Initialize() {
    PlayerData& player = Data();
    Worker1Level = player.Worker1Level();
    Worker2Level = player.Worker2Level();
    SweetStorageLevel = player.SweetStorageLevel();
    MeatStorageLevel = player.MeatStorageLevel();
    EnergyStorageLevel = player.EnergyStorageLevel();
    CalorieStorageLevel = player.CalorieStorageLevel();
}

bool WorkerStorageController::UpgradeCalorieCapacity() {
    if (!IsUpgradeAvailableForCalorieStorage()) return false;
    // The price has to be read before RaiseCalorieLevel moves CalorieStorageLevel on: going from
    // level 3 to 4 costs the price listed for 3. At saved level 1 nothing is deducted.
    if (Data().CalorieStorageLevel() != 1)
        Data().SetCoinAmount(Data().CoinAmount() -
                             Economy().GetCalorieCapacityUpgradePrice(CalorieStorageLevel, false));
    RaiseCalorieLevel();
    return true;
}

void WorkerStorageController::UpgradeCalorieCapacityWithAd() {
    RaiseCalorieLevel();
}

// The level is stored first because the capacity is looked up with it. The event comes last, so
// listeners that read PlayerData or the copy see the finished upgrade.
void WorkerStorageController::RaiseCalorieLevel() {
    PlayerData& player = Data();
    player.SetCalorieStorageLevel(player.CalorieStorageLevel() + 1);
    CalorieStorageLevel = player.CalorieStorageLevel();
    const int capacity = Economy().GetCalorieCapacity(CalorieStorageLevel, false);
    // With a CalorieController present the new capacity goes through it; otherwise it is written
    // straight to the player's data.
    if (CalorieController* calories = CalorieController::Instance())
        calories->CalorieCapacity(capacity);
    else
        player.SetCalorieCapacity(capacity);
    WorkerStorageUpgradeDone().Raise(UpgradeTypes::CalorieStorage);
}

bool WorkerStorageController::UpgradeEnergyCapacity() {
    if (!IsUpgradeAvailableForEnergyStorage()) return false;
    if (Data().EnergyStorageLevel() != 1)
        Data().SetCoinAmount(Data().CoinAmount() -
                             Economy().GetEnergyCapacityUpgradePrice(EnergyStorageLevel, false));
    RaiseEnergyLevel();
    return true;
}

void WorkerStorageController::UpgradeEnergyCapacityWithAd() {
    RaiseEnergyLevel();
}

void WorkerStorageController::RaiseEnergyLevel() {
    PlayerData& player = Data();
    player.SetEnergyStorageLevel(player.EnergyStorageLevel() + 1);
    EnergyStorageLevel = player.EnergyStorageLevel();
    // Energy capacity is kept in 64 bits, unlike the int used for calories.
    const std::int64_t capacity = Economy().GetEnergyCapacity(EnergyStorageLevel);
    if (CalorieController* calories = CalorieController::Instance())
        calories->EnergyCapacity(capacity);
    else
        player.SetEnergyCapacity(capacity);
    WorkerStorageUpgradeDone().Raise(UpgradeTypes::EnergyStorage);
}

bool WorkerStorageController::IsUpgradeAvailableForCalorieStorage() {
    return CoinsCover(Economy().GetCalorieCapacityUpgradePrice(CalorieStorageLevel, false));
}

bool WorkerStorageController::IsUpgradeAvailableForEnergyStorage() {
    return CoinsCover(Economy().GetEnergyCapacityUpgradePrice(EnergyStorageLevel, false));
}

float WorkerStorageController::CalorieCapacityUpgrade() {
    const int level = Data().CalorieStorageLevel();
    // Both capacities become floats before the subtraction, so it cannot overflow an int.
    // Capacities of 150 and 100 give 50.
    return static_cast<float>(Economy().GetCalorieCapacity(level + 1, false)) -
           static_cast<float>(Economy().GetCalorieCapacity(level, false));
}

float WorkerStorageController::EnergyCapacityUpgrade() {
    const int level = Data().EnergyStorageLevel();
    return static_cast<float>(Economy().GetEnergyCapacity(level + 1)) -
           static_cast<float>(Economy().GetEnergyCapacity(level));
}

bool WorkerStorageController::IsUpgradeAvailableForWorker(int level, bool initialize) {
    const ScientificFloatPtr price = Economy().GetWorkerUpgradePrice(level, initialize, false);
    // A price of -1 marks a level that cannot be bought. It must be caught before the coin check,
    // because a balance of 0 or more would cover it.
    if (price == -1) return false;
    return CoinsCover(price);
}

bool WorkerStorageController::IsUpgradeAvailableForWorker2() {
    // Prices the level after the copied one: a Worker2Level of 3 asks for the price of level 4.
    const ScientificFloatPtr price = Economy().GetWorkerUpgradePrice(Worker2Level + 1, false, false);
    if (price == -1) return false;
    return CoinsCover(price);
}

bool WorkerStorageController::IsUpgradeAvailableForWorker3() {
    return IsUpgradeAvailableForWorker2();
}

float WorkerStorageController::StorageWorkerUpgrade(int level) {
    return Economy().GetWorkerCapacity(level + 1) - Economy().GetWorkerCapacity(level);
}

int WorkerStorageController::GetMeatOrCandyStorageCapacity(int level) {
    if (level == 1) return _meatOrCandyStorageInitialCapacity;
    // With an initial capacity of 3, level 4 and a worker capacity of 2.5 give 2.5 x (4 + 3 - 1) =
    // 15. Level 1 skips the formula and gets the initial capacity itself.
    return WholePart(Economy().GetWorkerCapacity(level) *
                     static_cast<float>(level + _meatOrCandyStorageInitialCapacity - 1));
}

void WorkerStorageController::AddCandyToStorage(float amount) {
    const float capacity = static_cast<float>(GetMeatOrCandyStorageCapacity(SweetStorageLevel));
    // What does not fit is lost: 12 stored plus 5 with room for 15 leaves 15. The inner max keeps
    // the upper bound from falling below 0, since std::clamp needs ordered bounds.
    Data().SetStoredCandyAmount(
        std::clamp(Data().StoredCandyAmount() + amount, 0.0f, std::max(capacity, 0.0f)));
}

void WorkerStorageController::AddMeatToStorage(float amount) {
    const float capacity = static_cast<float>(GetMeatOrCandyStorageCapacity(MeatStorageLevel));
    Data().SetStoredMeatAmount(
        std::clamp(Data().StoredMeatAmount() + amount, 0.0f, std::max(capacity, 0.0f)));
}

void WorkerStorageController::SellAllCandies() {
    PlayerData& player = Data();
    // Each stored unit pays the initial reward whatever the storage level, so 12 candies at 50
    // bring 600 coins. The store is emptied only after its amount has been used.
    player.SetCoinAmount(player.CoinAmount() +
                         player.StoredCandyAmount() * static_cast<float>(_initialRewardMeatOrCandy));
    player.SetStoredCandyAmount(0.0f);
}

void WorkerStorageController::SellAllMeats() {
    PlayerData& player = Data();
    player.SetCoinAmount(player.CoinAmount() +
                         player.StoredMeatAmount() * static_cast<float>(_initialRewardMeatOrCandy));
    player.SetStoredMeatAmount(0.0f);
}

int WorkerStorageController::CalculateReward(int level) {
    if (level == 1) return _initialRewardMeatOrCandy;
    // A worker capacity of 2.5 and an initial reward of 50 give 125.
    return WholePart(Economy().GetWorkerCapacity(level) * static_cast<float>(_initialRewardMeatOrCandy));
}

int WorkerStorageController::BarnCurveLevel(int level) {
    return std::clamp(level, 1, GameConfig::MaxUpgradeLevel);
}

WorkerStorageController::ScientificFloatPtr WorkerStorageController::GetBarnUpgradePrice(int level) {
    ScientificFloatPtr price = Tamvira::FloatingPoint::detail::Convert(
        GameConfig::Instance().BarnCapacityIncreaseInitialPrice.Value());
    // Fractions are carried from level to level: a start of 100 gives 141 at level 2 and about
    // 198.4 at level 3.
    for (int l = 2; l <= BarnCurveLevel(level); ++l) price = price + price * 0.4f + 1;
    return price;
}

std::int64_t WorkerStorageController::GetStorageUpgradePrice(int level) {
    float price = std::trunc(GameConfig::Instance().BarnCapacityIncreaseInitialPrice.Value());
    // A negative or NaN start counts as 0, which makes level 2 cost 1.
    if (!(price >= 0.0f)) price = 0.0f;
    // Truncating inside the loop makes this drift below GetBarnUpgradePrice: from 100 it gives
    // 141, 198 and 278, where the other gives about 278.8 at level 4.
    for (int l = 2; l <= BarnCurveLevel(level); ++l) price = std::trunc(price + price * 0.4f + 1.0f);
    return Truncate(price);
}

bool WorkerStorageController::IsUpgradeAvailableForBarnStorage() {
    // Asks for the level after the copied one; at the upgrade cap the clamp keeps the price at the
    // cap's own.
    return CoinsCover(GetBarnUpgradePrice(MeatStorageLevel + 1));
}

}  // namespace game
