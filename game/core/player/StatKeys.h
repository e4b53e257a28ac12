/*
 * Gathers the player statistics' key texts as compile-time constants, so code that reads or writes
 * a statistic can name a constant instead of repeating a literal. A misspelt constant fails to
 * compile, while a misspelt literal would silently address another key. The class holds no state
 * and needs no instance.
 */
#pragma once

namespace game {

// The keys of the game's player statistics, each the text of its own name. They are preference keys and
// member names of the backend's copy of the player data, so they never change.
class StatKeys {
  public:
    // Each constant is a plain pointer to characters. Compare keys by their text, not with ==,
    // because two equal literals need not share an address.
    static constexpr const char* PlayerLevel = "PlayerLevel";
    static constexpr const char* Vibration = "Vibration";
    static constexpr const char* FirstLevelCompleted = "FirstLevelCompleted";
    // GridBehaviour::OpenGrid extends the PlayerData value of this name by a comma and the plot's
    // id, so "3,7" becomes "3,7,12".
    static constexpr const char* OpenedGrids = "OpenedGrids";
    static constexpr const char* GridPrices = "GridPrices";
    static constexpr const char* GridsRemainingPrices = "GridsRemainingPrices";
    static constexpr const char* CalorieCapacity = "CalorieCapacity";
    static constexpr const char* Calorie = "Calorie";
    static constexpr const char* Fatness = "Fatness";
    static constexpr const char* EnergyCapacity = "EnergyCapacity";
    static constexpr const char* Energy = "Energy";
    static constexpr const char* QuitTime = "QuitTime";
    static constexpr const char* TreeCandyCounts = "TreeCandyCounts";
    static constexpr const char* TreeCandyIndexes = "TreeCandyIndexes";
    static constexpr const char* Worker1Level = "Worker1Level";
    static constexpr const char* Worker2Level = "Worker2Level";
    static constexpr const char* Worker3Level = "Worker3Level";
    static constexpr const char* BarnLevel = "BarnLevel";
    static constexpr const char* SweetStorageLevel = "SweetStorageLevel";
    static constexpr const char* MeatStorageLevel = "MeatStorageLevel";
    static constexpr const char* EnergyStorageLevel = "EnergyStorageLevel";
    static constexpr const char* CalorieStorageLevel = "CalorieStorageLevel";
    static constexpr const char* CoinAmount = "CoinAmount";
    static constexpr const char* StoredCandyAmount = "StoredCandyAmount";
    static constexpr const char* StoredMeatAmount = "StoredMeatAmount";
    static constexpr const char* GridsRewardedOpenRemainings = "GridsRewardedOpenRemainings";
    // GridBehaviour reads the PlayerData value of this name as id:count entries separated by
    // slashes, such as "4:3/9:5".
    static constexpr const char* GridsRewardedOpenInitials = "GridsRewardedOpenInitials";
    static constexpr const char* CompletedTutorials = "CompletedTutorials";
    // A key of its own beside CompletedTutorials: a value stored under one is not found under the
    // other.
    static constexpr const char* CompletedTutorialsV113 = "CompletedTutorialsV113";
    static constexpr const char* LastPosition = "LastPosition";
    static constexpr const char* ScooterRemainingTime = "ScooterRemainingTime";
    static constexpr const char* ScooterUsedFirstTime = "ScooterUsedFirstTime";
    static constexpr const char* FreeRewardedWatched = "FreeRewardedWatched";
    static constexpr const char* GridColorIndex = "GridColorIndex";
    static constexpr const char* SelectedLanguageIndex = "SelectedLanguageIndex";
    static constexpr const char* DeviceLanguageTaken = "DeviceLanguageTaken";
    static constexpr const char* IsRewardedLandAdded = "IsRewardedLandAdded";
    static constexpr const char* DoubleRewardCounter = "DoubleRewardCounter";
    static constexpr const char* Day = "Day";
    static constexpr const char* CalorieBurn = "CalorieBurn";
    static constexpr const char* WalkingDistance = "WalkingDistance";
};

}  // namespace game
