/*
 * Drives a CalorieController through its public calls and checks burn rates, food yields, the
 * calorie, energy and fatness meters, their capacities, and the events raised on the way. The
 * fixture gives each test fresh controllers with capacities of 220 and 450, and Record turns
 * events into lines of text so that order and old values can be compared in one go. Several yields
 * depend on the calorie storage level held by the PlayerData singleton, so tests set that level
 * before asking. Tests that count events subscribe after the starting values are in place, or
 * clear the log, so that preparation is not counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/numbers/ScientificFloat.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::CalorieController;
using game::MiniGames;
using game::PlayerData;
using Tamvira::FloatingPoint::ScientificFloat;
using Tamvira::FloatingPoint::ScientificFloatPtr;

// Fixture holding the controller under test, the game controller that supplies the opened plot
// count, and the event log. The handlers capture this, so they must not fire once the fixture is
// gone.
class CalorieControllerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        game = &AddGameController();
        calories = &AddCalorieController();
        // These setters raise no capacity event. The values match what the economy gives for level
        // 1 without a bonus, and the clamping and fatness figures below depend on them.
        calories->SetCalorieCapacity(220);
        calories->SetEnergyCapacity(450);
    }

    // Records the meters' events, and the coin event, in the order they come.
    void Record() {
        // The handlers only append, so the log keeps the order in which events were raised. The
        // figure logged is the old value handed over by the event, not the meter's present one.
        calories->CalorieChanged().Subscribe(
            engine::Delegate<float>::Wrap([this](float old) { log.push_back("calorie from " + Text(old)); }));
        calories->EnergyChanged().Subscribe(
            engine::Delegate<float>::Wrap([this](float old) { log.push_back("energy from " + Text(old)); }));
        calories->FattnessChanged().Subscribe(engine::Delegate<float, game::ICalorieSource*>::Wrap(
            [this](float step, game::ICalorieSource* source) {
                // Only the presence of a source is logged, since its identity has no printable
                // form.
                log.push_back("fatness " + Text(step) + (source ? " with source" : ""));
            }));
        // The coin event comes from PlayerData, yet shares the log so that its place among the
        // meter events can be checked.
        PlayerData::Instance().CoinAmountChanged().Subscribe(
            engine::Delegate<ScientificFloatPtr>::Wrap([this](ScientificFloatPtr old) {
                log.push_back("coins from " + Text(static_cast<float>(*old)));
            }));
    }
    // Two decimals hide float noise but still tell 100.04 from 100.10, which the threshold test
    // needs.
    static std::string Text(float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
        return buffer;
    }
    static float Coins() { return static_cast<float>(*PlayerData::Instance().CoinAmount()); }

    game::GameController* game = nullptr;
    CalorieController* calories = nullptr;
    std::vector<std::string> log;
};

// Expected burn amount of one mini game at three calorie storage levels; the test picks a column
// through a pointer to member.
struct BurnRateRow {
    MiniGames kind;
    float atLevel1, atLevel2, atLevel10;
};

TEST_F(CalorieControllerTest, BurnRatesGrowWithThePowerOfTheCalorieStorageLevel) {
    // The expected figures follow base x level^exponent. Boxing is 25 x 2^0.55 = 36.60 at level 2
    // and 25 x 10^0.55 = 88.70 at level 10; the walking pad uses 0.75 and the gym 0.6. Kinds
    // without a rate of their own stay at 1 whatever the level.
    const BurnRateRow rows[] = {
        {MiniGames::WalkingPad, 55.0f, 92.499f, 309.29f},
        {MiniGames::Boxing, 25.0f, 36.60f, 88.70f},
        {MiniGames::RopeJump, 15.0f, 21.96f, 53.22f},
        {MiniGames::GymCenter, 150.0f, 227.36f, 597.16f},
        {MiniGames::Barbell, 150.0f, 227.36f, 597.16f},
        {MiniGames::WallClimb, 150.0f, 219.62f, 532.22f},
        {MiniGames::CandyTree, 1.0f, 1.0f, 1.0f},
        {MiniGames::None, 1.0f, 1.0f, 1.0f},
        {MiniGames::Farm, 1.0f, 1.0f, 1.0f},
        {MiniGames::Animal, 1.0f, 1.0f, 1.0f},
        {MiniGames::GatoradeFarm, 1.0f, 1.0f, 1.0f},
    };
    // Each pair joins a storage level to the column holding its expected values, so a level cannot
    // be checked against the wrong column.
    for (const auto& [level, pick] :
         {std::pair{1, &BurnRateRow::atLevel1}, std::pair{2, &BurnRateRow::atLevel2},
          std::pair{10, &BurnRateRow::atLevel10}}) {
        PlayerData::Instance().SetCalorieStorageLevel(level);
        for (const BurnRateRow& r : rows)
            EXPECT_NEAR(calories->CalculateBurnAmount(r.kind), r.*pick, 0.01f)
                << static_cast<int>(r.kind) << " at " << level;
    }
}

// The random coin is worth the base plus a share of the next calorie upgrade's price, which is nothing
// at level 1.
TEST_F(CalorieControllerTest, TheRandomCoinIsWorthItsBaseAtLevelOneAndMoreAbove) {
    EXPECT_EQ(calories->CalculateBurnAmount(MiniGames::RandomCoin), 150.0f);
    // The expected sum is 150 + 20.25 = 170.25, which a float holds exactly, so no tolerance is
    // needed.
    PlayerData::Instance().SetCalorieStorageLevel(2);
    // 484.67 x 0.16777216 = 81.3, kept whole.
    EXPECT_EQ(calories->CalculateBurnAmount(MiniGames::RandomCoin), 150.0f + 0.25f * 81.0f);
}

// Each level adds its own number, and the fifth adds a larger step that differs by farm. For the
// burger farm: 50, then +2, +3, +4 gives 59, and level 5 adds 5 + 30 to reach 94.
TEST_F(CalorieControllerTest, FarmYieldsAddAStepEveryFifthLevel) {
    CalorieController& c = *calories;
    const std::pair<std::function<int(int)>, std::vector<int>> rows[] = {
        {[&c](int l) { return c.GetBurgerFarmCalorie(l); }, {50, 52, 55, 59, 94}},
        {[&c](int l) { return c.GetGatoradeFarmCalorie(l); }, {300, 302, 305, 309, 350}},
        {[&c](int l) { return c.GetPizzaFarmCalorie(l); }, {900, 902, 905, 909, 956}},
        {[&c](int l) { return c.GetDonutFarmCalorie(l); }, {2000, 2002, 2005, 2009, 2062}},
        {[&c](int l) { return c.GetStrawberryFarmCalorie(l); }, {150, 152, 155, 159, 197}},
    };
    for (const auto& row : rows) {
        for (int level = 1; level <= 5; ++level) EXPECT_EQ(row.first(level), row.second[level - 1]) << level;
        EXPECT_EQ(row.first(0), row.second[0]) << "levels below 1 yield as level 1";
    }
}

// With the flag false the call returns one candy's share, with true the whole tree. A gummy bear
// tree holds 200 at level 1 and 202 at level 2, so a candy is 200 / 25 = 8 and 202 / 25 = 8.08.
TEST_F(CalorieControllerTest, ACandyIsTheTreesTotalSharedByTwentyFiveCandies) {
    CalorieController& c = *calories;
    struct Row {
        std::function<float(int, bool)> candy;
        float s1, s2, s5;
    };
    const Row rows[] = {
        {[&c](int l, bool r) { return c.GetGummyBearCalorie(l, r); }, 8.0f, 8.08f, 10.56f},
        {[&c](int l, bool r) { return c.GetOraoCalorie(l, r); }, 32.0f, 32.08f, 34.56f},
        {[&c](int l, bool r) { return c.GetJellyBeanCalorie(l, r); }, 64.0f, 64.08f, 66.56f},
        {[&c](int l, bool r) { return c.GetProteinBarCalorie(l, r); }, 96.0f, 96.08f, 98.56f},
        {[&c](int l, bool r) { return c.GetCupCakeCalorie(l, r); }, 128.0f, 128.08f, 130.56f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(r.candy(1, false), r.s1);
        EXPECT_FLOAT_EQ(r.candy(2, false), r.s2);
        EXPECT_FLOAT_EQ(r.candy(5, false), r.s5);
    }
    // The same level gave 10.56 a candy above, and 10.56 x 25 = 264.
    EXPECT_EQ(c.GetGummyBearCalorie(5, true), 264.0f) << "the tree's total";

    // Level 1 rounds its share, halves to even; a count the server sets below zero still shares once.
    ReceiveServerSettings({{"initialGummyBearCalorie", 212.5}, {"maxSweetCountOnTree", -7}});
    // 212.5 lies halfway between two whole numbers and goes to the even 212. Dividing by the raw
    // count of -7 would give a negative candy; it is divided by 1 instead.
    EXPECT_EQ(c.GetGummyBearCalorie(1, false), 212.0f);
}

TEST_F(CalorieControllerTest, AnimalFoodAddsAStepEveryFifthCalorieStorageLevel) {
    // Levels 1 to 4 share one value, and each completed group of five adds 25: level 5 gives 105
    // and level 10 gives 130.
    const std::pair<int, float> eggs[] = {{1, 80.0f}, {2, 80.0f}, {4, 80.0f}, {5, 105.0f}, {10, 130.0f}};
    for (const auto& [level, calorie] : eggs) {
        PlayerData::Instance().SetCalorieStorageLevel(level);
        EXPECT_EQ(calories->GetChickenEggCalorie(), calorie) << level;
    }
    // The loop left the storage level at 10, so these figures already include two steps.
    EXPECT_EQ(calories->GetPigMeatCalorie(), 65.0f);
    EXPECT_EQ(calories->GetCowMeatCalorie(), 90.0f);
    EXPECT_EQ(calories->GetSheepMeatCalorie(), 200.0f);
    EXPECT_EQ(calories->GetBullMeatCalorie(), 550.0f);
    EXPECT_EQ(calories->GetGoatMeatCalorie(), 800.0f);
}

TEST_F(CalorieControllerTest, MetersAnnounceOnlyMovesOfMoreThanFiveHundredthsWithTheOldValue) {
    calories->SetCalorie(100.0f);
    calories->SetEnergy(100.0f);
    Record();
    // A move of 0.04 is under the threshold of 0.05: the value is kept but no event is raised. The
    // next move, from 100.04 to 100.10, is 0.06 and reports 100.04, which shows that the silent
    // value became the old one.
    calories->SetCalorie(100.04f);
    calories->SetEnergy(99.96f);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(calories->Calorie(), 100.04f) << "stored silently";
    calories->SetCalorie(100.10f);
    calories->SetEnergy(99.90f);
    // Both values lie outside the meters and are clamped, to the capacity of 220 and to 0, with
    // one event each.
    calories->SetCalorie(500.0f);
    calories->SetEnergy(-3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"calorie from 100.04", "energy from 99.96",
                                             "calorie from 100.10", "energy from 99.90"}));
    EXPECT_EQ(calories->Calorie(), 220.0f);
    EXPECT_EQ(calories->Energy(), 0.0f);
}

TEST_F(CalorieControllerTest, MeterSumsAreDecimalAndClamped) {
    calories->SetEnergyCapacity(2000);
    calories->SetEnergy(1234.5678f);
    // Adding nothing still passes the value through the decimal sum, which cuts 1234.5678 to
    // 1234.568.
    calories->AddEnergy(0.0f);
    EXPECT_EQ(calories->Energy(), 1234.568f) << "taken at seven significant digits";
    // Ten plain float additions of 0.1 end at 1.0000001, so the exact comparison with 1 fails if
    // the sum stops being decimal.
    for (int i = 0; i < 10; ++i) calories->GainCalorie(0.1f);
    EXPECT_EQ(calories->Calorie(), 1.0f);
    calories->UseEnergy(5000.0f);
    EXPECT_EQ(calories->Energy(), 0.0f);
    calories->AddEnergy(5000.0f);
    EXPECT_EQ(calories->Energy(), 2000.0f);
    // Fatness has its own fixed range of 0 to 65, unrelated to the two capacities.
    calories->SetFatness(80.0f);
    EXPECT_EQ(calories->Fatness(), 65.0f);
    calories->SetFatness(-1.0f);
    EXPECT_EQ(calories->Fatness(), 0.0f);
}

TEST_F(CalorieControllerTest, CapacityPropertyWritesAnnounceAndALoweredCapacityLeavesTheMeter) {
    int calorieCapacityChanges = 0, energyCapacityChanges = 0;
    calories->CalorieCapacityChanged().Subscribe(engine::Delegate<>::Wrap([&] { ++calorieCapacityChanges; }));
    calories->EnergyCapacityChanged().Subscribe(engine::Delegate<>::Wrap([&] { ++energyCapacityChanges; }));
    calories->SetCalorie(200.0f);
    // The one-argument CalorieCapacity overload announces even when the value stays at 220,
    // whereas SetCalorieCapacity changes the value silently. Hence two calorie events and one
    // energy event from five writes.
    calories->CalorieCapacity(220);
    calories->CalorieCapacity(100);
    calories->EnergyCapacity(450);
    calories->SetCalorieCapacity(90);
    calories->SetEnergyCapacity(300);
    EXPECT_EQ(calorieCapacityChanges, 2) << "every property write, changed or not";
    EXPECT_EQ(energyCapacityChanges, 1);
    EXPECT_EQ(calories->Calorie(), 200.0f);
    // The meter still holds 200 against a capacity of 90, so fullness must accept a value above
    // the capacity and the percentage may pass 1.
    EXPECT_TRUE(calories->IsCalorieFull());
    EXPECT_GT(calories->CaloriePercentage(), 1.0f);
}

TEST_F(CalorieControllerTest, OpenPlotUpgradesSetTheCapacitiesOfTheSavedLevelsWithTheBonus) {
    ReceiveServerSettings({{"bonusCapacityPerOpenLandEnabled", true}});
    game->SetOpenedGridCountProvider([] { return 5; });
    // Only the calorie level is raised, so the calorie capacity is 396 + 200 = 596 from level 2,
    // while energy stays at level 1 with 450 + 400 = 850.
    PlayerData::Instance().SetCalorieStorageLevel(2);
    int announced = 0;
    calories->CalorieCapacityChanged().Subscribe(engine::Delegate<>::Wrap([&] { ++announced; }));
    calories->EnergyCapacityChanged().Subscribe(engine::Delegate<>::Wrap([&] { ++announced; }));
    calories->UpgradeCalorieCapacityForOpenLands();
    calories->UpgradeEnergyCapacityForOpenLands();
    EXPECT_EQ(calories->CalorieCapacity(), 596);
    EXPECT_EQ(calories->EnergyCapacity(), 850);
    EXPECT_EQ(announced, 2);
}

// One burn: the meters and amount before it, the meters and coins after it, and the exact events
// in order. An empty event list means the burn does nothing at all.
struct BurnCase {
    const char* what;
    float calorie, energy, amount;
    float calorieAfter, energyAfter, coinsAfter;
    std::vector<std::string> events;
};

// Whole calories become twice the energy and four times the coins; the meters keep their whole parts.
TEST_F(CalorieControllerTest, BurningTurnsWholeCaloriesIntoEnergyAndCoinsInAFixedEventOrder) {
    // The fatness steps equal 220 times the share of the meter burnt: 10 of 100 gives -22, 0.9 of
    // 100 gives -1.98, and 50 asked of 30.7 stops at the whole -220. In that last case 30 whole
    // calories give 60 energy and 120 coins. The coin event comes even when no coins are earned,
    // but a meter without one whole calorie raises nothing.
    const BurnCase cases[] = {
        {"ten calories",
         100.0f,
         20.0f,
         10.0f,
         90.0f,
         40.0f,
         40.0f,
         {"coins from 0.00", "fatness -22.00", "energy from 20.00", "calorie from 100.00"}},
        {"less than a whole calorie",
         100.0f,
         12.7f,
         0.9f,
         100.0f,
         12.0f,
         0.0f,
         {"coins from 0.00", "fatness -1.98", "energy from 12.70"}},
        {"more than the meter",
         30.7f,
         0.0f,
         50.0f,
         0.0f,
         60.0f,
         120.0f,
         {"coins from 0.00", "fatness -220.00", "energy from 0.00", "calorie from 30.70"}},
        {"a full energy meter",
         100.0f,
         450.0f,
         10.0f,
         90.0f,
         450.0f,
         40.0f,
         {"coins from 0.00", "fatness -22.00", "calorie from 100.00"}},
        {"a fraction of a calorie burnt without fatness",
         10.0f,
         5.0f,
         0.05f,
         10.0f,
         5.0f,
         0.0f,
         {"coins from 0.00"}},
        {"an empty meter", 0.5f, 5.0f, 10.0f, 0.5f, 5.0f, 0.0f, {}},
    };
    Record();
    for (const BurnCase& c : cases) {
        PlayerData::Instance().SetCoinAmount(ScientificFloat::Zero());
        calories->SetCalorie(c.calorie);
        calories->SetEnergy(c.energy);
        // Setting the coins and meters raises events too, so the log is emptied just before the
        // burn.
        log.clear();
        calories->BurnCalorie(c.amount);
        EXPECT_EQ(calories->Calorie(), c.calorieAfter) << c.what;
        EXPECT_EQ(calories->Energy(), c.energyAfter) << c.what;
        EXPECT_FLOAT_EQ(Coins(), c.coinsAfter) << c.what;
        EXPECT_EQ(log, c.events) << c.what;
    }
}

TEST_F(CalorieControllerTest, AFatnessStepCarriesItsSource) {
    // The source needs no behaviour, as only its address travels with the event.
    struct Tree : game::ICalorieSource {
    } tree;
    Record();
    // If the controller summed the steps itself, +3 and -1 would leave a fatness of 2 rather than
    // 0.
    calories->ChangeFatness(3.0f, &tree);
    calories->ChangeFatness(-1.0f, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"fatness 3.00 with source", "fatness -1.00"}));
    EXPECT_EQ(calories->Fatness(), 0.0f) << "the avatar applies the step, not the controller";
}

}  // namespace
