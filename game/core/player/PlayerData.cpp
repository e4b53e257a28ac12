/*
 * Declares the table of persisted player stats and gives typed access to it. MakeStats builds the
 * table once, together with the single PlayerData, and the properties then go by key through
 * PlayerStats, so PlayerData itself holds no values, only events. A getter reads the store on
 * every call; a setter writes the store first and then raises its event, if it has one, so that
 * handlers read the new state. The coin amount and the last position do more than pass a value
 * through: the first is kept from going negative, and the second is edited inside a live list.
 */
#include "game/core/player/PlayerData.h"

#include <limits>
#include <stdexcept>

#include "engine/core/ProcessState.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/config/GameConfig.h"
#include "game/core/player/StatKeys.h"
#include "stats/kinds/BoolStat.h"
#include "stats/kinds/DateStat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/kinds/LongStat.h"
#include "stats/store/PlayerStats.h"
#include "stats/text/ListStat.h"
#include "stats/text/ObjectStat.h"
#include "stats/text/StringStat.h"

namespace game {

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;
using ZantraGM::YolStats::PlayerStats;

namespace {

using namespace ZantraGM::YolStats;

// The integer stats' upper bounds are the largest values their types hold, so a stat that uses
// them has no tighter limit of its own.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
// The float meters' upper bound: 2 to the 31st.
constexpr float kFloatMax = 2147483648.0f;
// The height at which the avatar stands above a plot.
constexpr float kStandingHeight = 1.46f;

// Pairs each key with a stat object whose kind fixes the type that the accessors below must name:
// EnergyCapacity is a LongStat and is read as std::int64_t, CalorieCapacity is an IntStat and is
// read as std::int32_t. Change a kind here only together with its getter and setter. Energy is the
// one float entry with a further number, 15, between its bound and its flag. Two integer entries
// have bounds below the type's maximum: 30 for the selected language and 2 for
// DeviceLanguageTaken.
std::shared_ptr<StatDictionary> MakeStats() {
    // The same text starts both price stats, so for a new player the remaining price of every plot
    // equals its full price.
    const std::string& landPrices = GameConfig::DefaultLandPrices();
    // The order is the export's member order.
    return std::make_shared<StatDictionary>(StatDictionary{
        {StatKeys::PlayerLevel, std::make_shared<IntStat>(1, kIntMax, true)},
        {StatKeys::FirstLevelCompleted, std::make_shared<BoolStat>(false, true)},
        {StatKeys::Vibration, std::make_shared<BoolStat>(true, true)},
        {StatKeys::OpenedGrids, std::make_shared<StringStat>(GameConfig::InitialOpenedGridIds, true)},
        {StatKeys::Energy, std::make_shared<FloatStat>(0.0f, kFloatMax, 15.0f, true)},
        {StatKeys::EnergyCapacity, std::make_shared<LongStat>(std::int64_t{150}, kLongMax, true)},
        {StatKeys::Calorie, std::make_shared<FloatStat>(0.0f, kFloatMax, true)},
        {StatKeys::CalorieCapacity, std::make_shared<IntStat>(30, kIntMax, true)},
        {StatKeys::Fatness, std::make_shared<FloatStat>(0.0f, kFloatMax, true)},
        {StatKeys::GridPrices, std::make_shared<StringStat>(landPrices, true)},
        {StatKeys::GridsRemainingPrices, std::make_shared<StringStat>(landPrices, true)},
        {StatKeys::QuitTime, std::make_shared<DateStat>(std::int64_t{0}, true)},
        {StatKeys::TreeCandyCounts, std::make_shared<ListStat<std::int32_t>>("")},
        {StatKeys::TreeCandyIndexes, std::make_shared<ListStat<std::int32_t>>("")},
        {StatKeys::Worker1Level, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::Worker2Level, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::Worker3Level, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::BarnLevel, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::SweetStorageLevel, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::MeatStorageLevel, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::EnergyStorageLevel, std::make_shared<IntStat>(1, kIntMax, true)},
        {StatKeys::CalorieStorageLevel, std::make_shared<IntStat>(1, kIntMax, true)},
        // Registered unsynced; an object stat is part of the export all the same.
        {StatKeys::CoinAmount, std::make_shared<ObjectStat<ScientificFloat>>("", false)},
        {StatKeys::StoredCandyAmount, std::make_shared<FloatStat>(0.0f, kFloatMax, true)},
        {StatKeys::StoredMeatAmount, std::make_shared<FloatStat>(0.0f, kFloatMax, true)},
        {StatKeys::GridsRewardedOpenRemainings, std::make_shared<StringStat>("5449:1", true)},
        {StatKeys::GridsRewardedOpenInitials, std::make_shared<StringStat>("5449:1", true)},
        {StatKeys::CompletedTutorials, std::make_shared<StringStat>("", true)},
        {StatKeys::CompletedTutorialsV113, std::make_shared<StringStat>("", true)},
        {StatKeys::LastPosition, std::make_shared<ListStat<float>>("")},
        {StatKeys::ScooterRemainingTime, std::make_shared<FloatStat>(0.0f, kFloatMax, true)},
        {StatKeys::FreeRewardedWatched, std::make_shared<BoolStat>(false, true)},
        {StatKeys::ScooterUsedFirstTime, std::make_shared<BoolStat>(false, true)},
        {StatKeys::GridColorIndex, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::SelectedLanguageIndex, std::make_shared<IntStat>(0, 30, true)},
        {StatKeys::DeviceLanguageTaken, std::make_shared<IntStat>(0, 2, true)},
        {StatKeys::IsRewardedLandAdded, std::make_shared<BoolStat>(false, true)},
        {StatKeys::DoubleRewardCounter, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::Day, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::CalorieBurn, std::make_shared<IntStat>(0, kIntMax, true)},
        {StatKeys::WalkingDistance, std::make_shared<FloatStat>(0.0f, kFloatMax, true)},
    });
}

// The prefix carries the sign, so the exponent need not be looked at. The pointer is dereferenced
// unchecked: callers must rule out null first.
bool IsNegative(const PlayerData::ScientificFloatPtr& amount) {
    return amount->Prefix() < 0.0f;
}

}  // namespace

// Keeps the model and its table together so that neither is made without the other. It stands
// outside the unnamed namespace because PlayerData's friend declaration names
// game::PlayerDataHolder, and that friendship gives it access to the private constructor.
struct PlayerDataHolder {
    std::unique_ptr<PlayerData> instance;
    std::shared_ptr<StatDictionary> stats;

