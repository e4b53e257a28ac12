/*
 * Presses the back key, by a direct call or through engine input, and checks what it does: on the
 * main menu a quick second press quits, elsewhere it closes a closable popup and returns to the
 * main menu. The quit test depends on a stored time of the last press, compared with the engine's
 * UTC clock, so the tests move that clock by stepping frames or by setting it. Going home uses the
 * panel manager's close-then-act path and therefore ends three frames after the press.
 */
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/foundation/navigation/NavigationFixture.h"

namespace navtest {

using namespace ZantraNavigation;
using ::testing::Contains;
using ::testing::ElementsAre;

TEST_F(NavigationTest, BackKeyOnTheMainMenuQuitsOnlyOnASecondPressWithinOneSecond) {
    auto& s = Load();
    s.Panels->Open("MainMenuPanel");
    Nav::HandleEscapeButton();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(Nav::LastQuitRequested(), engine::Time::UtcNow());

    Step(130);  // 1.016 s
    Nav::HandleEscapeButton();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // A press that comes too late does not quit but starts a new window, and the next press is
    // measured from here.
    EXPECT_EQ(Nav::LastQuitRequested(), engine::Time::UtcNow());

    Step(127);  // 0.992 s
    Nav::HandleEscapeButton();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("MainMenuPanel"));
}

TEST_F(NavigationTest, BackKeyAfterTheClockWasSetBackIsNoDoublePress) {
    auto& s = Load();
    s.Panels->Open("MainMenuPanel");
    Nav::HandleEscapeButton();
    // The time since the last press becomes about minus 60 s, which a plain "less than one second"
    // test would accept.
    Clock().SetUtc(engine::Time::UtcNow().AddSeconds(-60.0));
    Nav::HandleEscapeButton();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(NavigationTest, BackKeyClosesAPopupWithACloseButtonAndGoesHomeInTheSamePress) {
    auto& s = Load();
    s.Panels->Open("InGamePanel");
    s.Popups->Open("SettingsPopup");
    // 40 frames take the popup past its 39-frame opening animation; the cleared trace then holds
    // only what the key causes.
    Step(40);
    Trace().Clear();
    const long pressed = Frame();
    Nav::HandleEscapeButton();
    Step(kFixedStepFrames);
    const long home = pressed + kFixedStepFrames;
    // The popup only begins its closing here: its 26 frames of animation outlast the three
    // stepped, and the way home does not wait for them.
    EXPECT_THAT(
        Trace().Lines(),
        ElementsAre(At(pressed, "popup.Closing(SettingsPopup)"), At(pressed, "panel.Closing(InGamePanel)"),
                    At(pressed, "panel.Closed(InGamePanel)"), At(home, "panel.Opening(MainMenuPanel)"),
                    At(home, "panel.ActiveViewChanged(MainMenuPanel)"), At(home, "active(MainMenuPanel)")));
}

TEST_F(NavigationTest, BackKeyLeavesAPopupWithoutACloseButtonButStillGoesHome) {
    auto& s = Load();
    s.Panels->Open("ShopPanel");
    s.Popups->Open("RewardPopup");
    Step(40);
    Nav::HandleEscapeButton();
    Step(30);
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("RewardPopup"));
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("MainMenuPanel"));
}

TEST_F(NavigationTest, TheNavigationComponentBindsTheBackKeyOnlyWhenAskedTo) {
    auto& s = Load();
    s.Panels->Open("ShopPanel");
    engine::Input::PressKey(engine::KeyCode::Escape);
    // Five frames would be enough for the panel to close and the menu to open if the key were
    // bound.
    Step(5);
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("ShopPanel"));

    s.Navigation->SetHandleBackKey(true);
    engine::Input::PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));  // seen from the next frame on
    Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_THAT(Trace().Events(), Contains("panel.Closing(ShopPanel)"));
    Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));  // one frame only
    // The panel has closed in the frame of the press; these frames cover the wait before the main
    // menu opens.
    Step(kFixedStepFrames);
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("MainMenuPanel"));
}

}  // namespace navtest
