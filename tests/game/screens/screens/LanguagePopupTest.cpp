#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/flow/Languages.h"
#include "content/screens/PopupScreens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/assets/LanguageController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/screens/LanguagePopup.h"
#include "game/screens/screens/LanguageSelectionButtonElement.h"
#include "platform/localisation/Localisation.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::LanguagePopup;
using game::LanguageSelectionButtonElement;

// The language popup as the content binds it, over the game's language tables.
class LanguagePopupTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        content::RegisterLanguages();
        auto& languages =
            engine::SceneObject::Create("LanguageController").AddComponent<game::LanguageController>();
        content::FillLanguageTables(languages, AddGameController());
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& root =
            engine::SceneObject::CreateWith<engine::RectTransform>("Popups", &ui.GetTransform());
        popups_ = &root.AddComponent<ZantraNavigation::PopupManager>();
        popup_ = content::BuildPopupScreens(*popups_, root.GetTransform()).Languages;
        engine::SceneObject::Create("Navigation")
            .AddComponent<ZantraNavigation::Nav>()
            .SetPopupManagerRef(popups_);
        RunFrames(2, kFrame);
    }

    void Open() {
        popups_->Open(game::GameContentTypes::LanguagesPopup);
        RunFor(0.5, kFrame);
    }
    void Close() {
        popups_->Close();
        RunFor(0.5, kFrame);
    }

    LanguageSelectionButtonElement& Button(int index) const {
        return *popup_->LanguageButtons()[static_cast<std::size_t>(index)].Get();
    }
    // The indices of the buttons that show the selected frame.
    std::vector<int> Selected() const {
        std::vector<int> selected;
        for (std::size_t i = 0; i < popup_->LanguageButtons().size(); ++i) {
            const auto* image = popup_->LanguageButtons()[i]->Object().GetComponent<engine::Image>();
            if (image->GetSprite() && image->GetSprite()->Name == "LanguageFrameSelected")
                selected.push_back(static_cast<int>(i));
        }
        return selected;
    }
    // The index of the button the marker sits on, -1 when it is hidden or elsewhere.
    int Marked() const {
        engine::SceneObject* marker = popup_->SelectedLanguageIcon();
        if (!marker->ActiveSelf()) return -1;
        for (std::size_t i = 0; i < popup_->LanguageButtons().size(); ++i)
            if (marker->GetTransform().Parent() == &popup_->LanguageButtons()[i]->GetTransform())
                return static_cast<int>(i);
        return -1;
    }
    static std::string Code() { return platform::Localisation::Get().CurrentLanguageCode(); }

    ZantraNavigation::PopupManager* popups_ = nullptr;
    LanguagePopup* popup_ = nullptr;
};

// Each row: the stored language index, then the buttons pressed; after the opening and after each press,
// the marked button, the buttons with the selected frame, the stored index and the language code.
TEST_F(LanguagePopupTest, OpeningMarksTheStoredLanguageAndEachPressSwitchesAtOnce) {
    struct Step {
        int marked;
        std::vector<int> selected;
        int stored;
        std::string code;
    };
    struct Row {
        int stored;
        std::vector<int> presses;
        std::vector<Step> steps;  // the opening first
    };
    const Row rows[] = {
        {3, {7, 7, 18}, {{3, {3}, 3, "fr"}, {7, {7}, 7, "ja"}, {7, {7}, 7, "ja"}, {18, {18}, 18, "en"}}},
        // No button carries 25: the opening marks nothing new, the language stays and the marker stays
        // where the last opening left it; a press marks as usual.
        {25, {0}, {{18, {18}, 25, ""}, {0, {0}, 0, "pt-BR"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        game::PlayerData::Instance().SetCurrentSelectedLanguageIndex(row.stored);
        const std::string before = Code();
        Open();
        auto check = [&](const Step& step) {
            EXPECT_EQ(Marked(), step.marked);
            EXPECT_EQ(Selected(), step.selected);
            EXPECT_EQ(game::PlayerData::Instance().CurrentSelectedLanguageIndex(), step.stored);
            EXPECT_EQ(Code(), step.code.empty() ? before : step.code);
        };
        check(row.steps[0]);
        EXPECT_FALSE(popup_->IsSuccess());
        for (std::size_t i = 0; i < row.presses.size(); ++i) {
            Button(row.presses[i]).AttachedButton()->Click();
            check(row.steps[i + 1]);
            EXPECT_TRUE(popup_->Object().ActiveSelf());
        }
        Close();
    }
}

TEST_F(LanguagePopupTest, PressesReachThePopupOnlyWhileItIsOpen) {
    game::PlayerData::Instance().SetCurrentSelectedLanguageIndex(3);
    Open();
    // Opened again without its own close: one handler still.
    popups_->CloseNow();
    Open();
    int clicks = 0;
    LanguageSelectionButtonElement::Clicked().Subscribe(
        engine::Delegate<LanguageSelectionButtonElement*>::Wrap(
            [&](LanguageSelectionButtonElement*) { ++clicks; }));
    Button(4).AttachedButton()->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Selected(), std::vector<int>{4});
    Close();

    LanguageSelectionButtonElement::Clicked().Raise(&Button(9));
    EXPECT_EQ(game::PlayerData::Instance().CurrentSelectedLanguageIndex(), 4);
    EXPECT_EQ(Code(), "de");
    // The marked button is kept between openings.
    EXPECT_EQ(popup_->LastSelectedLanguageButton(), &Button(4));
}

}  // namespace
