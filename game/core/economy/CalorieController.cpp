/*
 * Moves the player's calorie, energy and fatness values held in PlayerData, and works out what
 * activities burn and foods yield. The class itself holds just two multipliers and the events.
 * Gaining, spending and burning end in SetCalorie or SetEnergy, which clamp, store and then raise
 * the change event. New capacities come from the EconomyController reached through the
 * GameController, so that object must exist before the upgrade methods or the random coin amount
 * are used. The yield methods calculate from GameConfig and a level and change no state.
 */
#include "game/core/economy/CalorieController.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "foundation/numbers/ScientificFloat.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/economy/EconomyMath.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"

namespace game {

namespace {

// A move of a meter up to this much is stored silently.
constexpr float kChangeThreshold = 0.05f;

float ClampMeter(float value, float capacity) {
    if (value < 0.0f) return 0.0f;
    if (value > capacity) return capacity;
    return value;
}

// The coin value of the random bonus coin scales the calorie upgrade price by this constant.
constexpr float kRandomCoinPriceScale = 0.16777216f;

}  // namespace

// Looked up again on every call instead of being cached, so a replaced GameController is picked up
// at once. Only the two upgrade methods and the random coin case come through here; the meters
// work without it.
EconomyController& CalorieController::Economy() {
    GameController* controller = GameController::Instance();
    if (!controller)
        throw std::logic_error("CalorieController needs a GameController in the scene for its capacities.");
    return controller->EconomyController();
}

float CalorieController::Calorie() const {
    return PlayerData::Instance().Calorie();
}

void CalorieController::SetCalorie(float amount) {
    PlayerData& data = PlayerData::Instance();
    const float previous = data.Calorie();
    // The value is read back after the store, so the threshold is tested on the clamped result,
    // not on the request. With capacity 100 and the meter at 98, a request for 130 stores 100 and
    // raises the event with 98; repeating it moves nothing and stays silent.
    data.SetCalorie(ClampMeter(amount, static_cast<float>(CalorieCapacity())));
    if (std::fabs(previous - data.Calorie()) > kChangeThreshold) calorieChanged_.Raise(previous);
}

float CalorieController::Energy() const {
    return PlayerData::Instance().Energy();
}

void CalorieController::SetEnergy(float amount) {
    PlayerData& data = PlayerData::Instance();
    const float previous = data.Energy();
    // The 64-bit capacity becomes a float here, and above 16,777,216 a float no longer holds every
    // whole number, so a very large limit can be slightly rounded.
    data.SetEnergy(ClampMeter(amount, static_cast<float>(EnergyCapacity())));
    if (std::fabs(previous - data.Energy()) > kChangeThreshold) energyChanged_.Raise(previous);
}

float CalorieController::Fatness() const {
    return PlayerData::Instance().Fatness();
}

void CalorieController::SetFatness(float fatness) {
    PlayerData::Instance().SetFatness(ClampMeter(fatness, GameConfig::MaxFatnessRatio));
}

int CalorieController::CalorieCapacity() const {
    return PlayerData::Instance().CalorieCapacity();
}

void CalorieController::CalorieCapacity(int value) {
    PlayerData::Instance().SetCalorieCapacity(value);
    calorieCapacityChanged_.Raise();
}

void CalorieController::SetCalorieCapacity(int amount) {
    PlayerData::Instance().SetCalorieCapacity(amount);
}

std::int64_t CalorieController::EnergyCapacity() const {
    return PlayerData::Instance().EnergyCapacity();
}

void CalorieController::EnergyCapacity(std::int64_t value) {
    PlayerData::Instance().SetEnergyCapacity(value);
    energyCapacityChanged_.Raise();
}

void CalorieController::SetEnergyCapacity(std::int64_t amount) {
    PlayerData::Instance().SetEnergyCapacity(amount);
}

bool CalorieController::IsCalorieFull() const {
    // Compared with >= because a lowered capacity leaves the meter above it, which still has to
    // count as full.
    return Calorie() >= static_cast<float>(CalorieCapacity());
}
bool CalorieController::IsCalorieEmpty() const {
    // Uses the same 0.5 limit as BurnCalorie, so a meter reported as empty is exactly one that
    // refuses to burn. Change both together.
    return Calorie() <= 0.5f;
}
float CalorieController::CaloriePercentage() const {
    // Not limited to 1: a meter of 120 left over a capacity lowered to 100 gives 1.2 until the
    // next write clamps it.
    return Calorie() / static_cast<float>(CalorieCapacity());
}
bool CalorieController::IsEnergyFull() const {
    return Energy() >= static_cast<float>(EnergyCapacity());
}
bool CalorieController::IsEnergyEmpty() const {
    return Energy() <= 0.0f;
}
float CalorieController::EnergyPercentage() const {
    return Energy() / static_cast<float>(EnergyCapacity());
}

void CalorieController::GainCalorie(float amount) {
    SetCalorie(ClampMeter(economy::DecimalAdd(Calorie(), amount), static_cast<float>(CalorieCapacity())));
}

void CalorieController::AddEnergy(float amount) {
    SetEnergy(ClampMeter(economy::DecimalAdd(Energy(), amount), static_cast<float>(EnergyCapacity())));
}

void CalorieController::UseEnergy(float amount) {
    // Spending more than the meter holds leaves 0 and gives the caller no sign of it: 3 minus 5 is
    // clamped from -2 to 0. A caller that needs the full amount has to compare it with Energy()
    // first.
    SetEnergy(ClampMeter(economy::DecimalSubtract(Energy(), amount), static_cast<float>(EnergyCapacity())));
}

void CalorieController::ChangeFatness(float calorie, ICalorieSource* source) {
    fattnessChanged_.Raise(calorie, source);
}

void CalorieController::BurnCalorie(float amount) {
    const float calorie = Calorie();
    if (calorie <= 0.5f) return;
    if (amount > calorie) amount = calorie;

    // Only whole calories burn, and only whole energy pays coins.
    const float burnt = std::trunc(amount);
    // Each stage truncates before feeding the next. With both multipliers at 2, an amount of 5.5
    // burns 5 calories, gains 10 energy and pays 20 coins; an amount of 0.8 burns 0 and pays
    // nothing.
    const float energyGain = std::trunc(_calorieToEnergyMultiplier * burnt);
    const float coinGain = std::trunc(_energyToCoinMultiplier * energyGain);
    PlayerData& data = PlayerData::Instance();
    // Coins follow the energy gained before the energy meter is clamped, so a burn with a full
    // energy meter still pays in full.
    data.SetCoinAmount(data.CoinAmount() + coinGain);

    // The step is the share of the meter being burnt, scaled to the capacity, and uses the
    // untruncated amount: 5.5 out of 50 at capacity 100 gives about -11. The 0.1 limit also keeps
    // a zero amount out of the divisor. It is raised before either meter is written, so listeners
    // still see the old calories and energy but the new coins.
    if (amount > 0.1f) ChangeFatness(-(static_cast<float>(CalorieCapacity()) / (calorie / amount)), nullptr);

    // Truncating the sum also drops a fraction that was already in the meter: 3.9 plus 10 is
    // stored as 13.
    SetEnergy(std::trunc(ClampMeter(Energy() + energyGain, static_cast<float>(EnergyCapacity()))));
    // Works from the calories read at the start, so a change a listener makes to this meter during
    // the events above is replaced here.
    SetCalorie(std::trunc(ClampMeter(calorie - burnt, static_cast<float>(CalorieCapacity()))));
}

void CalorieController::UpgradeCalorieCapacityForOpenLands() {
    // Passing false keeps the open-plot bonus in. The capacity is computed afresh and replaces the
    // old one, so repeated calls do not stack the bonus.
    CalorieCapacity(Economy().GetCalorieCapacity(PlayerData::Instance().CalorieStorageLevel(), false));
}

void CalorieController::UpgradeEnergyCapacityForOpenLands() {
    EnergyCapacity(Economy().GetEnergyCapacity(PlayerData::Instance().EnergyStorageLevel()));
}

float CalorieController::CalculateBurnAmount(MiniGames minigame) {
    GameConfig& config = GameConfig::Instance();
    const int level = PlayerData::Instance().CalorieStorageLevel();
    const float L = static_cast<float>(level);
    // The activities share one curve, base times level to a power, so level 1 burns the plain base
    // whatever the exponent. A base of 2 with exponent 0.5 gives 4 at level 4.
    switch (minigame) {
        case MiniGames::WalkingPad:
            return config.JoggingCalorieBase * economy::Pow(L, config.JoggingCalorieConstant);
        case MiniGames::Boxing:
            return config.BoxingCalorieBase * economy::Pow(L, config.BoxingCalorieConstant);
        case MiniGames::GymCenter:
            return config.SportCenterCalorieBase * economy::Pow(L, config.SportCenterCalorieConstant);
        case MiniGames::Barbell:
            return config.BarbellCalorieBase * economy::Pow(L, config.BarbellCalorieConstant);
        case MiniGames::WallClimb:
            return config.WallClimbCalorieBase * economy::Pow(L, config.WallClimbCalorieConstant);
        case MiniGames::RopeJump:
            return config.RopeSkipCalorieBase * economy::Pow(L, config.RopeSkipCalorieConstant);
        case MiniGames::RandomCoin: {
            const auto scaled =
                Economy().GetCalorieCapacityUpgradePrice(level, false) * kRandomCoinPriceScale;
            // The price passes through a whole number before the last multiplier. At level 1 the
            // excluded initial price makes it 0, leaving only RandomCoinBase; a price of 300
            // scales to about 50.3.
            const float price = static_cast<float>(static_cast<std::uint64_t>(*scaled));
            return config.RandomCoinBase + config.RandomCoinLastConstant * price;
        }
        default:
            return 1.0f;
    }
}

// F(1) = the initial value; every level adds the level times the shared multiplier, and every fifth
// level a step of its own, keeping only whole calories each time.
int CalorieController::FarmCalorie(int level, float initial, float stepMultiplier) {
    GameConfig& config = GameConfig::Instance();
    const float multiplier = config.FarmCalorieMultiplier;
    const float step = config.FarmCapacityIncreaseAmount * stepMultiplier;
    int yield = economy::TruncToInt(initial);
    // Truncation at each level carries into the next, so a closed formula would give other
    // results. With initial 10, multiplier 1.5 and step 5, levels 2 to 5 yield 13, 17, 23 and 35,
    // while the unrounded sum would be 36. Starting at 2 is what makes lower levels yield the
    // initial value.
    for (int l = 2; l <= level; ++l) {
        const float s = l % 5 == 0 ? step : 0.0f;
        yield = economy::TruncToInt(s + (multiplier * static_cast<float>(l) + static_cast<float>(yield)));
    }
    return yield;
}

// The five crops differ only in their initial yield and step multiplier; the level multiplier and
// base step are shared, so tuning those shifts all of them.
int CalorieController::GetBurgerFarmCalorie(int level) {
    GameConfig& c = GameConfig::Instance();
    return FarmCalorie(level, c.InitialBurgerFarmCalorie, c.BurgerFarmCapacityIncreaseMultiplier);
}
int CalorieController::GetGatoradeFarmCalorie(int level) {
    GameConfig& c = GameConfig::Instance();
    return FarmCalorie(level, c.InitialGatoradeFarmCalorie, c.GatoradeFarmCapacityIncreaseMultiplier);
}
int CalorieController::GetPizzaFarmCalorie(int level) {
    GameConfig& c = GameConfig::Instance();
    return FarmCalorie(level, c.InitialPizzaFarmCalorie, c.PizzaFarmCapacityIncreaseMultiplier);
}
int CalorieController::GetDonutFarmCalorie(int level) {
    GameConfig& c = GameConfig::Instance();
    return FarmCalorie(level, c.InitialDonutFarmCalorie, c.DonutFarmCapacityIncreaseMultiplier);
}
int CalorieController::GetStrawberryFarmCalorie(int level) {
    GameConfig& c = GameConfig::Instance();
    return FarmCalorie(level, c.InitialStrawberryFarmCalorie, c.StrawberryFarmCapacityIncreaseMultiplier);
}

// The tree's total grows like a farm's yield; one candy is the total shared by the candies on a full
// tree plus one. At level 1 that share is rounded (halves to even), above it is not.
float CalorieController::CandyCalorie(int level, bool recursiveCheck, float initial) {
    GameConfig& config = GameConfig::Instance();
    const float multiplier = config.SweetTreeCalorieMultiplier;
    const float step = config.SweetTreeIncreaseAmount;
    int total = economy::TruncToInt(initial);
    for (int l = 2; l <= level; ++l) {
        const float s = l % 5 == 0 ? step : 0.0f;
        total = economy::TruncToInt(s + (static_cast<float>(total) + multiplier * static_cast<float>(l)));
    }
    if (recursiveCheck) return static_cast<float>(total);
    // A server count below zero would leave no candies to share among; at least one share is taken.
    const std::int64_t shares = std::max<std::int64_t>(std::int64_t{config.MaxSweetCountOnTree} + 1, 1);
    // Level 1 divides the untruncated initial value instead of the total. With 10 shares, an
    // initial 25 gives 2.5, rounded to 2; with a multiplier of 2, level 2 has a total of 29 and
    // returns 2.9.
    if (level <= 1) return std::nearbyint(initial / static_cast<float>(shares));
    return static_cast<float>(total) / static_cast<float>(shares);
}

float CalorieController::GetGummyBearCalorie(int level, bool recursiveCheck) {
    return CandyCalorie(level, recursiveCheck, GameConfig::Instance().InitialGummyBearCalorie);
}
float CalorieController::GetOraoCalorie(int level, bool recursiveCheck) {
    return CandyCalorie(level, recursiveCheck, GameConfig::Instance().InitialOraoCalorie);
}
float CalorieController::GetJellyBeanCalorie(int level, bool recursiveCheck) {
    return CandyCalorie(level, recursiveCheck, GameConfig::Instance().InitialJellyBeanCalorie);
}
float CalorieController::GetProteinBarCalorie(int level, bool recursiveCheck) {
    return CandyCalorie(level, recursiveCheck, GameConfig::Instance().InitialProteinBarCalorie);
}
float CalorieController::GetCupCakeCalorie(int level, bool recursiveCheck) {
    return CandyCalorie(level, recursiveCheck, GameConfig::Instance().InitialCupcakeCalorie);
}

// Levels 2 to 4 add nothing; every fifth level adds one step.
float CalorieController::AnimalFoodCalorie(float initial) {
    const int level = PlayerData::Instance().CalorieStorageLevel();
    if (level == 1) return initial;
    // The integer division counts completed groups of five levels: level 12 gives 2, so an initial
    // 20 with a step of 3 yields 26. Unlike the farm and candy totals, this is not truncated.
    return initial + GameConfig::Instance().AnimalFoodCalorieIncreaseAmount * static_cast<float>(level / 5);
}

// The animal foods take no level from the caller: the saved calorie storage level is read at each
// call, so yields follow an upgrade at once.
float CalorieController::GetChickenEggCalorie() {
    return AnimalFoodCalorie(GameConfig::Instance().InitialChickenEggCalorie);
}
float CalorieController::GetPigMeatCalorie() {
    return AnimalFoodCalorie(GameConfig::Instance().InitialPigCalorie);
}
float CalorieController::GetCowMeatCalorie() {
    return AnimalFoodCalorie(GameConfig::Instance().InitialCowCalorie);
}
float CalorieController::GetSheepMeatCalorie() {
    return AnimalFoodCalorie(GameConfig::Instance().InitialSheepCalorie);
}
float CalorieController::GetBullMeatCalorie() {
    return AnimalFoodCalorie(GameConfig::Instance().InitialBullCalorie);
}
float CalorieController::GetGoatMeatCalorie() {
    return AnimalFoodCalorie(GameConfig::Instance().InitialGoatCalorie);
}

}  // namespace game
