/*
 * Checks the settings that the server can tune. Each has a remote key and a built-in default, and
 * it reads as the default until an answer carries a value under that key. The first two tests
 * compare GameConfig before and after such an answer, the third takes the default land price list
 * apart to check its format, and the last covers values held by a scene, which have their own
 * switch for asking the server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/remote/RemoteVariable.h"
#include "game/core/config/GameConfig.h"
#include "game/core/config/SerializableRemoteFloat.h"
#include "game/core/config/SerializableRemoteString.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::GameConfig;

class GameConfigTest : public testsupport::game::GameCoreTest {};

struct SettingCase {
    // A reference to the base type: settings of different value types fit in one list, and each
    // case reads the live setting instead of a copy.
    const ZantraGM::RemoteVariable& setting;
    const char* key;
    // Written the way ConvertToString prints it: booleans as "True" and "False", and a float of 40
    // as plain "40".
    const char* defaultText;
};

// The keys the server sends, spelling slips included, and their built-in defaults.
TEST_F(GameConfigTest, SettingsReadTheirDefaultsUntilTheServerAnswers) {
    GameConfig& c = GameConfig::Instance();
    // A key cannot be worked out from its member's name: ProteinPowderAdsInterval listens to
    // "interstitialCooldown", and one key ends in a 2 that its member lacks. Even the first
    // letter's case varies. Renaming a member must leave its key alone, or the setting stops
    // hearing the server.
    const SettingCase cases[] = {
        {c.InstantInterstitialEnabled, "instantInterstitialEnabled", "True"},
        {c.ProteinPowderInitialCooldown, "postponeInterstitialsOnFirstSession", "120"},
        {c.ProteinPowderAdsInterval, "interstitialCooldown", "40"},
        {c.ProteinPowderPowerMultiplier, "proteinPowderPowerMultiplier", "-2.8"},
        {c.FarmWorkerCollectCount, "farmWorkerCollectCount", "2"},
        {c.InitialCalorieCapacity, "initialCalorieCapacity", "220"},
        {c.CalorieCapacityUpgradePriceMultiplierV118, "calorieCapacityUpgradePriceMultiplierV118", "-0.7"},
        {c.EnergyCapacityUpgradePriceMultiplier, "energyCapacityUpgradePriceMultiplier2", "-0.7"},
        {c.BarnCapacityUpgradePriceMultiplierV118, "barnCapacityUpgradePriceMultiplierV118", "-0.7"},
        {c.FarmRegionCalorieMultiplierEnabled, "farmRegionCalorieMultiplierEnabled", "False"},
        {c.InitialCupcakeCalorie, "initialCupcakeCalorie", "3200"},
        {c.InitialPigCalorie, "initialPigCalorie", "15"},
        {c.WorkerUpgradePricePowerMultiplier, "workerUpgradePricePowerMultiplier", "0.6"},
        {c.RageModeDuration, "rageModeDuration", "60"},
        {c.RopeSkipCalorieBase, "ropeSkipCalorieBase", "15"},
        {c.RandomCoinLastConstant, "randomCoinLastConstant", "0.25"},
        {c.MaxSweetCountOnTree, "maxSweetCountOnTree", "24"},
        {c.ScooterEnabled, "scooterEnabled", "True"},
        {c.ScooterLandCheckEnabled, "scooterLandCheckEnabled", "False"},
        {c.V118MapEnabled, "v118MapEnabled", "True"},
        {c.BonusCapacityPerOpenLandEnabled, "bonusCapacityPerOpenLandEnabled", "False"},
        {c.BonusCalorieCapatiyPerOpenLand, "bonusCalorieCapatiyPerOpenLand", "100"},
        {c.BonusEnergyCapacityPerOpenLand, "bonusEnergyCapacityPerOpenLand", "200"},
        {c.EndlessNavigationTutorialChangeDelay, "endlessNavigationTutorialChangeDelay", "2"},
        {GameConfig::NewInterstitialSystemEnabled(), "NewInterstitialSystemEnabledAndroid", "False"},
        {GameConfig::NewInterstitialDaySystemEnabled(), "NewInterstitialDaySystemEnabledAndroid", "False"},
        {GameConfig::NewInterstitialSystemBaseRewardAmount(), "NewInterstitialSystemBaseRewardAmount", "75"},
        {GameConfig::NewInterstitialSystemMaxAdCount(), "newInterstitialSystemMaxAdCount", "15"},
    };
    for (const SettingCase& s : cases) {
        EXPECT_EQ(s.setting.RemoteKey(), s.key);
        EXPECT_EQ(s.setting.ConvertToString(), s.defaultText) << s.key;
        // The text alone could not tell a default from a server value that happens to equal it.
        EXPECT_FALSE(s.setting.IsUpdated()) << s.key;
    }
    EXPECT_EQ(c.LandPrices.Value(), GameConfig::DefaultLandPrices());
}

TEST_F(GameConfigTest, TheServersValuesReplaceTheDefaultsAndAbsentKeysKeepThem) {
    GameConfig& c = GameConfig::Instance();
    ReceiveServerSettings({{"interstitialCooldown", 30},
                           {"scooterEnabled", false},
                           {"farmWorkerCollectCount", 7},
                           {"landPrices", "4749:01/4750:9"},
                           {"newInterstitialSystemMaxAdCount", 3}});
    // The server sends the integer 30 and the setting reads it as a float.
    EXPECT_FLOAT_EQ(c.ProteinPowderAdsInterval, 30.0f);
    EXPECT_FALSE(c.ScooterEnabled);
    EXPECT_EQ(c.FarmWorkerCollectCount, 7);
    // The list is kept as text, so the leading zero of "01" survives.
    EXPECT_EQ(c.LandPrices.Value(), "4749:01/4750:9");
    EXPECT_EQ(GameConfig::NewInterstitialSystemMaxAdCount(), 3);
    EXPECT_FLOAT_EQ(c.InitialCalorieCapacity, 220.0f);
    EXPECT_TRUE(c.V118MapEnabled);
}

// The default price list: 136 entries with ascending ids from 4640 to 5951; the plots open at the
// start cost "01".
TEST_F(GameConfigTest, TheDefaultLandPriceListHoldsEveryPlotOnceInAscendingOrder) {
    const std::string& text = GameConfig::DefaultLandPrices();
    std::vector<std::pair<int, std::string>> entries;
    std::size_t start = 0;
    // The text is a run of id:price entries parted by slashes. With <= a slash at the very end
    // would still yield one empty entry, which fails the colon check. Without one, the last entry
    // sets start to size + 1 and the loop ends.
    while (start <= text.size()) {
        // After the last slash find returns npos, which min brings down to the text's length.
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string entry = text.substr(start, end - start);
        const std::size_t colon = entry.find(':');
        ASSERT_NE(colon, std::string::npos) << entry;
        // The id becomes a number for the order check, while the price stays text so that "01" can
        // be told from "1".
        entries.emplace_back(std::stoi(entry.substr(0, colon)), entry.substr(colon + 1));
        start = end + 1;
    }
    ASSERT_EQ(entries.size(), 136u);
    EXPECT_EQ(entries.front().first, 4640);
    EXPECT_EQ(entries.back().first, 5951);
    // Strictly less, so a repeated id fails just as a misplaced one does.
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].first, entries[i].first);
    for (const auto& [id, price] : entries) {
        if (id == 4749 || id == 4849 || id == 4850 || id == 5951) {
            EXPECT_EQ(price, "01") << id;
        }
    }
}

TEST_F(GameConfigTest, ASceneHeldRemoteValueReadsTheServerOnlyWhenItHasAKey) {
    ReceiveServerSettings({{"speed", 4.5}, {"name", "server"}});
    // Switched off, the value stays at its local 2.0 although the server sent 4.5 for the same
    // key. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_FLOAT_EQ((game::SerializableRemoteFloat{false, "speed", 2.0f}.Value()), 2.0f);
    EXPECT_FLOAT_EQ((game::SerializableRemoteFloat{true, "speed", 2.0f}.Value()), 4.5f);
    // Switched on, but the answer has no such key, so the local value serves as the fallback.
    EXPECT_FLOAT_EQ((game::SerializableRemoteFloat{true, "absent", 2.0f}.Value()), 2.0f);
    EXPECT_EQ((game::SerializableRemoteString{true, "name", "local"}.Value()), "server");
    EXPECT_EQ((game::SerializableRemoteString{false, "name", "local"}.Value()), "local");
}

}  // namespace
