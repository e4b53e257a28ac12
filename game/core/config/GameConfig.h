#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/remote/RemoteBool.h"
#include "backend/remote/RemoteFloat.h"
#include "backend/remote/RemoteInt.h"
#include "backend/remote/RemoteSeconds.h"
#include "backend/remote/RemoteString.h"
#include "engine/math/Vector3.h"

namespace game {

// The game's tuning values: fixed constants of the world and its limits, and the remote settings that
// the server's "settings" object may override. Every reader goes through Instance() (or the four class
// settings) at the moment it needs a value, so a server value that arrives late is seen by every later
// read; until the settings (or, offline, their cached copy) arrive each setting reads as its default.
//
// Settings keep the server's key spellings exactly, typos included: the server sends them that way.
class GameConfig {
  public:
    // The one instance; the first use of the class makes it and then the class settings.
    static GameConfig& Instance();

    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    // The default of "landPrices" and of the saved plot price lists: plot id ":" price in energy,
    // entries joined by "/", ids ascending. The plots open at the start carry the price text "01". A
    // build's map brings its own list (SetDefaultLandPrices, before the game starts); without one it is
    // the list the game was first tuned with.
    static const std::string& DefaultLandPrices();
    // The build's own list, for the settings and player data made after the call; a process-state reset
    // brings the first list back.
    static void SetDefaultLandPrices(std::string prices);

    // Plot geometry: a plot's id is row x 100 + column and its world position is 10 units per step.
    static constexpr int GridDistance = 10;
    static constexpr int GridIdDifference = 100;
    static constexpr int MidGridId = 5050;
    static constexpr engine::Vector3 PlayerOffset{0.0f, 1.46f, 0.0f};
    static constexpr int MaxUpgradeLevel = 90;
    static constexpr int MaxWorkerUpgradeLevel = 90;
    static constexpr float MaxFatnessRatio = 65.0f;
    static constexpr const char* InitialOpenedGridIds = "4749,4849,4850,5951";
    static constexpr const char* V118Scene = "V118Scene";
    static constexpr float ContinuousHapticInterval = 0.05f;