    static PlayerDataHolder& Get() {
        static engine::ProcessLocal<PlayerDataHolder> holder;
        // The instance pointer serves as the mark for both members: while it is empty, neither has
        // been made.
        if (!holder->instance) {
            // A plain new is needed here, since std::make_unique is no friend of PlayerData and
            // could not call its private constructor.
            holder->instance.reset(new PlayerData());
            holder->stats = MakeStats();
        }
        return *holder;
    }
};

PlayerData& PlayerData::Instance() {
    return *PlayerDataHolder::Get().instance;
}
// Returns the same dictionary on every call, so a copy of the pointer shares the stat objects
// instead of making a second set.
const std::shared_ptr<StatDictionary>& PlayerData::Stats() {
    return PlayerDataHolder::Get().stats;
}

// Worker levels announce a hire: a write of level 1, whatever the level was.
int PlayerData::Worker1Level() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::Worker1Level);
}
void PlayerData::SetWorker1Level(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::Worker1Level, value);
    // A step from 0 to 1 raises the event and an upgrade from 1 to 2 does not, but writing 1 again
    // raises it again. Handlers must therefore bear repeated calls.
    if (value == 1) worker1Opened_.Raise();
}
int PlayerData::Worker2Level() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::Worker2Level);
}
void PlayerData::SetWorker2Level(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::Worker2Level, value);
    if (value == 1) worker2Opened_.Raise();
}
int PlayerData::Worker3Level() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::Worker3Level);
}
void PlayerData::SetWorker3Level(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::Worker3Level, value);
    if (value == 1) worker3Opened_.Raise();
}

// Although const, this getter can write: the const covers PlayerData's own members, not the store
// behind them.
PlayerData::ScientificFloatPtr PlayerData::CoinAmount() const {
    ScientificFloatPtr amount = PlayerStats::Get<ScientificFloat>(StatKeys::CoinAmount);
    if (IsNegative(amount)) {
        amount = ScientificFloat::Zero();
        // Goes straight to the store and not through SetCoinAmount, which would raise
        // CoinAmountChanged in the middle of a read.
        PlayerStats::Set<ScientificFloat>(StatKeys::CoinAmount, amount);
    }
    return amount;
}

