#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/flow/Languages.h"
#include "platform/localisation/Localisation.h"
#include "tests/support/EngineFixture.h"

namespace {

class TermsTest : public testsupport::EngineTest {};

// Every term the game translates has its text in every language the language popup offers; the day
// popup's title carries the "X" that becomes the day's number.
TEST_F(TermsTest, EveryTranslatedTermHasItsTextInEveryOfferedLanguage) {
    content::RegisterContent();
    auto& localisation = platform::DefaultLocalisation::Instance();
    std::vector<std::string> terms = {
        "Tutorial/DragToPlay", "Tutorial/lift",  "Tutorial/sit-up", "Tutorial/push-up",
        "Tutorial/skip",       "Tutorial/climb", "Tutorial/shake",  "NPC/PTBurn",
        "NPC/PTGetCalorie",    "Region",         "Number1",         "Number2",
        "NewDayPopup/DAY 1"};
    for (int i = 0; i < 10; ++i) terms.push_back("NPC/npc-" + std::to_string(i));
    const std::vector<std::string> codes = content::LanguageCodes();
    ASSERT_EQ(codes.size(), 20u);
    for (const std::string& code : codes) {
        localisation.SetCurrentLanguageCode(code);
        for (const std::string& term : terms) {
            const auto text = localisation.GetTranslation(term);
            EXPECT_TRUE(text && !text->empty()) << term << " in " << code;
        }
        EXPECT_NE(localisation.GetTranslation("NewDayPopup/DAY 1").value_or("").find('X'), std::string::npos)
            << code;
    }
    // English stays as it was; a regional variant reads its language's texts.
    localisation.SetCurrentLanguageCode("en-US");
    EXPECT_EQ(localisation.GetTranslation("Tutorial/lift"), "Tap to lift!");
    localisation.SetCurrentLanguageCode("es-MX");
    const auto mexican = localisation.GetTranslation("Tutorial/lift");
    localisation.SetCurrentLanguageCode("es");
    EXPECT_EQ(mexican, localisation.GetTranslation("Tutorial/lift"));
    EXPECT_NE(mexican, "Tap to lift!");
}

}  // namespace
