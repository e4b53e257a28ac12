#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "foundation/collections/ObservableList.h"
#include "foundation/numbers/ScientificFloat.h"
#include "stats/store/StatDictionary.h"

namespace game {

// The player model: every persisted player value, with its type, default, range and sync flag, offered
// as a typed property over the statistics store. The values live in PlayerStats; the table is handed to
// PlayerStats::Initialize at start-up, and the properties can be used only after that.
//
// The events carry game meaning and are raised after the store write on every write through their
// setter, also when the value stayed the same (the stat's own Changed comes only on a change).
class PlayerData {
  public:
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;
    using IntList = ZantraUtils::ObservableList<std::int32_t>;
    using FloatList = ZantraUtils::ObservableList<float>;

    // The one instance and its stat table, both made on the first use of the class.
    static PlayerData& Instance();
    static const std::shared_ptr<ZantraGM::YolStats::StatDictionary>& Stats();

    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    engine::Event<>& Worker1Opened() { return worker1Opened_; }
    engine::Event<>& Worker2Opened() { return worker2Opened_; }
    engine::Event<>& Worker3Opened() { return worker3Opened_; }
    engine::Event<>& EnergyStorageLevelChanged() { return energyStorageLevelChanged_; }
    engine::Event<>& CalorieStorageLevelChanged() { return calorieStorageLevelChanged_; }
    // The coin amount before the write.
    engine::Event<ScientificFloatPtr>& CoinAmountChanged() { return coinAmountChanged_; }
    engine::Event<>& StoredMeatAmountChanged() { return storedMeatAmountChanged_; }
    engine::Event<>& StoredCandyAmountChanged() { return storedCandyAmountChanged_; }
    engine::Event<>& SweetStorageLevelChanged() { return sweetStorageLevelChanged_; }
    engine::Event<>& MeatStorageLevelChanged() { return meatStorageLevelChanged_; }
    // Raised by every write of the opened plot list.
    engine::Event<>& LandOpened() { return landOpened_; }

    int PlayerLevel() const;
    void SetPlayerLevel(int value);
    bool FirstLevelCompleted() const;
    void SetFirstLevelCompleted(bool value);
    bool Vibration() const;
    void SetVibration(bool value);
    // Plot ids joined by ",".
    std::string OpenedGrids() const;
    void SetOpenedGrids(const std::string& value);

    float Energy() const;
    void SetEnergy(float value);
    float Calorie() const;
    void SetCalorie(float value);
    float Fatness() const;
    void SetFatness(float value);
    std::int64_t EnergyCapacity() const;
    void SetEnergyCapacity(std::int64_t value);
    int CalorieCapacity() const;
    void SetCalorieCapacity(int value);

    // Entries of plot id ":" price joined by "/".
    std::string GridPrices() const;
    void SetGridPrices(const std::string& value);
    std::string GridsRemainingPrices() const;
    void SetGridsRemainingPrices(const std::string& value);

    engine::DateTime QuitTime() const;
    void SetQuitTime(engine::DateTime value);

    // Live lists: changes in place are saved with the stat.
    std::shared_ptr<IntList> TreeCandyCounts() const;
    std::shared_ptr<IntList> TreeCandyIndexes() const;
    std::shared_ptr<FloatList> LastPosition() const;
    // The saved avatar position: the zero vector while fewer than three values are stored. Writing keeps
    // x and z and stores the avatar's standing height above a plot instead of the given one.
    engine::Vector3 PlayerLastPosition() const;
    void SetPlayerLastPosition(engine::Vector3 value);

    int Worker1Level() const;
    void SetWorker1Level(int value);
    int Worker2Level() const;
    void SetWorker2Level(int value);
    int Worker3Level() const;
    void SetWorker3Level(int value);
    int BarnLevel() const;
    void SetBarnLevel(int value);
    int SweetStorageLevel() const;
    void SetSweetStorageLevel(int value);
    int MeatStorageLevel() const;
    void SetMeatStorageLevel(int value);
    int EnergyStorageLevel() const;
    void SetEnergyStorageLevel(int value);
    int CalorieStorageLevel() const;
    void SetCalorieStorageLevel(int value);

    // A negative stored amount reads as zero and is replaced by zero in the store (without the event).
    ScientificFloatPtr CoinAmount() const;
    // Stores the amount (zero for a negative one) rounded in place to three digits, then raises
    // CoinAmountChanged with the amount held before.
    void SetCoinAmount(const ScientificFloatPtr& value);

    float StoredCandyAmount() const;
    void SetStoredCandyAmount(float value);
    float StoredMeatAmount() const;
    void SetStoredMeatAmount(float value);

    std::string GridsRewardedOpenRemainings() const;
    void SetGridsRewardedOpenRemainings(const std::string& value);
    std::string GridsRewardedOpenInitials() const;
    void SetGridsRewardedOpenInitials(const std::string& value);
    std::string CompletedTutorials() const;
    void SetCompletedTutorials(const std::string& value);
    std::string CompletedTutorialsV113() const;
    void SetCompletedTutorialsV113(const std::string& value);

    float ScooterRemainingTime() const;
    void SetScooterRemainingTime(float value);
    float WalkingDistance() const;
    void SetWalkingDistance(float value);
    bool FreeRewardedWatched() const;
    void SetFreeRewardedWatched(bool value);
    bool ScooterUsedFirstTime() const;
    void SetScooterUsedFirstTime(bool value);
    bool IsRewardedLandAdded() const;
    void SetIsRewardedLandAdded(bool value);

    int GridColorIndex() const;
    void SetGridColorIndex(int value);
    int DoubleRewardCounter() const;
    void SetDoubleRewardCounter(int value);
    int Day() const;
    void SetDay(int value);
    int CalorieBurn() const;
    void SetCalorieBurn(int value);
    int CurrentSelectedLanguageIndex() const;
    void SetCurrentSelectedLanguageIndex(int value);
    int DeviceLanguageTaken() const;
    void SetDeviceLanguageTaken(int value);

  private:
    PlayerData() = default;
    friend struct PlayerDataHolder;

    engine::Event<> worker1Opened_;
    engine::Event<> worker2Opened_;
    engine::Event<> worker3Opened_;
    engine::Event<> energyStorageLevelChanged_;
    engine::Event<> calorieStorageLevelChanged_;
    engine::Event<ScientificFloatPtr> coinAmountChanged_;
    engine::Event<> storedMeatAmountChanged_;
    engine::Event<> storedCandyAmountChanged_;
    engine::Event<> sweetStorageLevelChanged_;
    engine::Event<> meatStorageLevelChanged_;
    engine::Event<> landOpened_;
};

}  // namespace game
