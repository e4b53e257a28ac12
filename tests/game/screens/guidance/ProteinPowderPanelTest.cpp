/*
 * Drives an advert panel through a real panel manager and checks how it reports its end. Opening
 * hands the panel two callbacks: one collects close results in closes_, the other stores the
 * advert's finished and failed actions without showing an advert. A test then clicks a button and
 * calls a stored action by hand, so the panel closes exactly at that call. A new start overwrites
 * the stored actions, so a test that needs an earlier one has to copy it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/screens/guidance/ProteinPowderPanel.h"
#include "game/screens/guidance/ProteinPowderPanelParams.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::ProteinPowderPanel;
using game::ProteinPowderPanelParams;
using ZantraAds::AdUserResult;
using ZantraUtils::Models::AdFormat;

// The break panel bound in a panel manager, with its two buttons; the start action only keeps the
// callbacks, so a test decides when and how the advert ends.
class ProteinPowderPanelTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        panels_ = &ui.AddComponent<ZantraNavigation::PanelManager>();
        engine::SceneObject& object = engine::SceneObject::CreateWith<engine::RectTransform>(
            game::GameContentTypes::ProteinPowderPanel, &ui.GetTransform());
        // Hidden until the first open: the tests read ActiveSelf to tell an open panel from a
        // closed one.
        object.SetActive(false);
        panel_ = &object.AddComponent<ProteinPowderPanel>();
        panel_->SetContentType(game::GameContentTypes::ProteinPowderPanel);
        panel_->SetTriggerButton(&AddButton("Trigger", object));
        panel_->SetBeStrongerButton(&AddButton("BeStronger", object));
        panels_->AddDefinition(game::GameContentTypes::ProteinPowderPanel, panel_);
        engine::SceneObject::Create("Navigation")
            .AddComponent<ZantraNavigation::Nav>()
            .SetPanelManagerRef(panels_);
        RunFrames(2, 0.02);
    }

    static engine::Button& AddButton(const char* name, engine::SceneObject& parent) {
        return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform())
            .AddComponent<engine::Button>();
    }

    void Open() {
        panels_->Open(std::make_shared<ProteinPowderPanelParams>(
            [this](bool success) { closes_.push_back(success); },
            [this](ProteinPowderPanelParams::AdFinishedAction finished,
                   ProteinPowderPanelParams::AdFailedAction failed) {
                // Counts the starts themselves, so a button with two handlers would show up as 2
                // after one click.
                ++starts_;
                finished_ = std::move(finished);
                failed_ = std::move(failed);
            }));
        RunFrames(2, 0.02);
    }

    ZantraNavigation::PanelManager* panels_ = nullptr;
    ProteinPowderPanel* panel_ = nullptr;
    std::vector<bool> closes_;
    int starts_ = 0;
    ProteinPowderPanelParams::AdFinishedAction finished_;
    ProteinPowderPanelParams::AdFailedAction failed_;
};

TEST_F(ProteinPowderPanelTest, EitherButtonStartsTheAdvertWhoseEndClosesThePanel) {
    struct Row {
        bool trigger;  // else the be-stronger button
        bool ended;    // else failed
    };
    for (const Row row : {Row{true, true}, Row{false, true}, Row{true, false}, Row{false, false}}) {
        closes_.clear();
        starts_ = 0;
        // The last check of each row counts log entries, so they must not add up. Without the
        // clearing, the second row would find two "Interstitial" entries where it expects one.
        engine::Log::ClearEntries();
        Open();
        ASSERT_TRUE(panels_->CompareActiveContentType(game::GameContentTypes::ProteinPowderPanel));
        (row.trigger ? panel_->TriggerButton() : panel_->BeStrongerButton())->Click();
        EXPECT_EQ(starts_, 1);
        // The click only starts the advert; the close result has to wait for one of the stored
        // actions.
        EXPECT_TRUE(closes_.empty());

        // The finished action is given Aborted and still closes the panel with true, so breaking
        // off the advert is not a failure here. False comes from the failed action.
        if (row.ended)
            finished_(AdFormat::Interstitial, AdUserResult::Aborted);
        else
            failed_();
        EXPECT_EQ(closes_, std::vector<bool>{row.ended});
        EXPECT_FALSE(panel_->Object().ActiveSelf());
        EXPECT_EQ(panels_->ActiveView(), nullptr);
        EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "Interstitial"), row.ended ? 1u : 0u);
    }
}

TEST_F(ProteinPowderPanelTest, AResultAfterTheCloseChangesNothing) {
    Open();
    panel_->TriggerButton()->Click();
    // Copied because the member is overwritten by the next start, while this test needs the action
    // of the first opening until its end.
    auto finished = finished_;
    failed_();
    finished(AdFormat::Interstitial, AdUserResult::Watched);
    // After the first failed_() has closed the panel, two late results follow, one good and one
    // bad. Neither may add a second entry to closes_.
    failed_();
    EXPECT_EQ(closes_, std::vector<bool>{false});

    // Nor does a result of an earlier opening once the panel is open again.
    Open();
    finished(AdFormat::Interstitial, AdUserResult::Watched);
    EXPECT_EQ(closes_, std::vector<bool>{false});
    EXPECT_TRUE(panel_->Object().ActiveSelf());
}

TEST_F(ProteinPowderPanelTest, ButtonsCarryOneHandlerOnlyWhileOpen) {
    Open();
    // Opened again without a close in between.
    panel_->Open(std::shared_ptr<ZantraNavigation::PanelParams>(panel_->PanelParams()));
    // The second Open went straight to the panel, past the manager. If it added its click handlers
    // on top of the first ones, this single click would make starts_ 2.
    panel_->BeStrongerButton()->Click();
    EXPECT_EQ(starts_, 1);
    failed_();

    // Shown by hand, without Open, so the buttons are active but should have lost their handlers
    // at the close. Both clicks must leave the count at 1.
    panel_->Object().SetActive(true);
    panel_->TriggerButton()->Click();
    panel_->BeStrongerButton()->Click();
    EXPECT_EQ(starts_, 1);
}

}  // namespace
