/*
 * Works the debug menu's entries by name through the console and checks the effect in the game's
 * own state. SetUp creates the game and calorie controllers and then registers the entries; after
 * that Read, Write and Press stand for the menu's fields and buttons. Names, categories, sort
 * orders and the total number of entries are checked too, so adding an entry means changing the
 * last test. All tests depend on the build switch below, and with it off none is compiled.
 */
#include <gtest/gtest.h>

#include "game/core/debug/DebugOptions.h"

#if TONDERA_DEBUG_OPTIONS_ENABLED

#include <stdexcept>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Permission.h"
#include "engine/prefs/Prefs.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "stats/store/PlayerStats.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::DebugOptions;
using game::PlayerData;
using platform::DefaultDebugConsole;
using Tamvira::FloatingPoint::ScientificFloat;

class DebugOptionsTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController();
        calories = &AddCalorieController();
        DebugOptions::Register();
    }
    static DefaultDebugConsole& Console() { return DefaultDebugConsole::Instance(); }
    // The amount is a ScientificFloat turned into a double, so the tests compare it with a
    // tolerance.
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }

    game::CalorieController* calories = nullptr;
};

TEST_F(DebugOptionsTest, PlayerIdReadsNotInitializedUntilTheHandshake) {
    // Read returns a variant, and std::get throws when it holds another type, so these lines check
    // the entry's type along with its value.
    EXPECT_EQ(std::get<std::string>(Console().Read("PlayerId")), "Not Initialized yet.");
    ZantraGM::ZanGm::SetPlayerId(12345);
    EXPECT_EQ(std::get<std::string>(Console().Read("PlayerId")), "12345 (Gm)");
    // The entry is read-only: a write throws instead of being dropped silently.
    EXPECT_THROW(Console().Write("PlayerId", std::string("1")), std::logic_error);
}

TEST_F(DebugOptionsTest, AddCoinAddsTheStagedAmountEachTimeAndAddMaxCoinReplaces) {
    PlayerData::Instance().SetCoinAmount(ScientificFloat::Zero());
    // Prefix and power stage 5 x 10^3 = 5000, and coins move only when the button is pressed. The
    // staged values outlast the press, so the second one brings the total to 10000.
    Console().Write("Prefix", 5.0f);
    Console().Write("Power", 3);
    Console().Press("AddCoin");
    EXPECT_NEAR(Coins(), 5000.0, 1e-6);
    Console().Press("AddCoin");
    EXPECT_NEAR(Coins(), 10000.0, 1e-6);
    EXPECT_FLOAT_EQ(std::get<float>(Console().Read("Prefix")), 5.0f);
    EXPECT_EQ(std::get<int>(Console().Read("Power")), 3);

    Console().Press("AddMaxCoin");
    // The tolerance is relative, one millionth of the amount. Doubles of this size lie about a
    // thousand apart, so a fixed 1e-6 would demand an exact match.
    EXPECT_NEAR(Coins(), 9e18, 9e18 * 1e-6);
}

TEST_F(DebugOptionsTest, ValuesGoThroughTheGamesOwnSetters) {
    Console().Write("Level", 7);
    EXPECT_EQ(PlayerData::Instance().PlayerLevel(), 7);

    // The capacity has to be set first because it limits the calories: writing 500 against a
    // capacity of 100 leaves 100. The energy of 20 fits within its 50 and stays as written.
    calories->CalorieCapacity(100);
    Console().Write("Calorie", 500.0f);
    EXPECT_FLOAT_EQ(calories->Calorie(), 100.0f);
    EXPECT_FLOAT_EQ(std::get<float>(Console().Read("Calorie")), 100.0f);
    calories->EnergyCapacity(50);
    Console().Write("Energy", 20.0f);
    EXPECT_FLOAT_EQ(calories->Energy(), 20.0f);

    // Without an identity record the experiment entries read 0 and ignore writes.
    Console().Write("ABTestGroup", 3);
    EXPECT_EQ(std::get<int>(Console().Read("ABTestGroup")), 0);
    // The config object holds the experiment variant, so the write that was ignored above takes
    // effect once one is set.
    ZantraGM::ZanGm::SetConfig(std::make_shared<ZantraGM::ZanGmConfig>(1, "key"));
    Console().Write("ABTestGroup", 3);
    EXPECT_EQ(ZantraGM::ZanGm::Config()->ExperimentVariant(), 3);
    EXPECT_EQ(std::get<int>(Console().Read("ABTestGroup")), 3);
}

