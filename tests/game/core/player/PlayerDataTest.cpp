/*
 * Checks PlayerData, the typed front of the PlayerStats store: defaults on a fresh load, clamping,
 * events, coin amounts and the saved position. Tests write through PlayerData's setters and read
 * back through its getters, and go to the store itself where the stored form matters or a setter
 * must be bypassed. PlayerData is reached through a single instance, so handlers that refer to
 * short-lived locals have to be removed again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "engine/prefs/Prefs.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/config/GameConfig.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "stats/store/PlayerStats.h"
#include "stats/text/ObjectStat.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::PlayerData;
using game::StatKeys;
using Tamvira::FloatingPoint::ScientificFloat;
using Tamvira::FloatingPoint::ScientificFloatPtr;
using ZantraGM::YolStats::PlayerStats;

class PlayerDataTest : public testsupport::game::GameCoreTest {
  protected:
    PlayerData& data() { return PlayerData::Instance(); }
};

// One row of the expected stat table. The position of a row counts, since rows are matched to the
// table by index.
struct DefaultCase {
    const char* key;
    const char* text;  // the stat's value as text after a fresh load
};

// A fresh installation: every stat in table order with its default, all of them in the export.
TEST_F(PlayerDataTest, AFreshInstallationLoadsEveryStatWithItsDefaultInTableOrder) {
    // Held by name so that the c_str() pointers in the two price rows stay valid for the whole
    // test.
    const std::string& prices = game::GameConfig::DefaultLandPrices();
    const DefaultCase cases[] = {
        {"PlayerLevel", "1"},
        {"FirstLevelCompleted", "False"},
        {"Vibration", "True"},
        {"OpenedGrids", "4749,4849,4850,5951"},
        {"Energy", "15"},
        {"EnergyCapacity", "150"},
        {"Calorie", "0"},
        {"CalorieCapacity", "30"},
        {"Fatness", "0"},
        {"GridPrices", prices.c_str()},
        {"GridsRemainingPrices", prices.c_str()},
        {"QuitTime", "0"},
        {"TreeCandyCounts", R"({"_list":[]})"},
        {"TreeCandyIndexes", R"({"_list":[]})"},
        {"Worker1Level", "0"},
        {"Worker2Level", "0"},
        {"Worker3Level", "0"},
        {"BarnLevel", "0"},
        {"SweetStorageLevel", "0"},
        {"MeatStorageLevel", "0"},
        {"EnergyStorageLevel", "1"},
        {"CalorieStorageLevel", "1"},
        {"CoinAmount", ""},
        {"StoredCandyAmount", "0"},
        {"StoredMeatAmount", "0"},
        {"GridsRewardedOpenRemainings", "5449:1"},
        {"GridsRewardedOpenInitials", "5449:1"},
        {"CompletedTutorials", ""},
        {"CompletedTutorialsV113", ""},
        {"LastPosition", R"({"_list":[]})"},
        {"ScooterRemainingTime", "0"},
        {"FreeRewardedWatched", "False"},
        {"ScooterUsedFirstTime", "False"},
        {"GridColorIndex", "0"},
        {"SelectedLanguageIndex", "0"},
        {"DeviceLanguageTaken", "0"},
        {"IsRewardedLandAdded", "False"},
        {"DoubleRewardCounter", "0"},
        {"Day", "0"},
        {"CalorieBurn", "0"},
        {"WalkingDistance", "0"},
    };
    const auto& table = *PlayerData::Stats();
    // Must stop the test on a mismatch: the loop below indexes cases by position and would run
    // past its end if the table were longer.
    ASSERT_EQ(table.Count(), std::size(cases));
    std::size_t i = 0;
    for (const auto& [key, stat] : table) {
        EXPECT_EQ(key, cases[i].key);
        EXPECT_EQ(stat->StringValue(), cases[i].text) << key;
        EXPECT_TRUE(engine::Prefs::HasKey(key)) << key << ": the load writes a missing default";
        ++i;
    }

    std::string json;
    // The parse below needs valid text, so a failed export ends the test here. The export is
    // checked for its keys only, not for values or order.
    ASSERT_TRUE(PlayerStats::TryGetPlayerDataAsJsonString(true, json));
    const engine::Json exported = engine::Json::parse(json);
    for (const DefaultCase& c : cases) EXPECT_TRUE(exported.contains(c.key)) << c.key;

    EXPECT_EQ(data().CoinAmount(), 0);
    // The stored list is empty at this point, and a position without coordinates reads as the
    // origin.
    EXPECT_EQ(data().PlayerLastPosition(), engine::Vector3::Zero());
    EXPECT_EQ(data().QuitTime().Ticks(), 0);
}

// Each write lies just outside a limit or far beyond it, and the getter must return the limit
// itself. Out-of-range input is neither rejected nor ignored.
TEST_F(PlayerDataTest, WritesAreClampedToEachStatsRange) {
    data().SetPlayerLevel(0);
    EXPECT_EQ(data().PlayerLevel(), 1);
    data().SetCurrentSelectedLanguageIndex(40);
    EXPECT_EQ(data().CurrentSelectedLanguageIndex(), 30);
    data().SetDeviceLanguageTaken(3);
    EXPECT_EQ(data().DeviceLanguageTaken(), 2);
    data().SetEnergy(-5.0f);
    EXPECT_EQ(data().Energy(), 0.0f);
    // The expected limit is 2 to the power of 31. A float cannot hold 2147483647 and rounds it to
    // 2147483648, so the comparison uses that value.
    data().SetEnergy(3e9f);
    EXPECT_EQ(data().Energy(), 2147483648.0f);
    // The lower limit of a capacity equals its default: 100 is raised to 150 here, and -1 becomes
    // 30 for calories below.
    data().SetEnergyCapacity(100);
    EXPECT_EQ(data().EnergyCapacity(), 150);
    data().SetCalorieCapacity(-1);
    EXPECT_EQ(data().CalorieCapacity(), 30);
    data().SetCalorieStorageLevel(0);
    EXPECT_EQ(data().CalorieStorageLevel(), 1);
}

struct EventCase {
    const char* name;
    // Filled with pointers to member functions, which std::function calls on the PlayerData passed
    // in.
    std::function<engine::Event<>&(PlayerData&)> event;
    std::function<void(PlayerData&)> write;  // writes the value the stat already holds after its first run
    int raisesPerWrite;
};

// The model's events come with every write through their setter, changed value or not.
TEST_F(PlayerDataTest, EventsComeWithEveryWriteAndWorkerHiresOnlyWithLevelOne) {
    // Worker1Opened has two rows because its setter raises it for level 1 but not for level 2.
    const EventCase cases[] = {
        {"LandOpened", &PlayerData::LandOpened, [](PlayerData& d) { d.SetOpenedGrids("4749"); }, 1},
        {"Worker1Opened at 1", &PlayerData::Worker1Opened, [](PlayerData& d) { d.SetWorker1Level(1); }, 1},
        {"Worker1Opened at 2", &PlayerData::Worker1Opened, [](PlayerData& d) { d.SetWorker1Level(2); }, 0},
        {"Worker2Opened", &PlayerData::Worker2Opened, [](PlayerData& d) { d.SetWorker2Level(1); }, 1},
        {"Worker3Opened", &PlayerData::Worker3Opened, [](PlayerData& d) { d.SetWorker3Level(1); }, 1},
        {"SweetStorageLevelChanged", &PlayerData::SweetStorageLevelChanged,
         [](PlayerData& d) { d.SetSweetStorageLevel(4); }, 1},
        {"MeatStorageLevelChanged", &PlayerData::MeatStorageLevelChanged,
         [](PlayerData& d) { d.SetMeatStorageLevel(4); }, 1},
        {"EnergyStorageLevelChanged", &PlayerData::EnergyStorageLevelChanged,
         [](PlayerData& d) { d.SetEnergyStorageLevel(1); }, 1},
        {"CalorieStorageLevelChanged", &PlayerData::CalorieStorageLevelChanged,
         [](PlayerData& d) { d.SetCalorieStorageLevel(3); }, 1},
        {"StoredCandyAmountChanged", &PlayerData::StoredCandyAmountChanged,
         [](PlayerData& d) { d.SetStoredCandyAmount(2.5f); }, 1},
        {"StoredMeatAmountChanged", &PlayerData::StoredMeatAmountChanged,
         [](PlayerData& d) { d.SetStoredMeatAmount(0.0f); }, 1},
    };
    for (const EventCase& c : cases) {
        int raised = 0;
        // Kept in a variable because the same delegate is needed again to unsubscribe.
        const auto handler = engine::Delegate<>::Wrap([&raised] { ++raised; });
        c.event(data()).Subscribe(handler);
        c.write(data());
        // The second write repeats the value just stored, so a setter that raised only on a change
        // would give 1 instead of 2.
        c.write(data());
        // The handler refers to raised, which ends with this iteration. Left subscribed, it would
        // touch a dead counter at the next raise.
        c.event(data()).Unsubscribe(handler);
        EXPECT_EQ(raised, 2 * c.raisesPerWrite) << c.name;
    }
}

TEST_F(PlayerDataTest, CoinWritesRoundToThreeDigitsInPlaceAndAnnounceThePreviousAmount) {
    std::vector<ScientificFloatPtr> previous;
    data().CoinAmountChanged().Subscribe(engine::Delegate<ScientificFloatPtr>::Wrap(
        [&previous](ScientificFloatPtr p) { previous.push_back(p); }));

    // The prefix has more digits than are kept: 1.23456 becomes 1.235.
    const auto written = std::make_shared<ScientificFloat>(1.23456f, 3);
    data().SetCoinAmount(written);
    EXPECT_FLOAT_EQ(written->Prefix(), 1.235f) << "rounded on the caller's own object";
    // The same pointer comes back, so the store shares the caller's object instead of copying it.
    // Changing that object later changes the stored amount too.
    EXPECT_EQ(data().CoinAmount().get(), written.get());
    data().SetCoinAmount(written);  // the same amount again still announces
    // A negative amount is stored as zero, yet the write still announces the amount that was there
    // before.
    data().SetCoinAmount(std::make_shared<ScientificFloat>(-2.0f, 1));
    EXPECT_EQ(data().CoinAmount(), 0);

    ASSERT_EQ(previous.size(), 3u);
    // Three writes give three announcements: zero before the first, then the shared object before
    // both the second and the third.
    EXPECT_EQ(previous[0], 0);
    EXPECT_EQ(previous[1].get(), written.get());
    EXPECT_EQ(previous[2].get(), written.get());
    EXPECT_THROW(data().SetCoinAmount(nullptr), std::invalid_argument);
}

TEST_F(PlayerDataTest, ANegativeStoredCoinAmountReadsAsZeroAndIsRepairedInTheStore) {
    // Written straight to the store, because SetCoinAmount would have turned the negative amount
    // into zero first.
    PlayerStats::Set<ScientificFloat>(StatKeys::CoinAmount, std::make_shared<ScientificFloat>(-5.0f, 2));
    int announced = 0;
    data().CoinAmountChanged().Subscribe(
        engine::Delegate<ScientificFloatPtr>::Wrap([&](ScientificFloatPtr) { ++announced; }));
    // This read does the repair, so it has to come before the look into the store on the next
    // line.
    EXPECT_EQ(data().CoinAmount(), 0);
    EXPECT_EQ(PlayerStats::Get<ScientificFloat>(StatKeys::CoinAmount)->Prefix(), 0.0f);
    EXPECT_EQ(announced, 0) << "a repair is no write of the coin amount";
}

TEST_F(PlayerDataTest, TheSavedPositionKeepsXAndZAtTheStandingHeight) {
    // The height of 7 is dropped and 1.46 stored in its place; only x and z survive from the
    // caller.
    data().SetPlayerLastPosition({3.0f, 7.0f, 5.0f});
    EXPECT_EQ(data().PlayerLastPosition(), engine::Vector3(3.0f, 1.46f, 5.0f));
    EXPECT_EQ(PlayerData::Stats()->At(StatKeys::LastPosition)->StringValue(), R"({"_list":[3.0,1.46,5.0]})");

    // Leaves a list of two numbers, one short of a position. It reads as the origin instead of as
    // a partly filled vector.
    data().LastPosition()->Clear();
    data().LastPosition()->Add(1.0f);
    data().LastPosition()->Add(2.0f);
    EXPECT_EQ(data().PlayerLastPosition(), engine::Vector3::Zero());
}

}  // namespace
