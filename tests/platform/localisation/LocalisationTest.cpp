/*
 * Checks how the localisation service picks a language and looks up terms. The current language
 * comes from an explicit choice by name or code, or else from the device language, which in turn
 * comes from a script or the system locale. Lookups then use the current language's code. The
 * service can be replaced through Install; a reset restores an empty default and drops the
 * listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/device/SystemLocale.h"
#include "platform/localisation/Localisation.h"
#include "tests/support/EngineFixture.h"

namespace {
using platform::DefaultLocalisation;
using platform::Localisation;

class LocalisationTest : public testsupport::EngineTest {
  protected:
    // The order matters: English is added first and is therefore the fallback for an unsupported
    // device language. Klingon is added as disabled, and Portuguese gets no terms, which the tests
    // below depend on.
    void SetUp() override {
        EngineTest::SetUp();
        auto& l = DefaultLocalisation::Instance();
        l.AddLanguage("English", "en");
        l.AddLanguage("Portuguese (Brazil)", "pt-BR");
        l.AddLanguage("German", "de");
        l.AddLanguage("Klingon", "tlh", false);
        l.AddTerm("Tutorial/DragToPlay", "en", "Drag to play");
        l.AddTerm("Tutorial/DragToPlay", "de", "Ziehen zum Spielen");
    }
};

TEST_F(LocalisationTest, LanguagesMatchByNameThenWithoutTheRegion) {
    Localisation& l = Localisation::Get();
    EXPECT_TRUE(l.HasLanguage("English"));
    EXPECT_TRUE(l.HasLanguage("English (Canada)"));
    // The region in brackets is dropped on either side, so "Portuguese" finds "Portuguese
    // (Brazil)", and "English (Canada)" above finds "English".
    EXPECT_TRUE(l.HasLanguage("Portuguese"));
    EXPECT_FALSE(l.HasLanguage("Klingon"));  // disabled
    EXPECT_FALSE(l.HasLanguage("French"));
    EXPECT_EQ(l.GetLanguageCode("German"), "de");
    // No entry has this exact name, so the match without the region returns the Brazilian code.
    EXPECT_EQ(l.GetLanguageCode("Portuguese (Portugal)"), "pt-BR");
    EXPECT_EQ(l.GetLanguageCode("Klingon"), "tlh");  // a disabled language still has its code
    EXPECT_EQ(l.GetLanguageCode("French"), "");
}

TEST_F(LocalisationTest, CurrentLanguageStartsFromTheDeviceAndFollowsCodesAndNames) {
    auto& l = DefaultLocalisation::Instance();
    l.ScriptDeviceLanguage("German");
    EXPECT_EQ(l.DeviceLanguage(), "German");
    EXPECT_EQ(l.CurrentLanguageCode(), "de");
    EXPECT_EQ(l.GetTranslation("Tutorial/DragToPlay"), "Ziehen zum Spielen");

    l.ScriptDeviceLanguage("French");  // not shipped: the first language
    EXPECT_EQ(l.CurrentLanguageCode(), "en");

    l.SetCurrentLanguage("Portuguese (Brazil)");
    EXPECT_EQ(l.CurrentLanguageCode(), "pt-BR");
    // A missing translation is reported as no value, without falling back to English or German.
    EXPECT_EQ(l.GetTranslation("Tutorial/DragToPlay"), std::nullopt);  // no translation there
    l.SetCurrentLanguageCode("de");
    EXPECT_EQ(l.CurrentLanguageCode(), "de");

    // Unknown or disabled choices are logged and change nothing.
    l.SetCurrentLanguageCode("fr");
    l.SetCurrentLanguageCode("tlh");
    l.SetCurrentLanguage("Klingon");
    EXPECT_EQ(l.CurrentLanguageCode(), "de");
    // One warning for each of the three refused choices; "de" is still current.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "[Localisation]"), 3u);
    EXPECT_EQ(l.GetTranslation("Missing/Term"), std::nullopt);
}

TEST_F(LocalisationTest, TheDeviceLanguageComesFromTheSystemLocaleUnlessScripted) {
    platform::DefaultSystemLocale::Instance().ScriptSystemLanguage("German");
    EXPECT_EQ(Localisation::Get().DeviceLanguage(), "German");
}

TEST_F(LocalisationTest, AnInstalledServiceReplacesTheDefaultUntilTheReset) {
    // Overrides a single method and inherits the rest, so "xx" can only come from the installed
    // object.
    class Fixed : public DefaultLocalisation {
      public:
        std::string CurrentLanguageCode() override { return "xx"; }
    };
    Localisation::Install(std::make_shared<Fixed>());
    EXPECT_EQ(Localisation::Get().CurrentLanguageCode(), "xx");
    engine::Engine::ResetProcessState();
    // The reset removes the installed service and also the languages added in SetUp, which leaves
    // no language to take a code from.
    EXPECT_EQ(Localisation::Get().CurrentLanguageCode(), "");  // a fresh, empty default
}

TEST_F(LocalisationTest, ChoosingAnotherLanguageTellsTheListenersOnce) {
    platform::DefaultLocalisation::Instance().ScriptDeviceLanguage("English");
    Localisation& l = Localisation::Get();
    std::vector<std::string> seen;
    // The handler reads the code inside the notification, so it also checks that the new language
    // is already in effect when listeners run.
    Localisation::LanguageChanged().Subscribe(
        engine::Delegate<>::Wrap([&] { seen.push_back(Localisation::Get().CurrentLanguageCode()); }));
    l.SetCurrentLanguageCode("en");  // already the current one (the device's): no change
    l.SetCurrentLanguageCode("de");
    l.SetCurrentLanguageCode("de");
    l.SetCurrentLanguageCode("tlh");  // disabled: refused
    l.SetCurrentLanguage("Portuguese");
    l.SetCurrentLanguage("French");  // unknown: refused
    // Six choices lead to two notifications: repeating the current language and both refused
    // choices stay silent, and "Portuguese" resolves to "pt-BR".
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "pt-BR"}));
    engine::Engine::ResetProcessState();
    // The event is shared by the process, so a listener left on it would otherwise outlast the
    // test whose variables it captures.
    EXPECT_EQ(Localisation::LanguageChanged().Count(), 0u);
}

}  // namespace