TEST_F(DebugOptionsTest, SwitchesAndButtons) {
    // The switch is static and outlives any single object, so it is read as off before the write
    // turns it on.
    EXPECT_FALSE(ZantraAds::RewardedButtonBehaviour::AdsGodMode());
    Console().Write("AdsGodMode", true);
    EXPECT_TRUE(ZantraAds::RewardedButtonBehaviour::AdsGodMode());
    Console().Write("GodMode", true);
    EXPECT_TRUE(DebugOptions::Current().GodMode);

    Console().Press("AdIdPermission");
    EXPECT_EQ(engine::Permission::Requested(),
              (std::vector<std::string>{"com.google.android.gms.permission.AD_ID"}));

    // Caught by hand so that the message can be checked as well as the type. If nothing is thrown,
    // FAIL reports it and leaves the test.
    try {
        Console().Press("ThrowException");
        FAIL() << "no error thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Test Exception");
    }

    // With nothing bound the hooked entries do nothing.
    EXPECT_NO_THROW(Console().Press("Open Panel"));
    int opened = 0;
    // Of the three hooks only the first is bound, and it is the one that "Open Panel" calls.
    DebugOptions::SetHooks({[&] { ++opened; }, {}, {}});
    Console().Press("Open Panel");
    EXPECT_EQ(opened, 1);
}

TEST_F(DebugOptionsTest, ClearPlayerPrefsEmptiesTheStoreAndQuits) {
    // One plain preference and one player stat, so the check covers both kinds of saved data.
    engine::Prefs::SetString("settings", "{}");
    PlayerData::Instance().SetPlayerLevel(4);
    // Writes the changed level to the store now, so that its key being gone later is the work of
    // the button.
    ZantraGM::YolStats::PlayerStats::SaveDirtyStats();
    Console().Press("ClearPlayerPrefs");
    EXPECT_FALSE(engine::Prefs::HasKey("settings"));
    EXPECT_FALSE(engine::Prefs::HasKey("PlayerLevel"));
    // Only a request is recorded, so the test process runs on.
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DebugOptionsTest, EntriesKeepTheirCategoriesAndSortOrders) {
    struct Case {
        const char* name;
        const char* category;
        std::optional<int> sort;
    };
    // "GamePlay" and "Gameplay" are two different categories, because the comparison is exact.
    // Entries without a sort order must report nullopt, which is not the same as 0.
    const Case cases[] = {{"ClearPlayerPrefs", "", std::nullopt},
                          {"Level", "GamePlay", std::nullopt},
                          {"GodMode", "Gameplay", 8},
                          {"ABTestId", "GameBase", 4},
                          {"ABTestGroup", "GameBase", 5},
                          {"AdIdPermission", "Ad_Id Permission", std::nullopt},
                          {"ThrowException", "Crashlytics", std::nullopt}};
    for (const Case& c : cases) {
        const platform::DebugOption* option = Console().Find(c.name);
        // Must stop the test on a missing entry, since the pointer is dereferenced right after.
        ASSERT_NE(option, nullptr) << c.name;
        EXPECT_EQ(option->Category, c.category) << c.name;
        EXPECT_EQ(option->Sort, c.sort) << c.name;
    }
    // The table above names seven entries; the rest are covered here only by their count.
    EXPECT_EQ(Console().Options().size(), 25u);
}

}  // namespace

#endif  // TONDERA_DEBUG_OPTIONS_ENABLED