// With 50 coins held, a write of -3 stores zero and raises the event with 50. The amounts are
// handled through shared pointers, so pass an object other than the one held: if both were the
// same object, the event would carry the new, rounded amount as the previous one.
void PlayerData::SetCoinAmount(const ScientificFloatPtr& value) {
    // Fetched before the write, because afterwards the store no longer gives the old amount.
    ScientificFloatPtr previous = PlayerStats::Get<ScientificFloat>(StatKeys::CoinAmount);
    // Reports a negative old amount as zero, which is also what CoinAmount would have returned for
    // it.
    if (IsNegative(previous)) previous = ScientificFloat::Zero();
    // Must come before IsNegative(value), which dereferences the pointer. At this point nothing
    // has been written or raised, so a null leaves the stored amount as it was.
    if (!value) throw std::invalid_argument("The coin amount cannot be null.");
    ScientificFloatPtr next = IsNegative(value) ? ScientificFloat::Zero() : value;
    // Rounds before the write, so that the store gets the rounded amount. For a value that is not
    // negative, next is the caller's own object, whose number changes too.
    Extensions::Round(next, 3);
    PlayerStats::Set<ScientificFloat>(StatKeys::CoinAmount, next);
    coinAmountChanged_.Raise(previous);
}

std::shared_ptr<PlayerData::IntList> PlayerData::TreeCandyCounts() const {
    return PlayerStats::Get<IntList>(StatKeys::TreeCandyCounts);
}
std::shared_ptr<PlayerData::IntList> PlayerData::TreeCandyIndexes() const {
    return PlayerStats::Get<IntList>(StatKeys::TreeCandyIndexes);
}
// Holds x, height and z in that order once SetPlayerLastPosition has run; code that edits the list
// directly must keep to this order.
std::shared_ptr<PlayerData::FloatList> PlayerData::LastPosition() const {
    return PlayerStats::Get<FloatList>(StatKeys::LastPosition);
}

engine::Vector3 PlayerData::PlayerLastPosition() const {
    const auto list = LastPosition();
    // Guards the three index reads below against a list that was never filled. The zero result
    // cannot be mistaken for a position saved by SetPlayerLastPosition, whose height is 1.46.
    if (list->Count() < 3) return engine::Vector3::Zero();
    return {(*list)[0], (*list)[1], (*list)[2]};
}

// Refills the stored list in place, so no PlayerStats::Set follows. Writing (4, 0.2, -7) makes
// PlayerLastPosition return (4, 1.46, -7).
void PlayerData::SetPlayerLastPosition(engine::Vector3 value) {
    const auto list = LastPosition();
    // Without this the new values would land behind the old ones, and the reader, which takes the
    // first three, would keep returning the old position. Until the third Add the list is too
    // short, and a read in between gives the zero vector.
    list->Clear();
    list->Add(value.x);
    list->Add(kStandingHeight);
    list->Add(value.z);
}

