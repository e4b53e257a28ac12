#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/economy/ICalorieSource.h"
#include "game/core/economy/MiniGames.h"

namespace game {

class EconomyController;

// The rules that turn exercise into the game's currencies. Every part of the game reads and changes the
// calorie meter, the energy meter and the avatar's fatness through this scene controller: writes are
// clamped to the meter's capacity, burnt calories become energy and coins, and it knows how much an
// action burns and how much a food yields at the player's calorie storage level. The values themselves
// live in PlayerData; the tunables are read from GameConfig at each call; the capacities come from the
// game controller's EconomyController.
//
// The meters' change events fire only when a write moves the value by more than 0.05 and carry the value
// from before the write; a meter above a lowered capacity stays there until its next write.
class CalorieController : public ZantraUtils::SingletonBehaviour<CalorieController> {
  public:
    engine::Event<float>& CalorieChanged() { return calorieChanged_; }
    engine::Event<>& CalorieCapacityChanged() { return calorieCapacityChanged_; }
    engine::Event<float>& EnergyChanged() { return energyChanged_; }
    engine::Event<>& EnergyCapacityChanged() { return energyCapacityChanged_; }
    // A fatness step and its source (none for burns, the trainer and the journey reset).
    engine::Event<float, ICalorieSource*>& FattnessChanged() { return fattnessChanged_; }

    float Calorie() const;
    // Clamped to [0, CalorieCapacity], stored, then CalorieChanged(previous) if it moved by more than 0.05.
    void SetCalorie(float amount);
    float Energy() const;
    void SetEnergy(float amount);
    float Fatness() const;
    // Clamped to [0, GameConfig::MaxFatnessRatio]; no event.
    void SetFatness(float fatness);

    int CalorieCapacity() const;
    // The capacity property's setter: stores, then raises CalorieCapacityChanged on every write.
    void CalorieCapacity(int value);
    // Stores without any event (the avatar restoring its saved meters).
    void SetCalorieCapacity(int amount);
    std::int64_t EnergyCapacity() const;
    // The capacity property's setter: stores, then raises EnergyCapacityChanged on every write.
    void EnergyCapacity(std::int64_t value);
    // Stores without any event.
    void SetEnergyCapacity(std::int64_t amount);

    bool IsCalorieFull() const;
    bool IsCalorieEmpty() const;
    float CaloriePercentage() const;
    bool IsEnergyFull() const;
    bool IsEnergyEmpty() const;
    float EnergyPercentage() const;

    // Meter plus or minus the amount in decimal arithmetic, clamped, written through the meter's setter.
    void GainCalorie(float amount);
    void AddEnergy(float amount);
    void UseEnergy(float amount);

    // Raises FattnessChanged and nothing else; the avatar applies the step.
    void ChangeFatness(float calorie, ICalorieSource* source);
    // Burns up to the whole meter: the whole calories burnt become energy and coins, the meters keep only
    // their whole parts. Nothing happens while the meter holds 0.5 calories or fewer.
    void BurnCalorie(float amount);

    // The capacities at the saved storage levels, with the open-plot bonus, through the property setters.
    void UpgradeCalorieCapacityForOpenLands();
    void UpgradeEnergyCapacityForOpenLands();

    // Calories an activity burns (per second for the walking pad, per action for the others), or the coin
    // value of the random bonus coin; 1 for every other kind.
    float CalculateBurnAmount(MiniGames minigame);

    // Crop farm yields at a level; levels below 1 yield as level 1.
    int GetBurgerFarmCalorie(int level);
    int GetGatoradeFarmCalorie(int level);
    int GetPizzaFarmCalorie(int level);
    int GetDonutFarmCalorie(int level);
    int GetStrawberryFarmCalorie(int level);

    // Calories of one candy at a level (callers pass the calorie storage level and false); with
    // recursiveCheck, the whole tree's total at that level. Levels below 1 count as level 1.
    float GetGummyBearCalorie(int level, bool recursiveCheck);
    float GetOraoCalorie(int level, bool recursiveCheck);
    float GetJellyBeanCalorie(int level, bool recursiveCheck);
    float GetProteinBarCalorie(int level, bool recursiveCheck);
    float GetCupCakeCalorie(int level, bool recursiveCheck);

    // Animal food calories at the calorie storage level.
    float GetChickenEggCalorie();
    float GetPigMeatCalorie();
    float GetCowMeatCalorie();
    float GetSheepMeatCalorie();
    float GetBullMeatCalorie();
    float GetGoatMeatCalorie();

    // Component settings: energy per whole calorie burnt, coins per whole unit of energy gained.
    float CalorieToEnergyMultiplier() const { return _calorieToEnergyMultiplier; }
    void SetCalorieToEnergyMultiplier(float value) { _calorieToEnergyMultiplier = value; }
    float EnergyToCoinMultiplier() const { return _energyToCoinMultiplier; }
    void SetEnergyToCoinMultiplier(float value) { _energyToCoinMultiplier = value; }

  protected:
    void OnAwake() override {}

  private:
    static EconomyController& Economy();
    static int FarmCalorie(int level, float initial, float stepMultiplier);
    static float CandyCalorie(int level, bool recursiveCheck, float initial);
    static float AnimalFoodCalorie(float initial);

    float _calorieToEnergyMultiplier = 2.0f;
    float _energyToCoinMultiplier = 2.0f;

    engine::Event<float> calorieChanged_;
    engine::Event<> calorieCapacityChanged_;
    engine::Event<float> energyChanged_;
    engine::Event<> energyCapacityChanged_;
    engine::Event<float, ICalorieSource*> fattnessChanged_;
};

}  // namespace game
