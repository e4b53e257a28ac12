/*
 * Checks the EconomyController's capacities, upgrade prices, level caps and open plot bonus
 * against tables of expected values. The controller asks for the opened plot count through a
 * callback, which the fixture answers from a field that tests change at will. Server settings
 * switch the bonus on or replace defaults in the middle of a test. Reached caps are observed as
 * analytics events, which needs the hub started first and its events drained after each query.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/analytics/ZanAnalyticsController.h"
#include "engine/core/SceneObject.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/economy/EconomyController.h"
#include "platform/analytics/EngineAnalytics.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::EconomyController;
using Tamvira::FloatingPoint::ScientificFloatPtr;

class EconomyControllerTest : public testsupport::game::GameCoreTest {
  protected:
    // The lambda reads openedGridCount at each call, so a test can change the count without
    // rebuilding the controller. The field is declared after economy and is initialised later, so
    // the callback must not be run during construction.
    EconomyController economy{[this] { return openedGridCount; }};
    int openedGridCount = 4;

    // The analytics hub running, so that the cap events reach the engine analytics stand-in.
    void StartAnalytics() {
        engine::SceneObject::Create("Analytics").AddComponent<ZantraAds::ZanAnalyticsController>();
        // The hub needs frames to start. Events it sends while starting are cleared next, so the
        // first case sees only its own.
        RunFrames(2);
        platform::DefaultEngineAnalytics::Instance().ClearEvents();
    }
    std::vector<std::string> SentEvents() {
        ZantraAds::ZanAnalyticsController::ReportEvents(true);
        std::vector<std::string> names;
        for (const auto& e : platform::DefaultEngineAnalytics::Instance().Events()) names.push_back(e.Name);
        platform::DefaultEngineAnalytics::Instance().ClearEvents();
        return names;
    }
};

void ExpectPrice(const ScientificFloatPtr& price, double expected, const std::string& what) {
    // The tolerance is relative because prices run from hundreds to over a million: 0.06 at 300,
    // about 265 at 1326357.6. The small constant keeps it above zero for an expected price of 0.
    EXPECT_NEAR(static_cast<double>(*price), expected, expected * 2e-4 + 1e-9) << what;
}

struct CapacityRow {
    int level;
    int calorie;
    std::int64_t energy;
};

TEST_F(EconomyControllerTest, CapacitiesGrowWithTheStorageLevelUpToTheCap) {
    // From level 2 the calorie capacity is 198 a level, and energy is that x level x 1.25 cut to a
    // whole number: level 3 gives 594 and 594 x 3 x 1.25 = 2227.5, so 2227. Level 1 has its own
    // initial values. Level 120 repeats the row of level 90, where the cap lies.
    const CapacityRow rows[] = {
        {1, 220, 450},     {2, 396, 990},     {3, 594, 2227},       {4, 792, 3960},        {5, 990, 6187},
        {10, 1980, 24750}, {20, 3960, 99000}, {90, 17820, 2004750}, {120, 17820, 2004750},
    };
    for (const CapacityRow& r : rows) {
        EXPECT_EQ(economy.GetCalorieCapacity(r.level, false), r.calorie) << r.level;
        EXPECT_EQ(economy.GetEnergyCapacity(r.level), r.energy) << r.level;
    }
}

struct PriceRow {
    int level;
    double price;  // the three capacity curves share their defaults
};

TEST_F(EconomyControllerTest, CapacityAndBarnPricesGrowFromTheInitialPrice) {
    const PriceRow rows[] = {{1, 300},    {2, 484.67},  {3, 709.3},    {4, 978.1},
                             {5, 1295.1}, {10, 3757.5}, {20, 15174.9}, {90, 1326357.6}};
    for (const PriceRow& r : rows) {
        const std::string at = "level " + std::to_string(r.level);
        // With the second argument true, level 1 shows the initial price of 300; with false it is
        // free, as checked below.
        ExpectPrice(economy.GetCalorieCapacityUpgradePrice(r.level, true), r.price, "calorie " + at);
        ExpectPrice(economy.GetEnergyCapacityUpgradePrice(r.level, true), r.price, "energy " + at);
        ExpectPrice(economy.GetStorageUpgradePrice(r.level, true, false), r.price, "barn " + at);
    }
    // Buying the first level costs nothing; levels below 1 are priced as level 1.
    EXPECT_EQ(economy.GetCalorieCapacityUpgradePrice(1, false), 0);
    EXPECT_EQ(economy.GetEnergyCapacityUpgradePrice(1, false), 0);
    EXPECT_EQ(economy.GetStorageUpgradePrice(1, false, false), 0);
    EXPECT_EQ(economy.GetCalorieCapacityUpgradePrice(0, false), 0);
    ExpectPrice(economy.GetCalorieCapacityUpgradePrice(-3, true), 300, "below level 1");
    // The capacity prices have no cap.
    EXPECT_GT(economy.GetCalorieCapacityUpgradePrice(95, true),
              economy.GetCalorieCapacityUpgradePrice(90, true));
}

TEST_F(EconomyControllerTest, WorkerPricesAndCapacitiesFollowTheirLevel) {
    EXPECT_EQ(economy.GetWorkerUpgradePrice(0, false, false), 0);
    ExpectPrice(economy.GetWorkerUpgradePrice(0, true, false), 132, "unhired, shown");
    // The prices follow 132 x 2^(0.6 x level), so five levels multiply the price by 8: 132 x 8 =
    // 1056 at level 5 and 8448 at level 10.
    const PriceRow rows[] = {{1, 200.07}, {2, 303.25}, {3, 459.64}, {5, 1056}, {10, 8448}};
    for (const PriceRow& r : rows)
        ExpectPrice(economy.GetWorkerUpgradePrice(r.level, false, true), r.price, std::to_string(r.level));
    // Unlike the two capacity prices, the worker price stops growing at level 90.
    EXPECT_EQ(economy.GetWorkerUpgradePrice(95, true, false), economy.GetWorkerUpgradePrice(90, true, false));
    EXPECT_EQ(economy.GetWorkerUpgradePrice(-1, false, false), 0);

    // Each level after the first adds half a unit: level 10 gives 2 + 9 x 0.5 = 6.5. Level 0 is
    // treated as level 1.
    const std::pair<int, float> capacities[] = {{0, 2.0f}, {1, 2.0f}, {2, 2.5f}, {3, 3.0f}, {10, 6.5f}};
    for (const auto& [level, capacity] : capacities)
        EXPECT_FLOAT_EQ(economy.GetWorkerCapacity(level), capacity) << level;
}

// A query and the event names it must send, in order; an empty list demands silence.
struct CapCase {
    const char* what;
    std::function<void(EconomyController&)> query;
    std::vector<std::string> sent;
};

// Only a price query with both flags false reports a reached cap; capacities cap silently.
TEST_F(EconomyControllerTest, AReachedCapIsReportedOnlyByQueriesThatAskForIt) {
    StartAnalytics();
    const std::vector<std::string> storage{"storageLevelReachedMax"};
    const std::vector<std::string> worker{"workerLevelReachedMax"};
    const CapCase cases[] = {
        {"barn price at 95", [](EconomyController& e) { e.GetStorageUpgradePrice(95, false, false); },
         storage},
        {"barn price at 89", [](EconomyController& e) { e.GetStorageUpgradePrice(89, false, false); }, {}},
        {"barn price with initial",
         [](EconomyController& e) { e.GetStorageUpgradePrice(95, true, false); },
         {}},
        {"barn price initialising",
         [](EconomyController& e) { e.GetStorageUpgradePrice(95, false, true); },
         {}},
        {"worker price at 90, twice",
         [](EconomyController& e) {
             // Two identical queries send two events, so reports are not merged or remembered
             // between calls.
             e.GetWorkerUpgradePrice(90, false, false);
             e.GetWorkerUpgradePrice(90, false, false);
         },
         {"workerLevelReachedMax", "workerLevelReachedMax"}},
        {"worker price with initial",
         [](EconomyController& e) { e.GetWorkerUpgradePrice(90, true, false); },
         {}},
        {"capacities at 120",
         [](EconomyController& e) {
             e.GetCalorieCapacity(120, false);
             e.GetEnergyCapacity(120);
         },
         {}},
        {"storage cap check", [](EconomyController& e) { EXPECT_EQ(e.CheckMaxUpgradeLevel(90, false), 90); },
         storage},
        {"silent worker cap check",
         [](EconomyController& e) { EXPECT_EQ(e.CheckMaxWorkerUpgradeLevel(91, true), 90); },
         {}},
        {"worker cap check",
         [](EconomyController& e) { EXPECT_EQ(e.CheckMaxWorkerUpgradeLevel(90, false), 90); }, worker},
    };
    // SentEvents drains the events, so no case sees those of the case before it.
    for (const CapCase& c : cases) {
        c.query(economy);
        EXPECT_EQ(SentEvents(), c.sent) << c.what;
    }
    // Asking with the initial flag keeps the query silent but still applies the cap, so levels 95
    // and 90 cost the same.
    EXPECT_EQ(economy.GetStorageUpgradePrice(95, true, false),
              economy.GetStorageUpgradePrice(90, true, false));
}

TEST_F(EconomyControllerTest, TheOpenPlotBonusCountsFromTheFourthPlotWhenSwitchedOn) {
    openedGridCount = 5;
    EXPECT_EQ(economy.GetCalorieCapacity(1, false), 220) << "off by default";
    EXPECT_EQ(economy.GetEnergyCapacity(1), 450);

    ReceiveServerSettings({{"bonusCapacityPerOpenLandEnabled", true}});
    // With five plots open, the fourth and fifth count: 2 x 100 calories and 2 x 200 energy.
    EXPECT_EQ(economy.GetBonusCalorieCapacityForOpenLands(), 200);
    EXPECT_EQ(economy.GetBonusEnergyCapacityForOpenLands(), 400);
    EXPECT_EQ(economy.GetCalorieCapacity(1, false), 420);
    EXPECT_EQ(economy.GetCalorieCapacity(1, true), 420)
        << "level 1 adds the bonus even when told to ignore it";
    EXPECT_EQ(economy.GetCalorieCapacity(2, true), 396);
    EXPECT_EQ(economy.GetCalorieCapacity(2, false), 596);
    EXPECT_EQ(economy.GetEnergyCapacity(1), 850);
    // Energy is built from 396, giving 396 x 2 x 1.25 = 990 before the 400 is added. Starting from
    // 596, which already has the calorie bonus, would count the plots twice and give 1890.
    EXPECT_EQ(economy.GetEnergyCapacity(2), 990 + 400)
        << "the calorie capacity without its bonus, then the energy bonus";

    // Fewer plots than the bonus starts from must give 0, not a negative bonus that would shrink
    // the capacity.
    openedGridCount = 2;
    EXPECT_EQ(economy.GetBonusCalorieCapacityForOpenLands(), 0);
    EXPECT_EQ(economy.GetBonusEnergyCapacityForOpenLands(), 0);
}

// Server values that do not fit the result saturate instead of overflowing.
TEST_F(EconomyControllerTest, OutsizedServerValuesSaturate) {
    // Keep the setting keys exactly as spelled, including bonusCalorieCapatiyPerOpenLand. If that
    // key were not matched, 997 counted plots at the default 100 would give 99700 and the
    // saturation check would fail.
    ReceiveServerSettings({{"initialCalorieCapacity", 1e30},
                           {"bonusCapacityPerOpenLandEnabled", true},
                           {"bonusCalorieCapatiyPerOpenLand", 2147483647},
                           {"bonusEnergyCapacityPerOpenLand", 2147483647}});
    openedGridCount = 1000;
    EXPECT_EQ(economy.GetBonusCalorieCapacityForOpenLands(), 2147483647);
    EXPECT_EQ(economy.GetCalorieCapacity(1, false), 2147483647);
    EXPECT_EQ(economy.GetCalorieCapacity(50, true), 2147483647);
    // Energy is a 64-bit result, so it is checked only for staying positive, which a wrapped
    // product might not.
    EXPECT_GT(economy.GetEnergyCapacity(50), 0);
}

}  // namespace
