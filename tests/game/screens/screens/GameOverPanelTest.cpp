/*
 * Drives the level-end panel through presses and simulated frames, and checks what it shows, pays
 * and reports. The fixture builds the panel on an inactive object, dresses it and counts the two
 * button events; Open hands over parameters whose callback counts completions. A press starts the
 * count-down of the score and the flight of the icons; the first arrival pays the whole score, and
 * the completion follows a second after the last. Energy is read against a baseline, so tests
 * compare payments and not totals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/screens/PopupScreens.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/PanelParams.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/screens/screens/GameOverPanel.h"
#include "game/screens/screens/GameOverPanelParams.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::GameOverPanel;
using game::GameOverPanelParams;

// The first icon lands 0.05 s (its delay) + 0.5 s (burst) + 0.2 s + 1 s (flight) after the press; the
// last of the panel's icons 0.05 s per further icon later; the completion 1 s after that.
constexpr double kFirstArrival = 1.75;

// The level-end panel as the content dresses it, over the calorie controller with room for the energy.
class GameOverPanelTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        game::PlayerData::Instance().SetEnergyCapacity(1000000);
        AddCalorieController();
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& object =
            engine::SceneObject::CreateWith<engine::RectTransform>("GameOverPanel", &ui.GetTransform());
        object.SetActive(false);
        panel_ = &object.AddComponent<GameOverPanel>();
        parts_ = content::DressGameOverPanel(*panel_);
        nextLevel_ = 0;
        retry_ = 0;
        GameOverPanel::NextLevelButtonClicked().Subscribe(engine::Delegate<>::Wrap([this] { ++nextLevel_; }));
        GameOverPanel::RetryButtonClicked().Subscribe(engine::Delegate<>::Wrap([this] { ++retry_; }));
        RunFrames(2, kFrame);
        // The baseline is read after the two frames, so energy the controller starts with does not
        // count as a payment.
        start_ = game::CalorieController::Instance()->Energy();
    }

    // The returned parameters are the object the panel was given, so a test can read the score
    // that replaced a drawn one.
    std::shared_ptr<GameOverPanelParams> Open(bool success, int score) {
        auto params = std::make_shared<GameOverPanelParams>(success, score, [this] { ++completed_; });
        panel_->OpenPanel(params);
        return params;
    }

    // What the panel has paid so far.
    float Energy() const { return game::CalorieController::Instance()->Energy() - start_; }
    std::string ScoreText() const { return parts_.ScoreText->GetText(); }

    GameOverPanel* panel_ = nullptr;
    content::GameOverParts parts_;
    float start_ = 0.0f;
    int completed_ = 0;
    int nextLevel_ = 0;
    int retry_ = 0;
};

TEST_F(GameOverPanelTest, ScoreIsDrawnOnlyForMinusOne) {
    struct Row {
        int score;
        std::string shown;  // empty: a drawn score
    };
    // Minus one is the one value here replaced by a draw: -5 is kept and shown as it is. Thousands
    // are cut to one decimal, not rounded, so 1990 shows as 1.9K and not 2.0K.
    const Row rows[] = {{-1, ""}, {0, "0"}, {150, "150"}, {1990, "1.9K"}, {-5, "-5"}};
    for (const Row& row : rows) {
        // A drawn score is tried under 200 seeds, since a single draw could fall in the range by
        // luck; a fixed score needs one pass.
        for (std::uint32_t seed = 1; seed <= (row.shown.empty() ? 200u : 1u); ++seed) {
            engine::Random::InitState(seed);
            auto params = Open(true, row.score);
            if (row.shown.empty()) {
                ASSERT_GE(params->Score, 1000);
                ASSERT_LE(params->Score, 1990);
                ASSERT_EQ(params->Score % 10, 0);
            } else {
                EXPECT_EQ(params->Score, row.score);
                EXPECT_EQ(ScoreText(), row.shown);
            }
        }
    }
}

TEST_F(GameOverPanelTest, OutcomeShowsOneFrameAndDecidesTheEventWhicheverButtonIsPressed) {
    struct Row {
        bool success;
        bool claim;  // else retry
    };
    for (const Row row : {Row{true, true}, Row{true, false}, Row{false, true}, Row{false, false}}) {
        completed_ = nextLevel_ = retry_ = 0;
        const float before = Energy();
        Open(row.success, 150);
        EXPECT_EQ(parts_.Victory->ActiveSelf(), row.success);
        EXPECT_EQ(parts_.Defeat->ActiveSelf(), !row.success);
        EXPECT_TRUE(parts_.Claim->Interactable());
        EXPECT_TRUE(parts_.Retry->Interactable());

        (row.claim ? parts_.Claim : parts_.Retry)->Click();
        // Four seconds leave room for the completion at 2.75 s plus 0.05 s for each icon after the
        // first.
        RunFor(4.0, kFrame);
        EXPECT_FLOAT_EQ(Energy(), before + 150.0f);
        EXPECT_EQ(nextLevel_, row.success ? 1 : 0);
        EXPECT_EQ(retry_, row.success ? 0 : 1);
        EXPECT_EQ(completed_, 1);
    }
}

TEST_F(GameOverPanelTest, CountsDownWhilePayingAtTheFirstArrivalAndCompletesASecondAfterTheLast) {
    Open(true, 1500);
    EXPECT_EQ(ScoreText(), "1.5K");
    parts_.Claim->Click();
    EXPECT_FALSE(parts_.Claim->Interactable());

    // Unscaled count-down over 1 s, eased out: most of it goes early.
    RunFor(0.3, kFrame);
    EXPECT_NE(ScoreText(), "1.5K");
    RunFor(0.8, kFrame);
    EXPECT_EQ(ScoreText(), "0");

    std::vector<double> paidAt;
    // The runs of 0.3 s and 0.8 s above have already used 1.1 s since the press. The time limit in
    // the loop makes a missing payment fail the checks below instead of looping forever.
    double t = 1.1;
    while (t < kFirstArrival + 0.2 && Energy() == 0.0f) {
        engine::Engine::RunFrame(kFrame);
        t += kFrame;
    }
    EXPECT_NEAR(t, kFirstArrival, 3 * kFrame);
    EXPECT_FLOAT_EQ(Energy(), 1500.0f);
    EXPECT_EQ(completed_, 0);

    const double lastArrival = kFirstArrival + 0.05 * (parts_.IconCount - 1);
    // Stops two frames short of the expected completion; the next four frames then step across it,
    // so the callback is pinned to about two frames either way.
    RunFor(lastArrival + 1.0 - t - 2 * kFrame, kFrame);
    EXPECT_EQ(completed_, 0);
    RunFor(4 * kFrame, kFrame);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(nextLevel_, 1);
}

TEST_F(GameOverPanelTest, PressesOfBothButtonsPayAndCompleteOnce) {
    Open(false, 200);
    parts_.Claim->Click();
    parts_.Retry->Click();
    // Presses that reach the panel anyway: after the first icon has paid, and after the completion.
    for (const double wait : {kFirstArrival + 0.25, 3.0}) {
        RunFor(wait, kFrame);
        for (engine::Button* button : {parts_.Retry, parts_.Claim}) {
            // Enabled by hand, so that a click gets through even where an earlier press has locked
            // the button.
            button->SetInteractable(true);
            button->Click();
        }
    }
    RunFor(5.0, kFrame);
    EXPECT_FLOAT_EQ(Energy(), 200.0f);
    EXPECT_EQ(completed_, 1);
    // Claim was pressed first, yet the event is retry, because the lost level decides it.
    EXPECT_EQ(retry_, 1);
    EXPECT_EQ(nextLevel_, 0);
}

TEST_F(GameOverPanelTest, AnAnimatorWithoutIconsStillPaysAndCompletesOnce) {
    panel_->SetMovingCoin(
        &engine::SceneObject::CreateWith<engine::RectTransform>("NoIcons", &panel_->GetTransform())
             .AddComponent<game::MovingCoinAnimator>());
    RunFrames(1, kFrame);
    Open(true, 300);
    parts_.Claim->Click();
    RunFor(5.0, kFrame);
    EXPECT_FLOAT_EQ(Energy(), 300.0f);
    EXPECT_EQ(completed_, 1);
    EXPECT_EQ(nextLevel_, 1);
}

TEST_F(GameOverPanelTest, OtherParametersLeaveThePanelClosedAndInert) {
    // The name fits the panel but the type is the base class, so the panel finds no score or
    // callback in it and stays closed.
    panel_->OpenPanel(std::make_shared<ZantraNavigation::PanelParams>("GameOverPanel"));
    EXPECT_EQ(panel_->CurrentParams(), nullptr);
    EXPECT_FALSE(panel_->Object().ActiveSelf());
    // Shown directly, past OpenPanel, so that the press reaches a panel that holds no parameters.
    panel_->Object().SetActive(true);
    parts_.Claim->Click();
    RunFor(4.0, kFrame);
    EXPECT_FLOAT_EQ(Energy(), 0.0f);
    EXPECT_EQ(completed_, 0);
}

}  // namespace