// The explicit template argument selects the stored type and has to match the stat's kind in
// MakeStats; the same holds for the other accessors.
int PlayerData::PlayerLevel() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::PlayerLevel);
}
void PlayerData::SetPlayerLevel(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::PlayerLevel, value);
}
bool PlayerData::FirstLevelCompleted() const {
    return PlayerStats::Get<bool>(StatKeys::FirstLevelCompleted);
}
void PlayerData::SetFirstLevelCompleted(bool value) {
    PlayerStats::Set<bool>(StatKeys::FirstLevelCompleted, value);
}
bool PlayerData::Vibration() const {
    return PlayerStats::Get<bool>(StatKeys::Vibration);
}
void PlayerData::SetVibration(bool value) {
    PlayerStats::Set<bool>(StatKeys::Vibration, value);
}
std::string PlayerData::OpenedGrids() const {
    return PlayerStats::Get<std::string>(StatKeys::OpenedGrids);
}
// Replaces the whole list, so opening a plot means writing the old text with the new id added:
// "12,13" becomes "12,13,14". LandOpened carries no id, and its handlers have to read the list to
// find what changed.
void PlayerData::SetOpenedGrids(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::OpenedGrids, value);
    landOpened_.Raise();
}
float PlayerData::Energy() const {
    return PlayerStats::Get<float>(StatKeys::Energy);
}
// Does not compare the value with EnergyCapacity: the stat's own bound is 2 to the 31st, so a
// caller that wants energy to stop at the capacity must limit it first. The same goes for
// SetCalorie and CalorieCapacity.
void PlayerData::SetEnergy(float value) {
    PlayerStats::Set<float>(StatKeys::Energy, value);
}
float PlayerData::Calorie() const {
    return PlayerStats::Get<float>(StatKeys::Calorie);
}
void PlayerData::SetCalorie(float value) {
    PlayerStats::Set<float>(StatKeys::Calorie, value);
}
float PlayerData::Fatness() const {
    return PlayerStats::Get<float>(StatKeys::Fatness);
}
void PlayerData::SetFatness(float value) {
    PlayerStats::Set<float>(StatKeys::Fatness, value);
}
// The one 64-bit number among the properties; narrowing it to int in a caller would lose large
// values.
std::int64_t PlayerData::EnergyCapacity() const {
    return PlayerStats::Get<std::int64_t>(StatKeys::EnergyCapacity);
}
void PlayerData::SetEnergyCapacity(std::int64_t value) {
    PlayerStats::Set<std::int64_t>(StatKeys::EnergyCapacity, value);
}
int PlayerData::CalorieCapacity() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::CalorieCapacity);
}
void PlayerData::SetCalorieCapacity(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::CalorieCapacity, value);
}
std::string PlayerData::GridPrices() const {
    return PlayerStats::Get<std::string>(StatKeys::GridPrices);
}
// Takes the complete text for all plots, not a single entry, and leaves GridsRemainingPrices
// untouched, so a price change that should affect both needs two writes.
void PlayerData::SetGridPrices(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::GridPrices, value);
}
std::string PlayerData::GridsRemainingPrices() const {
    return PlayerStats::Get<std::string>(StatKeys::GridsRemainingPrices);
}
void PlayerData::SetGridsRemainingPrices(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::GridsRemainingPrices, value);
}
// Before the first write this gives the stat's starting value, made from 0, and not the time of a
// real quit.
engine::DateTime PlayerData::QuitTime() const {
    return PlayerStats::Get<engine::DateTime>(StatKeys::QuitTime);
}
void PlayerData::SetQuitTime(engine::DateTime value) {
    PlayerStats::Set<engine::DateTime>(StatKeys::QuitTime, value);
}
int PlayerData::BarnLevel() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::BarnLevel);
}
// Raises no event, unlike the four storage levels below, so code that shows the barn level must be
// told of a change in another way.
void PlayerData::SetBarnLevel(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::BarnLevel, value);
}
int PlayerData::SweetStorageLevel() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::SweetStorageLevel);
}
void PlayerData::SetSweetStorageLevel(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::SweetStorageLevel, value);
    sweetStorageLevelChanged_.Raise();
}
int PlayerData::MeatStorageLevel() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::MeatStorageLevel);
}
void PlayerData::SetMeatStorageLevel(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::MeatStorageLevel, value);
    meatStorageLevelChanged_.Raise();
}
int PlayerData::EnergyStorageLevel() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::EnergyStorageLevel);
}
// Only the level is stored: EnergyCapacity stays as it is until someone writes it as well.
void PlayerData::SetEnergyStorageLevel(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::EnergyStorageLevel, value);
    energyStorageLevelChanged_.Raise();
}
int PlayerData::CalorieStorageLevel() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::CalorieStorageLevel);
}
void PlayerData::SetCalorieStorageLevel(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::CalorieStorageLevel, value);
    calorieStorageLevelChanged_.Raise();
}
float PlayerData::StoredCandyAmount() const {
    return PlayerStats::Get<float>(StatKeys::StoredCandyAmount);
}
// The event has no argument, so handlers fetch the amount with StoredCandyAmount, which works
// because the store is written first.
void PlayerData::SetStoredCandyAmount(float value) {
    PlayerStats::Set<float>(StatKeys::StoredCandyAmount, value);
    storedCandyAmountChanged_.Raise();
}
float PlayerData::StoredMeatAmount() const {
    return PlayerStats::Get<float>(StatKeys::StoredMeatAmount);
}
void PlayerData::SetStoredMeatAmount(float value) {
    PlayerStats::Set<float>(StatKeys::StoredMeatAmount, value);
    storedMeatAmountChanged_.Raise();
}
std::string PlayerData::GridsRewardedOpenRemainings() const {
    return PlayerStats::Get<std::string>(StatKeys::GridsRewardedOpenRemainings);
}
// The remaining and the initial counts both start as "5449:1" but are separate stats: lowering one
// here leaves the other as the reference to compare with.
void PlayerData::SetGridsRewardedOpenRemainings(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::GridsRewardedOpenRemainings, value);
}
std::string PlayerData::GridsRewardedOpenInitials() const {
    return PlayerStats::Get<std::string>(StatKeys::GridsRewardedOpenInitials);
}
void PlayerData::SetGridsRewardedOpenInitials(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::GridsRewardedOpenInitials, value);
}
std::string PlayerData::CompletedTutorials() const {
    return PlayerStats::Get<std::string>(StatKeys::CompletedTutorials);
}
void PlayerData::SetCompletedTutorials(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::CompletedTutorials, value);
}
std::string PlayerData::CompletedTutorialsV113() const {
    return PlayerStats::Get<std::string>(StatKeys::CompletedTutorialsV113);
}
// Kept under its own key, apart from CompletedTutorials; a tutorial written to one list does not
// appear in the other.
void PlayerData::SetCompletedTutorialsV113(const std::string& value) {
    PlayerStats::Set<std::string>(StatKeys::CompletedTutorialsV113, value);
}
float PlayerData::ScooterRemainingTime() const {
    return PlayerStats::Get<float>(StatKeys::ScooterRemainingTime);
}
// Only stores the number. Nothing in this class counts the time down, so whoever runs the scooter
// has to write the lower value back.
void PlayerData::SetScooterRemainingTime(float value) {
    PlayerStats::Set<float>(StatKeys::ScooterRemainingTime, value);
}
float PlayerData::WalkingDistance() const {
    return PlayerStats::Get<float>(StatKeys::WalkingDistance);
}
void PlayerData::SetWalkingDistance(float value) {
    PlayerStats::Set<float>(StatKeys::WalkingDistance, value);
}
bool PlayerData::FreeRewardedWatched() const {
    return PlayerStats::Get<bool>(StatKeys::FreeRewardedWatched);
}
void PlayerData::SetFreeRewardedWatched(bool value) {
    PlayerStats::Set<bool>(StatKeys::FreeRewardedWatched, value);
}
bool PlayerData::ScooterUsedFirstTime() const {
    return PlayerStats::Get<bool>(StatKeys::ScooterUsedFirstTime);
}
void PlayerData::SetScooterUsedFirstTime(bool value) {
    PlayerStats::Set<bool>(StatKeys::ScooterUsedFirstTime, value);
}
bool PlayerData::IsRewardedLandAdded() const {
    return PlayerStats::Get<bool>(StatKeys::IsRewardedLandAdded);
}
// Records the fact alone; the rewarded plot texts above are not changed by it.
void PlayerData::SetIsRewardedLandAdded(bool value) {
    PlayerStats::Set<bool>(StatKeys::IsRewardedLandAdded, value);
}
int PlayerData::GridColorIndex() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::GridColorIndex);
}
void PlayerData::SetGridColorIndex(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::GridColorIndex, value);
}
int PlayerData::DoubleRewardCounter() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::DoubleRewardCounter);
}
// Sets the counter to an absolute value, so counting up takes a read, an addition and a write by
// the caller.
void PlayerData::SetDoubleRewardCounter(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::DoubleRewardCounter, value);
}
int PlayerData::Day() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::Day);
}
void PlayerData::SetDay(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::Day, value);
}
int PlayerData::CalorieBurn() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::CalorieBurn);
}
void PlayerData::SetCalorieBurn(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::CalorieBurn, value);
}
int PlayerData::CurrentSelectedLanguageIndex() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::SelectedLanguageIndex);
}
// The stat behind this is SelectedLanguageIndex, with an upper bound of 30; a language list that
// grows past that index needs a higher bound in MakeStats.
void PlayerData::SetCurrentSelectedLanguageIndex(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::SelectedLanguageIndex, value);
}
// An integer and not a flag: its bound in the table is 2, so callers should not reduce it to true
// or false.
int PlayerData::DeviceLanguageTaken() const {
    return PlayerStats::Get<std::int32_t>(StatKeys::DeviceLanguageTaken);
}
void PlayerData::SetDeviceLanguageTaken(int value) {
    PlayerStats::Set<std::int32_t>(StatKeys::DeviceLanguageTaken, value);
}

}  // namespace game
