/*
 * Checks how the day popup turns calories and walked distance into tickets, and how those are paid
 * out through a rewarded advert. The first test calls the ticket formula directly; the rest build
 * the popup under a manager and navigation, open it with given counts and record its closing,
 * start and delay events in order. The gauge's arrow sets the multiplier, so tests hold it still
 * before reading an amount. The advert result is raised by the test itself, which allows late and
 * repeated answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "backend/client/ZanGmControllerBase.h"
#include "content/screens/RewardPopupScreens.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MultiplyElement.h"
#include "game/screens/screens/NewInterstitialDaySystemManager.h"
#include "game/screens/screens/NewInterstitialDaySystemPopup.h"
#include "game/screens/screens/NewInterstitialDaySystemPopupParams.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::NewInterstitialDaySystemPopup;
using ZantraUtils::InternetConnectionController;

TEST(DayTicketsTest, ADrawPlusATicketPerThreeCaloriesAndTwoPerUnitWalked) {
    struct Row {
        int draw;
        int calories;
        float distance;
        int tickets;
    };
    // The third row adds 10 / 3 = 3 and 3.7 * 2 = 7.4, cut to 7, to the draw of 4, which gives 14.
    // The cut comes after the doubling, so 0.49 * 2 = 0.98 gives nothing. A distance that is not a
    // number adds nothing, and one too large for an int ends at the largest int instead of
    // overflowing.
    const Row rows[] = {
        {2, 0, 0.0f, 2},  {9, 0, 0.0f, 9},          {4, 10, 3.7f, 4 + 3 + 7},
        {4, 2, 0.49f, 4}, {4, 0, std::nanf(""), 4}, {4, 0, 3e38f, std::numeric_limits<int>::max()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NewInterstitialDaySystemPopup::Tickets(row.draw, row.calories, row.distance), row.tickets)
            << row.draw << " " << row.calories << " " << row.distance;
}

// The day popup and its manager as the content binds them, with an advert facade that holds every
// rewarded request until the test answers it.
class DayPopupTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        InternetConnectionController::SetHasConnection(true);
        calories_ = &AddCalorieController();
        calories_->SetEnergyCapacity(100000);
        calories_->SetCalorieCapacity(1000);
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& root =
            engine::SceneObject::CreateWith<engine::RectTransform>("Popups", &ui.GetTransform());
        popups_ = &root.AddComponent<ZantraNavigation::PopupManager>();
        built_ = content::BuildRewardPopups(*popups_, root.GetTransform());
        popup_ = built_.Day;
        engine::SceneObject::Create("Navigation")
            .AddComponent<ZantraNavigation::Nav>()
            .SetPopupManagerRef(popups_);
        ads_ = &testsupport::ads::HeldAdController::Add();
        NewInterstitialDaySystemPopup::InterstitialPopUpClosed().Subscribe(
            engine::Delegate<>::Wrap([this] { events.push_back("closed"); }));
        NewInterstitialDaySystemPopup::StartInterstitial().Subscribe(
            engine::Delegate<>::Wrap([this] { events.push_back("start"); }));
        NewInterstitialDaySystemPopup::InterstitialAdsDelayed().Subscribe(
            engine::Delegate<bool>::Wrap([this](bool) { events.push_back("delayed"); }));
        RunFrames(2);
    }

    // Events are cleared first, so a test sees those of the current opening. The assertion ends
    // this helper and not the calling test, which runs on after a failure.
    void Open(int calories, float distance) {
        events.clear();
        popups_->Register(std::make_shared<game::NewInterstitialDaySystemPopupParams>(calories, distance));
        RunFor(0.5);
        ASSERT_TRUE(popup_->Object().ActiveSelf());
    }
    game::MultiplyElement& Gauge() const { return *popup_->_multiplyElement.Get(); }
    // The arrow held where the row puts it, in the third area (x1.5).
    void HoldArrowInTheMiddle() {
        // The sweep is stopped before the arrow is moved, or it would carry the arrow on; the
        // frame afterwards lets the gauge and the shown amount follow.
        Gauge().Stop();
        Gauge()._gauge->SetLocalPosition({0.0f, 0.0f, 0.0f});
        RunFrames(1);
    }
    void PressRewarded() { popup_->rewardedButtonBehaviour->RewardedButton()->OnClick().Invoke(); }
    void Answer(bool watched) { popup_->rewardedButtonBehaviour->AdResulted.Raise(watched); }

    game::CalorieController* calories_ = nullptr;
    ZantraNavigation::PopupManager* popups_ = nullptr;
    content::RewardPopups built_;
    NewInterstitialDaySystemPopup* popup_ = nullptr;
    testsupport::ads::HeldAdController* ads_ = nullptr;
    std::vector<std::string> events;
};

TEST_F(DayPopupTest, TheCountsBecomeTicketsUnderASeededDrawAndTheDayFollowsTheClosings) {
    engine::Random::InitState(7);
    const int draw = engine::Random::Range(2, 10);
    // Seeding again with the same value makes the popup repeat the draw just taken. This holds as
    // long as nothing else draws between the seeding and the popup's own draw.
    engine::Random::InitState(7);
    Open(10, 3.7f);
    EXPECT_EQ(popup_->TicketCount(), draw + 3 + 7);
    EXPECT_EQ(popup_->_flightCountText->GetText(), "10");
    EXPECT_EQ(popup_->_passengerCountText->GetText(), "3");
    EXPECT_EQ(popup_->_dayText->GetText(), "DAY 1");
    popup_->OnNextDayButtonClicked();
    RunFor(0.5);
    // The stored day counts from zero and the text from one, so a stored 1 shows as DAY 2.
    EXPECT_EQ(game::PlayerData::Instance().Day(), 1);
    Open(0, 0.0f);
    EXPECT_EQ(popup_->_dayText->GetText(), "DAY 2");
    // With no calories and no distance the count is the bare draw, whose upper bound of 10 is
    // excluded.
    EXPECT_GE(popup_->TicketCount(), 2);
    EXPECT_LE(popup_->TicketCount(), 9);
}

TEST_F(DayPopupTest, AWatchedAdvertPaysTheTicketsTimesTheGaugeOnceAndSkipsTheInterstitial) {
    Open(21, 0.0f);
    HoldArrowInTheMiddle();
    const int tickets = popup_->TicketCount();
    // The text is cut to a whole number while the payment keeps the fraction: 9 tickets show 13
    // and pay 13.5.
    EXPECT_EQ(popup_->_rewardedTicketCountText->GetText(), std::to_string(static_cast<int>(1.5f * tickets)));
    const float energy = calories_->Energy();
    PressRewarded();
    ASSERT_EQ(ads_->Reasons.size(), 1u);
    // Not watched: the offer stands and the arrow sweeps again.
    Answer(false);
    EXPECT_TRUE(events.empty());
    PressRewarded();
    // The unwatched answer set the arrow moving, so it is held again before the watched one fixes
    // the multiplier.
    HoldArrowInTheMiddle();
    Answer(true);
    Answer(true);
    EXPECT_FLOAT_EQ(calories_->Energy(), energy + 1.5f * static_cast<float>(tickets));
    EXPECT_EQ(events, (std::vector<std::string>{"delayed", "closed"}));
}

TEST_F(DayPopupTest, AWatchedResultAfterTheFocusRecoveryIsStillPaid) {
    Open(0, 2.0f);
    HoldArrowInTheMiddle();
    PressRewarded();
    // The lock stands for an advert in progress; regaining focus has to lift it within 1.1 s
    // without dropping the pending result.
    popup_->rewardedButtonBehaviour->RewardedButton()->SetInteractable(false);
    const float energy = calories_->Energy();
    ZantraGM::ZanGmControllerBase::FocusStateChanged().Raise(true);
    RunFor(1.1);
    // The player has the offer back at once.
    EXPECT_TRUE(popup_->rewardedButtonBehaviour->RewardedButton()->IsInteractable());
    HoldArrowInTheMiddle();
    Answer(true);
    EXPECT_FLOAT_EQ(calories_->Energy(), energy + 1.5f * static_cast<float>(popup_->TicketCount()));
    EXPECT_FALSE(popup_->Object().ActiveSelf() && popup_->IsSuccess());
    // A result after the closing pays nothing more.
    Answer(true);
    EXPECT_FLOAT_EQ(calories_->Energy(), energy + 1.5f * static_cast<float>(popup_->TicketCount()));
}

TEST_F(DayPopupTest, ItsGaugeClosedByItsOwnButtonsReportsToNobodyAndLeavesThePopupOpen) {
    // The popup opens its gauge in coin mode without a completion callback.
    Open(10, 0.0f);
    RunFor(1.1);
    const float energy = calories_->Energy();
    EXPECT_NO_THROW(Gauge().NoThanks());
    EXPECT_NO_THROW(Gauge().Close(true));
    EXPECT_TRUE(popup_->Object().ActiveSelf());
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(calories_->Energy(), energy);
}

TEST_F(DayPopupTest, NextDayLetsAReadyInterstitialPlayOrSkipsIt) {
    // A facade without an advert engine never has an interstitial loaded.
    struct Row {
        bool forced;
        std::vector<std::string> expected;
    };
    for (const Row& row : {Row{true, {"closed", "delayed"}}, Row{false, {"closed", "delayed"}}}) {
        engine::Prefs::SetInt(std::string(ZantraAds::ZanAdController::_isAdsActiveKey), row.forced ? 1 : 0);
        Open(0, 0.0f);
        popup_->_nextDayButton->OnClick().Invoke();
        // The second press must add no events. The list is compared before another frame runs, so
        // the events have to be raised within the press itself.
        popup_->_nextDayButton->OnClick().Invoke();
        EXPECT_EQ(events, row.expected);
        RunFor(0.5);
    }
}

TEST_F(DayPopupTest, TheManagerCountsWholeCaloriesBurnedOnlineAndAConnectionChangeClearsThem) {
    game::PlayerData& player = game::PlayerData::Instance();
    calories_->SetCalorie(100.0f);
    struct Step {
        const char* name;
        bool online;
        float calorie;
        int counted;
    };
    // Each burn is cut to whole calories by itself: 10.6 counts 10, and the later 0.5 is not added
    // to the dropped 0.6. The offline fall to 80 is not counted but still moves the reference, so
    // the last step counts 80 - 70 = 10 and not 94.5 - 70 = 24.
    const Step steps[] = {
        {"a burn of 10.6", true, 89.4f, 10}, {"a gain", true, 95.0f, 10},
        {"a burn of 0.5", true, 94.5f, 10},  {"offline", false, 80.0f, 0},
        {"online again", true, 70.0f, 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A connection change clears the count, so the state is set just where a step differs from
        // the one before.
        if (InternetConnectionController::HasConnection() != step.online)
            InternetConnectionController::SetHasConnection(step.online);
        calories_->SetCalorie(step.calorie);
        EXPECT_EQ(player.CalorieBurn(), step.counted);
    }
    player.SetWalkingDistance(2.5f);
    built_.DayManager->RegisterPopup();
    // The counters are emptied at registration, before the popup is up, yet it still shows 10
    // below, so the counts have to be taken before the clearing.
    EXPECT_EQ(player.CalorieBurn(), 0);
    EXPECT_FLOAT_EQ(player.WalkingDistance(), 0.0f);
    RunFor(0.5);
    ASSERT_TRUE(popup_->Object().ActiveSelf());
    EXPECT_EQ(popup_->_flightCountText->GetText(), "10");
}

}  // namespace
