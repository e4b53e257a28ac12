#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "platform/localisation/Localisation.h"
#include "tests/support/EngineFixture.h"

namespace {

class TermsTest : public testsupport::EngineTest {};

// Every term the game translates has an English text in both English languages; the day popup's title
// carries the "X" that becomes the day's number.
TEST_F(TermsTest, EveryTranslatedTermHasItsEnglishText) {
    content::RegisterContent();
    auto& localisation = platform::DefaultLocalisation::Instance();
    std::vector<std::string> terms = {
        "Tutorial/DragToPlay", "Tutorial/lift",  "Tutorial/sit-up", "Tutorial/push-up",
        "Tutorial/skip",       "Tutorial/climb", "Tutorial/shake",  "NPC/PTBurn",
        "NPC/PTGetCalorie",    "Region",         "Number1",         "Number2",
        "NewDayPopup/DAY 1"};
    for (int i = 0; i < 10; ++i) terms.push_back("NPC/npc-" + std::to_string(i));
    for (const char* code : {"en", "en-US"}) {
        localisation.SetCurrentLanguageCode(code);
        for (const std::string& term : terms) {
            const auto text = localisation.GetTranslation(term);
            EXPECT_TRUE(text && !text->empty()) << term << " in " << code;
        }
        EXPECT_NE(localisation.GetTranslation("NewDayPopup/DAY 1").value_or("").find('X'), std::string::npos);
    }
}

}  // namespace