    // Remote settings, in the order they register with the settings provider.
    ZantraGM::RemoteBool InstantInterstitialEnabled{"instantInterstitialEnabled", true};
    ZantraGM::RemoteBool ProteinPowderAdsEnabled{"proteinPowderAdsEnabled", true};
    ZantraGM::RemoteFloat ProteinPowderInitialCooldown{"postponeInterstitialsOnFirstSession", 120.0f};
    ZantraGM::RemoteSeconds ProteinPowderAdsInterval{"interstitialCooldown", 40.0f};
    ZantraGM::RemoteFloat ProteinPowderCalorieMultiplier{"proteinPowderCalorieMultiplier", 1.5f};
    ZantraGM::RemoteFloat ProteinPowderPowerMultiplier{"proteinPowderPowerMultiplier", -2.8f};
    ZantraGM::RemoteBool PersonalTrainerEnabled{"personalTrainerEnabled", true};
    ZantraGM::RemoteFloat PersonalTrainerCalorieToEnergyRatio{"personalTrainerCalorieToEnergyRatio", 2.5f};
    ZantraGM::RemoteBool RewardedLandsEnabled{"rewardedLandsEnabled", true};
    ZantraGM::RemoteInt FarmWorkerCollectCount{"farmWorkerCollectCount", 2};
    ZantraGM::RemoteBool FarmBoingEnabled{"farmBoingEnabled", true};
    ZantraGM::RemoteBool FarmFreeRewarded{"farmFreeRewarded", true};
    ZantraGM::RemoteFloat InitialCalorieCapacity{"initialCalorieCapacity", 220.0f};
    ZantraGM::RemoteFloat CalorieCapacityUpgradeInitialPrice{"calorieCapacityUpgradeInitialPrice", 300.0f};
    ZantraGM::RemoteFloat CalorieCapacityUpgradeMultiplier{"calorieCapacityUpgradeMultiplier", 1.8f};
    ZantraGM::RemoteFloat CalorieCapacityUpgradePriceMultiplier{"calorieCapacityUpgradePriceMultiplier",
                                                                0.4f};
    ZantraGM::RemoteFloat CalorieCapacityUpgradePriceMultiplierV118{
        "calorieCapacityUpgradePriceMultiplierV118", -0.7f};
    ZantraGM::RemoteFloat InitialEnergyCapacity{"initialEnergyCapacity", 450.0f};
    ZantraGM::RemoteFloat EnergyCapacityUpgradeInitialPrice{"energyCapacityUpgradeInitialPrice", 300.0f};
    ZantraGM::RemoteFloat EnergyCapacityUpgradeMultiplier{"energyCapacityUpgradeMultiplier", 1.25f};
    ZantraGM::RemoteFloat EnergyCapacityUpgradePriceMultiplier{"energyCapacityUpgradePriceMultiplier2",
                                                               -0.7f};
    ZantraGM::RemoteFloat BarnCapacityIncreaseInitialPrice{"barnCapacityIncreaseInitialPrice", 300.0f};
    ZantraGM::RemoteFloat BarnCapacityUpgradePriceMultiplier{"barnCapacityUpgradePriceMultiplier", 0.4f};
    ZantraGM::RemoteInt BarnCapacityIncreaseAmount{"barnCapacityIncreaseAmount", 75};
    ZantraGM::RemoteInt BarnInitialCapacity{"barnInitialCapacity", 100};
    ZantraGM::RemoteInt BarnEarnedCoinMultiplier{"barnEarnedCoinMultiplier", 10};
    ZantraGM::RemoteInt BarnEarnedEnergyMultiplier{"barnEarnedEnergyMultiplier", 4};
    ZantraGM::RemoteFloat BarnCapacityUpgradePriceMultiplierV118{"barnCapacityUpgradePriceMultiplierV118",
                                                                 -0.7f};
    ZantraGM::RemoteFloat FarmCalorieMultiplier{"farmCalorieMultiplier", 1.1f};
    ZantraGM::RemoteBool FarmRegionCalorieMultiplierEnabled{"farmRegionCalorieMultiplierEnabled", false};
    ZantraGM::RemoteFloat FarmRegionCalorieMultiplier{"farmRegionCalorieMultiplier", 2.0f};
    ZantraGM::RemoteFloat InitialBurgerFarmCalorie{"initialBurgerFarmCalorie", 50.0f};
    ZantraGM::RemoteFloat InitialGatoradeFarmCalorie{"initialGatoradeFarmCalorie", 300.0f};
    ZantraGM::RemoteFloat InitialPizzaFarmCalorie{"initialPizzaFarmCalorie", 900.0f};
    ZantraGM::RemoteFloat InitialDonutFarmCalorie{"initialDonutFarmCalorie", 2000.0f};
    ZantraGM::RemoteFloat InitialStrawberryFarmCalorie{"initialStrawberryFarmCalorie", 150.0f};
    ZantraGM::RemoteFloat FarmCapacityIncreaseAmount{"farmCapacityIncreaseAmount", 30.0f};
    ZantraGM::RemoteFloat BurgerFarmCapacityIncreaseMultiplier{"burgerFarmCapacityIncreaseMultiplier", 1.0f};
    ZantraGM::RemoteFloat GatoradeFarmCapacityIncreaseMultiplier{"gatoradeFarmCapacityIncreaseMultiplier",
                                                                 1.2f};
    ZantraGM::RemoteFloat PizzaFarmCapacityIncreaseMultiplier{"pizzaFarmCapacityIncreaseMultiplier", 1.4f};
    ZantraGM::RemoteFloat DonutFarmCapacityIncreaseMultiplier{"donutFarmCapacityIncreaseMultiplier", 1.6f};
    ZantraGM::RemoteFloat StrawberryFarmCapacityIncreaseMultiplier{"strawberryFarmCapacityIncreaseMultiplier",
                                                                   1.1f};
    ZantraGM::RemoteFloat SweetTreeCalorieMultiplier{"sweetTreeCalorieMultiplier", 1.05f};
    ZantraGM::RemoteFloat SweetTreeIncreaseAmount{"sweetTreeIncreaseAmount", 50.0f};
    ZantraGM::RemoteFloat InitialGummyBearCalorie{"initialGummyBearCalorie", 200.0f};
    ZantraGM::RemoteFloat InitialOraoCalorie{"initialOraoCalorie", 800.0f};
    ZantraGM::RemoteFloat InitialJellyBeanCalorie{"initialJellyBeanCalorie", 1600.0f};
    ZantraGM::RemoteFloat InitialProteinBarCalorie{"initialProteinBarCalorie", 2400.0f};
    ZantraGM::RemoteFloat InitialCupcakeCalorie{"initialCupcakeCalorie", 3200.0f};
    ZantraGM::RemoteFloat AnimalFoodCalorieIncreaseAmount{"animalFoodCalorieIncreaseAmount", 25.0f};
    ZantraGM::RemoteFloat InitialPigCalorie{"initialPigCalorie", 15.0f};
    ZantraGM::RemoteFloat InitialCowCalorie{"initialCowCalorie", 40.0f};
    ZantraGM::RemoteFloat InitialSheepCalorie{"initialSheepCalorie", 150.0f};
    ZantraGM::RemoteFloat InitialBullCalorie{"initialBullCalorie", 500.0f};
    ZantraGM::RemoteFloat InitialGoatCalorie{"initialGoatCalorie", 750.0f};
    ZantraGM::RemoteFloat InitialChickenEggCalorie{"initialChickenEggCalorie", 80.0f};
    ZantraGM::RemoteFloat WorkerInitialSpeed{"workerInitialSpeed", 2.0f};
    ZantraGM::RemoteFloat WorkerUpgradeIncreaseAmount{"workerUpgradeIncreaseAmount", 0.5f};
    ZantraGM::RemoteFloat WorkerInitialUpgradePrice{"workerInitialUpgradePrice", 132.0f};
    ZantraGM::RemoteFloat WorkerUpgradePriceMultiplier{"workerUpgradePriceMultiplier", 2.0f};
    ZantraGM::RemoteFloat WorkerUpgradePricePowerMultiplier{"workerUpgradePricePowerMultiplier", 0.6f};
    ZantraGM::RemoteInt RageModeDuration{"rageModeDuration", 60};
    ZantraGM::RemoteBool FastRageMode{"fastRageMode", true};
    ZantraGM::RemoteFloat CandyRespawnTime{"candyRespawnTime", 20.0f};
    ZantraGM::RemoteFloat JoggingCalorieBase{"joggingCalorieBase", 55.0f};
    ZantraGM::RemoteFloat JoggingCalorieConstant{"joggingCalorieConstant", 0.75f};
    ZantraGM::RemoteFloat BoxingCalorieBase{"boxingCalorieBase", 25.0f};
    ZantraGM::RemoteFloat BoxingCalorieConstant{"boxingCalorieConstant", 0.55f};
    ZantraGM::RemoteFloat WallClimbCalorieBase{"wallClimbCalorieBase", 150.0f};
    ZantraGM::RemoteFloat WallClimbCalorieConstant{"wallClimbCalorieConstant", 0.55f};
    ZantraGM::RemoteFloat RopeSkipCalorieBase{"ropeSkipCalorieBase", 15.0f};
    ZantraGM::RemoteFloat RopeSkipCalorieConstant{"ropeSkipCalorieConstant", 0.55f};
    ZantraGM::RemoteFloat BarbellCalorieBase{"barbellCalorieBase", 150.0f};
    ZantraGM::RemoteFloat BarbellCalorieConstant{"barbellCalorieConstant", 0.6f};
    ZantraGM::RemoteFloat SportCenterCalorieBase{"sportCenterCalorieBase", 150.0f};
    ZantraGM::RemoteFloat SportCenterCalorieConstant{"sportCenterCalorieConstant", 0.6f};
    ZantraGM::RemoteBool IsBarbellSingleTapSet{"isBarbellSingleTapSet", false};
    ZantraGM::RemoteFloat RandomCoinBase{"randomCoinBase", 150.0f};
    ZantraGM::RemoteFloat RandomCoinLastConstant{"randomCoinLastConstant", 0.25f};
    ZantraGM::RemoteInt MaxSweetCountOnTree{"maxSweetCountOnTree", 24};
    ZantraGM::RemoteBool FastFatnessEnabled{"fastFatnessEnabled", true};
    ZantraGM::RemoteString LandPrices{"landPrices", DefaultLandPrices()};
    ZantraGM::RemoteBool ScooterEnabled{"scooterEnabled", true};
    ZantraGM::RemoteFloat ScooterMaxDuration{"scooterMaxDuration", 45.0f};
    ZantraGM::RemoteBool ScooterLandCheckEnabled{"scooterLandCheckEnabled", false};
    ZantraGM::RemoteBool MapEnabled{"mapEnabled", true};
    ZantraGM::RemoteBool FinishMapEnabled{"finishMapEnabled", false};
    ZantraGM::RemoteBool LocalizationEnabled{"localizationEnabled", true};
    ZantraGM::RemoteBool V118MapEnabled{"v118MapEnabled", true};
    ZantraGM::RemoteBool BonusCapacityPerOpenLandEnabled{"bonusCapacityPerOpenLandEnabled", false};
    ZantraGM::RemoteInt BonusCalorieCapatiyPerOpenLand{"bonusCalorieCapatiyPerOpenLand", 100};
    ZantraGM::RemoteInt BonusEnergyCapacityPerOpenLand{"bonusEnergyCapacityPerOpenLand", 200};
    ZantraGM::RemoteFloat TutorialRemindInterval{"tutorialRemindInterval", 2.0f};
    ZantraGM::RemoteBool EndlessNavigationTutorialEnabled{"endlessNavigationTutorialEnabled", false};
    ZantraGM::RemoteFloat EndlessNavigationTutorialInitialize{"endlessNavigationTutorialInitialize", 5.0f};
    ZantraGM::RemoteFloat EndlessNavigationTutorialChangeDelay{"endlessNavigationTutorialChangeDelay", 2.0f};

    // Class settings, made right after the instance.
    static ZantraGM::RemoteBool& NewInterstitialSystemEnabled();
    static ZantraGM::RemoteBool& NewInterstitialDaySystemEnabled();
    static ZantraGM::RemoteInt& NewInterstitialSystemBaseRewardAmount();
    static ZantraGM::RemoteInt& NewInterstitialSystemMaxAdCount();

  private:
    GameConfig() = default;
    friend struct GameConfigHolder;
};

}  // namespace game
