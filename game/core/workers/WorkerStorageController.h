#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/economy/UpgradeTypes.h"

namespace game {

class EconomyController;

// Buys the coin-paid upgrades outside the plots: the calorie and energy storage levels, which set the
// meters' capacities (for coins, or free after a watched rewarded advert), and keeps the candy and meat
// storages of the older shuttle workers with their sale. The levels live in PlayerData; the copies here
// are taken by Initialize and refreshed after each change made here.
class WorkerStorageController : public ZantraUtils::SingletonBehaviour<WorkerStorageController> {
  public:
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;

    // Raised after a capacity upgrade, with EnergyStorage or CalorieStorage.
    static engine::Event<UpgradeTypes>& WorkerStorageUpgradeDone();

    int Worker1Level = 0;
    int Worker2Level = 0;
    int SweetStorageLevel = 0;
    int MeatStorageLevel = 0;
    int EnergyStorageLevel = 0;
    int CalorieStorageLevel = 0;

    void Initialize();

    // False when the coins do not suffice. The step from level 1 to 2 is free.
    bool UpgradeCalorieCapacity();
    void UpgradeCalorieCapacityWithAd();
    bool UpgradeEnergyCapacity();
    void UpgradeEnergyCapacityWithAd();

    bool IsUpgradeAvailableForCalorieStorage();
    bool IsUpgradeAvailableForEnergyStorage();
    // What the next storage level adds, at the player's level.
    float CalorieCapacityUpgrade();
    float EnergyCapacityUpgrade();

    // False when the worker level has no price (-1); else whether the coins cover it.
    bool IsUpgradeAvailableForWorker(int level, bool initialize);
    bool IsUpgradeAvailableForWorker2();
    // Asks the same as IsUpgradeAvailableForWorker2: the third shuttle worker was never priced apart.
    bool IsUpgradeAvailableForWorker3();
    float StorageWorkerUpgrade(int level);

    int GetMeatOrCandyStorageCapacity(int level);
    void AddCandyToStorage(float amount);
    void AddMeatToStorage(float amount);
    void SellAllCandies();
    void SellAllMeats();
    int CalculateReward(int level);

    // Barn price curve: p(1) = "barnCapacityIncreaseInitialPrice", p(L) = p(L-1) x 1.4 + 1. Levels below 1
    // are priced as 1 and levels above the upgrade cap as the cap.
    ScientificFloatPtr GetBarnUpgradePrice(int level);
    // The same curve in single precision, truncated to a whole number at every level.
    std::int64_t GetStorageUpgradePrice(int level);
    bool IsUpgradeAvailableForBarnStorage();
    void UpgradeMeatStorage() {}

    // Scene settings.
    int MeatOrCandyStorageInitialCapacity() const { return _meatOrCandyStorageInitialCapacity; }
    void SetMeatOrCandyStorageInitialCapacity(int value) { _meatOrCandyStorageInitialCapacity = value; }
    int InitialRewardMeatOrCandy() const { return _initialRewardMeatOrCandy; }
    void SetInitialRewardMeatOrCandy(int value) { _initialRewardMeatOrCandy = value; }

  protected:
    void OnAwake() override {}

  private:
    static game::EconomyController& Economy();
    static bool CoinsCover(const ScientificFloatPtr& price);
    static int BarnCurveLevel(int level);
    void RaiseCalorieLevel();
    void RaiseEnergyLevel();

    int _meatOrCandyStorageInitialCapacity = 3;
    int _initialRewardMeatOrCandy = 50;
};

}  // namespace game
