/*
 * Opens the settings, language and finish popups through one popup manager and checks what their
 * buttons do to stored flags, opened pages and the avatar. A test usually opens a popup, waits
 * half a second for its animation, clicks a button and reads the effect from the owner of that
 * state: the vibration controller, the application or the manager. Settings are applied during an
 * opening, so a test changes the stored flag or the server switch first and opens the popup
 * afterwards. Closing also takes time, and tests that open a popup again wait for it in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/PopupScreens.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/assets/ProfileController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/screens/screens/FinishPopup.h"
#include "game/screens/screens/LanguagePopup.h"
#include "game/screens/screens/SettingsPopup.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::GameContentTypes;
using ZantraVibration::ZanVibrationController;

// The game's popups as the content binds them, under a popup manager reached through Nav.
class SettingsPopupsTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // Made before any server settings arrive, as the game's start-up does.
        game::GameConfig::Instance();
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& root =
            engine::SceneObject::CreateWith<engine::RectTransform>("Popups", &ui.GetTransform());
        popups_ = &root.AddComponent<ZantraNavigation::PopupManager>();
        // The builder returns pointers to the popups it made under this root; the tests reach them
        // through this one record, open or closed.
        screens_ = content::BuildPopupScreens(*popups_, root.GetTransform());
        engine::SceneObject::Create("Navigation")
            .AddComponent<ZantraNavigation::Nav>()
            .SetPopupManagerRef(popups_);
        RunFrames(2, kFrame);
    }

    // Returns after the half second for the opening, so the caller gets a popup whose buttons are
    // already set up for the current state.
    game::SettingsPopup& OpenSettings() {
        popups_->Open(GameContentTypes::SettingsPopup);
        RunFor(0.5, kFrame);
        return *screens_.Settings;
    }

    static bool Shown(engine::Button* button) { return button->Object().ActiveSelf(); }

    ZantraNavigation::PopupManager* popups_ = nullptr;
    content::PopupScreens screens_;
};

// Each row: the stored flag, the button the scene left showing, then the presses; after the opening and
// after each press, which button shows and the stored flag.
TEST_F(SettingsPopupsTest, VibrationButtonsFollowTheStoredFlagFromTheOpeningOn) {
    // Named after the button pressed, not the state wanted: pressing the on button, which shows
    // while vibration is on, switches vibration off.
    enum Press { OnButton, OffButton };
    struct Row {
        bool stored;
        bool sceneShowsOn;
        std::vector<Press> presses;
        std::vector<bool> onShownAfterEach;  // the opening first
    };
    // The first two rows start with the scene showing the wrong button, which the opening has to
    // correct. In the third the first press hides the on button, so the second finds it hidden and
    // the flag stays false.
    const Row rows[] = {
        {true, false, {OnButton, OffButton}, {true, false, true}},
        {false, true, {OffButton, OnButton}, {false, true, false}},
        {true, true, {OnButton, OnButton}, {true, false, false}},
    };
    for (const Row& row : rows) {
        ZanVibrationController::SetVibrationEnabled(row.stored);
        game::SettingsPopup& settings = *screens_.Settings;
        // Set while the popup is closed, so that a correct button after the opening can only come
        // from the stored flag.
        settings.BtnVibrationOn()->Object().SetActive(row.sceneShowsOn);
        settings.BtnVibrationOff()->Object().SetActive(!row.sceneShowsOn);
        OpenSettings();

        std::vector<bool> onShown{Shown(settings.BtnVibrationOn())};
        EXPECT_NE(Shown(settings.BtnVibrationOn()), Shown(settings.BtnVibrationOff()));
        for (Press press : row.presses) {
            engine::Button* button =
                press == OnButton ? settings.BtnVibrationOn() : settings.BtnVibrationOff();
            // A press on a hidden button reaches nothing, as on the device.
            if (Shown(button)) button->Click();
            onShown.push_back(Shown(settings.BtnVibrationOn()));
            // The last entry says whether the on button shows, and the stored flag must agree with
            // it after each press, including one that reached nothing.
            EXPECT_EQ(ZanVibrationController::VibrationEnabled(), onShown.back());
            EXPECT_NE(Shown(settings.BtnVibrationOn()), Shown(settings.BtnVibrationOff()));
        }
        EXPECT_EQ(onShown, row.onShownAfterEach) << "stored " << row.stored;
        // The next row needs a real opening, since that is where the stored flag is read; the wait
        // lets this close finish first.
        popups_->Close();
        RunFor(0.5, kFrame);
    }
}

TEST_F(SettingsPopupsTest, ButtonsCarryOneHandlerOnlyWhileOpen) {
    ZanVibrationController::SetVibrationEnabled(true);
    game::SettingsPopup& settings = OpenSettings();
    // Closed at once by the manager, without the popup's own close, then opened again.
    popups_->CloseNow();
    // The second opening follows a close that skipped the popup's own, so handlers from the first
    // must not remain beside the new ones. The clicks below take the flag from true to false and
    // back.
    OpenSettings();
    settings.BtnVibrationOn()->Click();
    EXPECT_FALSE(ZanVibrationController::VibrationEnabled());
    settings.BtnVibrationOff()->Click();
    EXPECT_TRUE(ZanVibrationController::VibrationEnabled());

    popups_->Close();
    RunFor(0.5, kFrame);
    for (engine::Button* button : {settings.BtnVibrationOn(), settings.BtnVibrationOff(),
                                   settings.BtnPrivacy(), settings.BtnLanguages()}) {
        // Button and popup are both forced active, so a click is not lost for being hidden, and an
        // unchanged flag and address show that no handler is attached.
        button->Object().SetActive(true);
        settings.Object().SetActive(true);
        button->Click();
    }
    EXPECT_TRUE(ZanVibrationController::VibrationEnabled());
    EXPECT_EQ(engine::Application::LastOpenedURL(), "");
}

TEST_F(SettingsPopupsTest, WithLocalisationOffThePrivacyButtonStandsAlone) {
    // On by default; the server's switch arrives once per session.
    for (const bool localisation : {true, false}) {
        // Sent between two openings, so the second has to apply it to a popup already laid out for
        // the other case. The order of the loop matters: the default is tested before the switch
        // arrives.
        if (!localisation) ReceiveServerSettings(engine::Json{{"localizationEnabled", "False"}});
        game::SettingsPopup& settings = OpenSettings();
        engine::SceneObject& privacy = settings.BtnPrivacy()->Object();
        const auto* layout = privacy.GetComponent<engine::LayoutElement>();
        // The argument includes inactive children, so the label is found even if its object is
        // switched off.
        const auto* label = privacy.GetComponentInChildren<engine::Text>(true);
        // The spacing belongs to the group on the button's parent, which also needs a new value
        // once the languages button is gone.
        const auto* group =
            privacy.GetTransform().Parent()->Object().GetComponent<engine::VerticalLayoutGroup>();
        SCOPED_TRACE(localisation);
        EXPECT_EQ(Shown(settings.BtnLanguages()), localisation);
        EXPECT_FLOAT_EQ(layout->PreferredWidth(), localisation ? 150.0f : 191.1f);
        EXPECT_FLOAT_EQ(layout->PreferredHeight(), localisation ? 60.0f : 71.3f);
        // Alone, the privacy button is larger, 191.1 by 71.3 instead of 150 by 60, and its text
        // has a fixed size of 20 instead of fitting itself.
        EXPECT_EQ(label->EnableAutoSizing(), localisation);
        EXPECT_FLOAT_EQ(label->FontSize(), localisation ? 36.0f : 20.0f);
        EXPECT_FLOAT_EQ(group->Spacing(), localisation ? 20.0f : 45.0f);
        popups_->Close();
        RunFor(0.5, kFrame);
    }
}

TEST_F(SettingsPopupsTest, PrivacyButtonOpensThePolicyPageWhenOneIsSet) {
    game::SettingsPopup& settings = OpenSettings();
    settings.BtnPrivacy()->Click();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://privacy.tondera.example/");

    // Overwrites the address recorded by the first click, which would otherwise still be there and
    // hide whether the second click opened something.
    engine::Application::OpenURL("");
    // Changed while the popup is open, so the click has to read the address when pressed, not when
    // the popup opened.
    game::ProfileController::Instance()->SetPolicyUrl("");
    settings.BtnPrivacy()->Click();
    EXPECT_EQ(engine::Application::LastOpenedURL(), "");
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning,
                                 "[SettingsPopup] No privacy-policy address is set; nothing is opened."),
              1u);
}

TEST_F(SettingsPopupsTest, LanguagesButtonClosesSettingsThenTheLanguagePopupOpens) {
    game::SettingsPopup& settings = OpenSettings();
    std::vector<std::string> order;
    // Both handlers write to one list, so its order shows that the language popup waits for
    // settings to close instead of opening over it.
    settings.Closed.Subscribe(
        engine::Delegate<bool>::Wrap([&](bool) { order.push_back("settings closed"); }));
    screens_.Languages->Opening.Subscribe(
        engine::Delegate<>::Wrap([&] { order.push_back("languages opening"); }));
    settings.BtnLanguages()->Click();
    // One second covers two steps in a row, the closing of settings and the opening of the
    // language popup.
    RunFor(1.0, kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"settings closed", "languages opening"}));
    EXPECT_TRUE(popups_->CompareActiveContentType(GameContentTypes::LanguagesPopup));
}

TEST_F(SettingsPopupsTest, FinishButtonClosesThePopupAndSendsTheAvatarToTheShip) {
    game::GameController& game = AddGameController();
    auto& avatar = engine::SceneObject::Create("Avatar").AddComponent<game::Player>();
    auto& finish = engine::SceneObject::Create("Finish").AddComponent<game::FinishController>();
    // The controller is given its avatar and the ship position by hand, and both must be set
    // before the click that starts the walk.
    finish.Player = &avatar;
    finish.PlayerShipMovementPosition = {4.0f, 0.0f, 4.0f};
    popups_->Open(GameContentTypes::FinishPopup);
    RunFor(0.5, kFrame);

    game::FinishPopup* popup = screens_.Finish;
    // Found by position as the popup's second child, so a change in the order of its children
    // breaks this lookup.
    engine::Button* continueButton =
        popup->GetTransform().GetChild(1)->Object().GetComponent<engine::Button>();
    ASSERT_NE(continueButton, nullptr);
    continueButton->Click();
    // The closing animation has begun and the avatar is on its way.
    EXPECT_TRUE(engine::Tweens::IsTweening(popup->GetTransform()));
    // Hidden from the start of the closing, while the popup itself is still on screen.
    EXPECT_FALSE(popup->CloseButton()->Object().ActiveSelf());
    EXPECT_TRUE(engine::Tweens::IsTweening(avatar.GetTransform()));
    EXPECT_TRUE(game.IsPlayerOnFinish);
    RunFor(0.5, kFrame);
    EXPECT_FALSE(screens_.Finish->Object().ActiveSelf());
    // Continuing closes the popup without success, although the avatar is sent on its way.
    EXPECT_FALSE(screens_.Finish->IsSuccess());
    EXPECT_FALSE(popups_->CompareActiveContentType(GameContentTypes::FinishPopup));
}

}  // namespace
