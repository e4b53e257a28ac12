/*
 * Checks how the game picks its language at start-up and how it turns a language into a country
 * and back. SetupNationality works from two saved stats, the selected index and a flag that the
 * device language was taken, and sets the current code in the localisation service. GameLanguage
 * maps indexes to countries and LanguageController maps countries to codes, so a start follows
 * this chain in one direction or the other. Tests script the device language and the stats before
 * the start, then read back code, index and flag. The last test covers the flag sprites that
 * LanguageController gathers when it is enabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Culture.h"
#include "engine/ui/Graphic.h"
#include "game/core/assets/GameLanguage.h"
#include "game/core/assets/LanguageController.h"
#include "platform/localisation/Localisation.h"
#include "stats/kinds/IntStat.h"
#include "stats/store/PlayerStats.h"
#include "stats/store/StatDictionary.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace game;
using ZantraGM::YolStats::IntStat;
using ZantraGM::YolStats::PlayerStats;
using ZantraGM::YolStats::StatDictionary;

class LanguageTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto table = std::make_shared<StatDictionary>();
        table->Add("SelectedLanguageIndex", std::make_shared<IntStat>(0, 30, true));
        // At 0 the next start with localisation on counts as the first one and looks at the device
        // language. That start sets it to 1, and from then on the stored index decides.
        table->Add("DeviceLanguageTaken", std::make_shared<IntStat>(0, 2, true));
        PlayerStats::Initialize(table, {}, true);

        auto& localisation = platform::DefaultLocalisation::Instance();
        // Languages are scripted by name but read back by code. French is absent from this list,
        // which makes it the unshipped language of the first test.
        localisation.AddLanguage("English", "en");
        localisation.AddLanguage("German", "de");
        localisation.AddLanguage("Arabic", "ar");
        localisation.AddLanguage("Thai", "th");
        localisation.AddLanguage("Portuguese (Brazil)", "pt-BR");

        languages = &engine::SceneObject::Create("Languages").AddComponent<LanguageController>();
        auto& codes = languages->CountryCodes();
        codes.Add(Nationality::Brazil, "pt-br");  // stored in lower case: only the lookup ignores case
        // Two countries share "en", and a search by code takes the first in stored order. The
        // United Kingdom therefore has to be added before the United States for the tests to find
        // it.
        codes.Add(Nationality::UnitedKingdom, "en");
        codes.Add(Nationality::UnitedStates, "en");
        codes.Add(Nationality::Germany, "de");
        codes.Add(Nationality::SaudiArabia, "ar");
        codes.Add(Nationality::Thailand, "th");
        // This table has its own order: Brazil comes first among the codes above but has index 4
        // here.
        auto& indexes = language.NationalityIndexMapTable();
        indexes.Add(0, Nationality::UnitedKingdom);
        indexes.Add(1, Nationality::Germany);
        indexes.Add(2, Nationality::SaudiArabia);
        indexes.Add(3, Nationality::Thailand);
        indexes.Add(4, Nationality::Brazil);
        indexes.Add(5, Nationality::UnitedStates);
    }

    static void Device(const std::string& name) {
        platform::DefaultLocalisation::Instance().ScriptDeviceLanguage(name);
    }
    static int Index() { return PlayerStats::Get<int>("SelectedLanguageIndex"); }
    static int Taken() { return PlayerStats::Get<int>("DeviceLanguageTaken"); }
    static std::string Current() { return platform::Localisation::Get().CurrentLanguageCode(); }

    LanguageController* languages = nullptr;
    GameLanguage language;
};

TEST_F(LanguageTest, FirstStartWithAnUnshippedDeviceLanguageTakesEnglishThenTheStoredIndexRules) {
    Device("French");
    // French is not shipped, so the code falls back to "en"; the code leads to the United Kingdom,
    // and that country to index 0.
    language.SetupNationality(true);
    EXPECT_EQ(Current(), "en");
    EXPECT_EQ(Taken(), 1);
    // The first country with the code, in the table's order, and its first index.
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(language.CurrentNationality(), Nationality::UnitedKingdom);

    // A second start takes the stored index, not the device language.
    Device("German");
    // The copy brings the index table along, which a fresh GameLanguage would lack. Index and flag
    // live in PlayerStats, so both objects see the same saved choice.
    GameLanguage secondStart = language;
    secondStart.SetupNationality(true);
    EXPECT_EQ(Current(), "en");
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Taken(), 1);

    // The language popup picks a country; the next start follows it.
    secondStart.SetSelectedLanguageIndex(Nationality::Germany);
    EXPECT_EQ(Index(), 1);
    secondStart.SetupNationality(true);
    EXPECT_EQ(Current(), "de");
    EXPECT_EQ(secondStart.CurrentNationality(), Nationality::Germany);
}

TEST_F(LanguageTest, FirstStartTakesAShippedDeviceLanguage) {
    Device("German");
    language.SetupNationality(true);
    EXPECT_EQ(Current(), "de");
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Taken(), 1);
    EXPECT_EQ(engine::Culture::Current(), engine::Culture::Invariant());
}

TEST_F(LanguageTest, ArabicOrThaiOnTheFirstStartSetTheInvariantCulture) {
    // A culture other than the invariant one is put in place before each start, so the check sees
    // what that start did and not a value left from the round before.
    const engine::Culture german(",", ".");
    for (const char* device : {"Arabic", "Thai"}) {
        // Without this reset the second round would be a later start and would follow the index
        // stored for Arabic instead of the Thai device language.
        PlayerStats::Set<int>("DeviceLanguageTaken", 0);
        engine::Culture::SetCurrent(german);
        Device(device);
        language.SetupNationality(true);
        EXPECT_EQ(engine::Culture::Current(), engine::Culture::Invariant()) << device;
    }
    // Only on the first start: a later start with the stored Thai index keeps the culture.
    engine::Culture::SetCurrent(german);
    // The Thai round left the flag at 1 and the index at 3, so this start goes from 3 to Thailand
    // to "th".
    language.SetupNationality(true);
    EXPECT_EQ(Current(), "th");
    EXPECT_EQ(engine::Culture::Current(), german);
}

TEST_F(LanguageTest, ACodeThatNoCountryHasLeavesTheStoredChoiceAlone) {
    // Brazil's code is stored as "pt-br": the exact comparison of the start-up walk does not find it.
    PlayerStats::Set<int>("SelectedLanguageIndex", 3);
    Device("Portuguese (Brazil)");
    language.SetupNationality(true);
    EXPECT_EQ(Current(), "pt-BR");
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(language.CurrentNationality(), Nationality::Brazil);  // untouched default
}

TEST_F(LanguageTest, LocalisationSwitchedOffSetsEnglishByNameAtEveryStart) {
    platform::Localisation::Get().SetCurrentLanguageCode("de");
    PlayerStats::Set<int>("SelectedLanguageIndex", 1);
    for (int start = 0; start < 2; ++start) {
        Device("German");
        language.SetupNationality(false);
        EXPECT_EQ(Current(), "en");
        // The flag stays at 0, so a later start with localisation on still counts as the first and
        // can take the device language.
        EXPECT_EQ(Taken(), 0);
        EXPECT_EQ(Index(), 1);
        // Back to "de", so that the second round has to set English again.
        platform::Localisation::Get().SetCurrentLanguageCode("de");
    }
}

TEST_F(LanguageTest, NationalityByCodeIgnoresLetterCase) {
    // Japan has no code in the table, so it can only remain here if the call leaves the result
    // unwritten.
    Nationality found = Nationality::Japan;
    EXPECT_TRUE(languages->GetNationalityByCode("PT-BR", found));
    EXPECT_EQ(found, Nationality::Brazil);
    EXPECT_TRUE(languages->GetNationalityByCode("EN", found));
    EXPECT_EQ(found, Nationality::UnitedKingdom);  // the first in stored order
    found = Nationality::Japan;
    EXPECT_FALSE(languages->GetNationalityByCode("xx", found));
    // A failed search still overwrites the result, with Brazil. Callers must look at the returned
    // bool, because the country alone cannot tell a miss from a real match.
    EXPECT_EQ(found, Nationality::Brazil);
}

TEST_F(LanguageTest, NationalityReadsAndWritesTheCurrentLanguage) {
    platform::Localisation::Get().SetCurrentLanguageCode("de");
    EXPECT_EQ(language.GetNationality(), Nationality::Germany);
    language.SetNationality(Nationality::SaudiArabia);
    EXPECT_EQ(Current(), "ar");
    EXPECT_EQ(language.CurrentNationality(), Nationality::SaudiArabia);
    // A country without a code keeps the language and is logged.
    language.SetNationality(Nationality::Japan);
    EXPECT_EQ(Current(), "ar");
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "No language code"), 1u);
    // A current language of no country reads as Brazil.
    platform::Localisation::Get().SetCurrentLanguageCode("th");
    // The language is made current first and its country removed afterwards, which leaves "th"
    // current with no country to claim it.
    languages->CountryCodes().Remove(Nationality::Thailand);
    EXPECT_EQ(language.GetNationality(), Nationality::Brazil);
}

TEST_F(LanguageTest, AStoredIndexWithoutACountryIsLoggedAndSetsNoCode) {
    // With the flag at 1 the start goes by the stored index. SetUp maps only 0 to 5, so 30 leads
    // to no country; the start keeps the old code and does not reset the index.
    PlayerStats::Set<int>("DeviceLanguageTaken", 1);
    PlayerStats::Set<int>("SelectedLanguageIndex", 30);
    platform::Localisation::Get().SetCurrentLanguageCode("de");
    language.SetupNationality(true);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "language index 30"), 1u);
    EXPECT_EQ(Current(), "de");
    EXPECT_EQ(Index(), 30);
}

TEST_F(LanguageTest, FlagsAreTheSpritesOfTheLanguagesFolderRebuiltOnEnable) {
    // Returns a loader that builds the sprite when called. The name is captured as a pointer,
    // which works because string literals live as long as the program.
    auto sprite = [](const char* name) {
        return [name] { return std::make_shared<engine::Sprite>(engine::Sprite{name, {64, 64}}); };
    };
    // Two of these five count as flags. The folder is matched as a whole path part and its
    // subfolders are included, so "Languages/Round/en" is in while "LanguagesOld/fr" is out
    // despite its similar start. A loader that yields null adds no entry.
    engine::Resources::Register<engine::Sprite>("UI/Languages/de", sprite("de"));
    engine::Resources::Register<engine::Sprite>("UI/Languages/Round/en", sprite("en"));
    engine::Resources::Register<engine::Sprite>("UI/LanguagesOld/fr", sprite("fr"));
    engine::Resources::Register<engine::Sprite>("UI/Other/tr", sprite("tr"));
    engine::Resources::Register<engine::Sprite>("UI/Languages/none",
                                                [] { return std::shared_ptr<engine::Sprite>(); });
    EXPECT_TRUE(languages->CountryFlags().empty());  // enabled before the sprites were there

    // Flags are gathered on enabling, so the component has to go off and on again to pick up the
    // sprites registered above.
    languages->SetEnabled(false);
    languages->SetEnabled(true);
    ASSERT_EQ(languages->CountryFlags().size(), 2u);
    // Compares with what Load returns for the path, so the map has to hold that same sprite and
    // not another one made from it.
    EXPECT_EQ(languages->CountryFlags().at("de"), engine::Resources::Load<engine::Sprite>("UI/Languages/de"));
    EXPECT_TRUE(languages->CountryFlags().contains("en"));
}

}  // namespace
