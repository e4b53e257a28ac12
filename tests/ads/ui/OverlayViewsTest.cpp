/*
 * Checks the overlays that react to something other than a plain close button: the no-connection
 * notice and the consent text with its links. The tests open them through the scene's overlay
 * controller, then change the connectivity flag or click, and read the result from the active
 * overlay, the event's listener count, the last opened address or the stored consent. The link
 * parser is also tested on its own.
 */
#include <string>

#include "ads/consent/ZantraConsentProvider.h"
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLinks.h"
#include "foundation/device/InternetConnectionController.h"
#include "tests/ads/ui/AdUiFixture.h"

namespace {
using namespace ZantraAds;
using aduitest::AdUiTest;
using testsupport::ads::AdUiScene;
using ZantraUtils::InternetConnectionController;

using OverlayViewsTest = AdUiTest;

TEST_F(OverlayViewsTest, TheNoConnectionOverlayClosesWhenTheConnectionReturnsAndThenListensNoMore) {
    // Other code may be listening already, so the counts below are measured against this number.
    const std::size_t listeners = InternetConnectionController::StatusChanged().Count();
    Connected(false);
    OpenOverlay("NoInternetOverlay");
    EXPECT_EQ(InternetConnectionController::StatusChanged().Count(), listeners + 1);
    Connected(true);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");
    EXPECT_EQ(InternetConnectionController::StatusChanged().Count(), listeners);

    // A later change reaches neither it nor the overlay shown after it.
    OpenOverlay("OtherOverlay");
    Connected(false);
    Connected(true);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "OtherOverlay");
}

TEST_F(OverlayViewsTest, TheNoConnectionOverlayStaysWhileOfflineAndListensOnceWhenOpenedAgain) {
    const std::size_t listeners = InternetConnectionController::StatusChanged().Count();
    Connected(false);
    OpenOverlay("NoInternetOverlay");
    // Opening by parameters asks for the same overlay while it is up; the listener count must
    // still be one above the start, or one reconnection would be handled twice.
    scene->Overlays->Open(std::make_shared<ZantraNavigation::OverlayParams>("NoInternetOverlay"));
    RunFor(kAnimation);
    EXPECT_EQ(InternetConnectionController::StatusChanged().Count(), listeners + 1);
    // Time alone must not close the notice; it waits for the connection.
    RunFor(3.0);
    EXPECT_EQ(scene->ActiveOverlay(), "NoInternetOverlay");
}

struct LinkCase {
    const char* name;
    int line, column;
    const char* url;  // null: no link there
};

TEST_F(OverlayViewsTest, AClickOnALinkOfTheConsentTextOpensItsAddressAndAClickBesideOpensNothing) {
    OpenOverlay("ConsentOverlay");
    // Columns count visible characters from 0, both ends included: the first link covers 9 to 22,
    // so 25 lies between the links and 36 beyond the text.
    const LinkCase cases[] = {
        {"first character of the first link", 0, 9, "https://example.com/privacy"},
        {"last character of the first link", 0, 22, "https://example.com/privacy"},
        {"the second link", 0, 30, "https://example.com/terms"},
        {"plain text before", 0, 2, nullptr},
        {"plain text between", 0, 25, nullptr},
        {"past the end of the text", 0, 36, nullptr},
        {"the empty second line", 1, 10, nullptr},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the address left by the case before, which could otherwise pass for this one's
        // result.
        engine::Application::OpenURL("");
        const bool handled = engine::EventSystem::Click(AdUiScene::ConsentCharacterPoint(c.line, c.column));
        EXPECT_TRUE(handled) << "the overlay takes clicks on its text";
        EXPECT_EQ(engine::Application::LastOpenedURL(), c.url ? c.url : "");
    }
}

TEST_F(OverlayViewsTest, TextLinksAreReadFromTheirTags) {
    const auto links =
        engine::TextUtilities::GetLinks("<b>a</b><link=\"x\">bc</link>d<link=y>é</link><link='z'>open");
    // Without the tags the text reads "abcdéopen": a is 0, b and c are 1 and 2, d is 3 and é is 4.
    // Tags take up no index.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].LinkId, "x");
    EXPECT_EQ(links[0].LinkText, "bc");
    EXPECT_EQ(links[0].FirstCharacterIndex, 1);
    EXPECT_EQ(links[0].CharacterCount, 2);
    EXPECT_EQ(links[1].LinkId, "y");
    EXPECT_EQ(links[1].FirstCharacterIndex, 4);
    EXPECT_EQ(links[1].CharacterCount, 1) << "one character, two bytes";
    EXPECT_EQ(links[2].LinkId, "z");
    EXPECT_EQ(links[2].CharacterCount, 4) << "a link left open runs to the end";
}

TEST_F(OverlayViewsTest, ConsentOkGivesConsentToTheAdvertEngineAndCloses) {
    MakeEngine(false);
    RunFrames(1);
    OpenOverlay("ConsentOverlay");
    ASSERT_TRUE(scene->ConsentOkButton->Click());
    // Consent has to reach both places: the stored preference and the mediation SDK.
    EXPECT_EQ(engine::Prefs::GetInt("zanAd_userConsent", 0), 1);
    EXPECT_EQ(sdk().HasUserConsent(), true);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");
}

}  // namespace
