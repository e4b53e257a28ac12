/*
 * Checks the popup that lets a player collect a reward or deposit it for a larger one, and the
 * timing of the adverts around it. The first test covers the reward formula directly; the rest
 * build the popup, set the stored number of deposits, open it and press its buttons. Its events
 * are recorded with the seconds since the opening, so waits and cooldowns can be compared with
 * expected times. Advert forcing, deposits and server settings are put in place before the opening
 * that depends on them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "content/screens/RewardPopupScreens.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/screens/NewInterstitialPopup.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::NewInterstitialPopup;
using ZantraAds::AdUserResult;
using ZantraUtils::Models::AdFormat;

TEST(NewInterstitialRewardTest, TheRewardGrowsFasterThanTheBankAndSaturates) {
    // With the base of 75, n = 0 to 20.
    const std::int32_t expected[] = {75,   165,  271,  394,  535,  695,  874,  1071, 1285, 1514, 1755,
                                     2005, 2260, 2515, 2766, 3006, 3231, 3467, 3715, 3975, 4248};
    // Plain banking would give 75 * (n + 1); the table is ahead of that from n = 1, where it holds
    // 165 against 150, and at n = 20 it holds 4248 against 1575.
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(std::size(expected)); ++n)
        EXPECT_EQ(NewInterstitialPopup::GetReward(75, n), expected[n]) << n;
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // The result stops at the largest int instead of wrapping. A base of 0 stays 0 even for the
    // largest count, and a negative count is treated as no deposits.
    EXPECT_EQ(NewInterstitialPopup::GetReward(NewInterstitialPopup::MaxBaseReward, 100000), top);
    EXPECT_EQ(NewInterstitialPopup::GetReward(0, top), 0);
    EXPECT_EQ(NewInterstitialPopup::GetReward(75, -3), 75);
}

// The reward popup as the content binds it, under a popup manager reached through Nav, with an advert
// facade whose results the test raises itself.
class NewInterstitialPopupTest : public testsupport::game::GameCoreTest {
  protected:
    // Two tests call this again after resetting the process state, so it must rebuild everything
    // the fixture points to.
    void SetUp() override {
        GameCoreTest::SetUp();
        calories_ = &AddCalorieController();
        engine::SceneObject& ui = engine::SceneObject::CreateWith<engine::RectTransform>("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& root =
            engine::SceneObject::CreateWith<engine::RectTransform>("Popups", &ui.GetTransform());
        popups_ = &root.AddComponent<ZantraNavigation::PopupManager>();
        popup_ = content::BuildRewardPopups(*popups_, root.GetTransform()).Reward;
        engine::SceneObject::Create("Navigation")
            .AddComponent<ZantraNavigation::Nav>()
            .SetPopupManagerRef(popups_);
        testsupport::ads::HeldAdController::Add();
        calories_->SetEnergyCapacity(100000);
        NewInterstitialPopup::StartInterstitialAd().Subscribe(engine::Delegate<>::Wrap([this] {
            events.push_back({"start", Now()});
        }));
        NewInterstitialPopup::InterstitialAdsDelayed().Subscribe(
            engine::Delegate<bool>::Wrap([this](bool delayed) {
                events.push_back({delayed ? "delayed" : "resumed", Now()});
            }));
        NewInterstitialPopup::InterstitialPopUpClosed().Subscribe(engine::Delegate<>::Wrap([this] {
            events.push_back({"closed", Now()});
        }));
        RunFrames(2);
    }

    struct Moment {
        std::string what;
        double at;
    };

    double Now() const { return engine::Time::UnscaledTime() - opened_; }
    static void ForceAds(bool forced) {
        engine::Prefs::SetInt(std::string(ZantraAds::ZanAdController::_isAdsActiveKey), forced ? 1 : 0);
    }
    // Opens the popup and waits until its claim panel is up (2.8 s with deposits, 1.3 s without).
    void OpenToTheClaimStage() {
        events.clear();
        popups_->Register(game::GameContentTypes::NewInterstitialPopup);
        // The clock is set after this first frame. An event raised during the frame would be timed
        // against the previous opening.
        RunFrames(1);
        opened_ = engine::Time::UnscaledTime();
        RunFor(3.0);
    }
    bool Interactable(const engine::Ref<engine::Button>& button) const { return button->IsInteractable(); }
    bool Collectable() const { return Interactable(popup_->_claimButton); }
    // Long enough for every icon to arrive.
    void LetTheIconsFly() { RunFor(3.0); }
    float Energy() const { return calories_->Energy(); }

    game::CalorieController* calories_ = nullptr;
    ZantraNavigation::PopupManager* popups_ = nullptr;
    NewInterstitialPopup* popup_ = nullptr;
    std::vector<Moment> events;
    double opened_ = 0.0;
};

TEST_F(NewInterstitialPopupTest, ForcedAdvertsPlayOnceTheClaimPanelIsUpAndAWatchedOneSkipsNothing) {
    ForceAds(true);
    game::PlayerData::Instance().SetDoubleRewardCounter(2);
    OpenToTheClaimStage();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, "start");
    EXPECT_NEAR(events[0].at, 2.8, 0.1);
    // Collection stays locked while the advert is awaited; the result raised next releases it.
    EXPECT_FALSE(Collectable());
    ZantraAds::ZanAdController::AdFinished().Raise(AdFormat::Interstitial, AdUserResult::Watched);
    EXPECT_TRUE(Collectable());
    EXPECT_TRUE(Interactable(popup_->_depositButton));
    EXPECT_FALSE(Interactable(popup_->_maxClaimButton));
    // Together with the 3 s of the opening this reaches 83 s, past the 80.3 s at which a wait of
    // 2.5 s and a hold of 75 s would have ended.
    RunFor(80.0);
    EXPECT_EQ(events.size(), 1u) << "neither the fallback nor a skip follows";
}

// What ends the wait for the advert, and when the skip and its end come (seconds from the opening).
TEST_F(NewInterstitialPopupTest, ASkippedInterstitialHoldsTheNextOneBackForTheCooldown) {
    struct Row {
        const char* name;
        bool forced;
        const char* cooldown;  // the server's "interstitialCooldown", or none
        std::vector<std::pair<std::string, double>> expected;
    };
    // The claim panel is up at 2.8 s. A forced advert without a result is given up 2.5 s later, at
    // 5.3 s, and the hold of 75 s ends at 80.3 s; without forcing, the hold runs from 2.8 s to
    // 77.8 s. The server's 40.5 is cut to 40, giving 42.8 s, and 0 falls back to 75.
    const Row rows[] = {
        {"no result within 2.5 s", true, nullptr, {{"start", 2.8}, {"delayed", 5.3}, {"resumed", 80.3}}},
        {"adverts not forced", false, nullptr, {{"delayed", 2.8}, {"resumed", 77.8}}},
        {"a fractional cooldown", false, "40.5", {{"delayed", 2.8}, {"resumed", 42.8}}},
        {"no cooldown", false, "0", {{"delayed", 2.8}, {"resumed", 77.8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Settings arrive once per process.
        engine::Engine::ResetProcessState();
        SetUp();
        if (row.cooldown) ReceiveServerSettings(engine::Json{{"interstitialCooldown", row.cooldown}});
        ForceAds(row.forced);
        // One deposit gives the longer opening, so the claim panel comes at 2.8 s and not at 1.3
        // s.
        game::PlayerData::Instance().SetDoubleRewardCounter(1);
        OpenToTheClaimStage();
        RunFor(85.0);
        EXPECT_TRUE(Collectable());
        ASSERT_EQ(events.size(), row.expected.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].what, row.expected[i].first);
            EXPECT_NEAR(events[i].at, row.expected[i].second, 0.1) << events[i].what;
        }
    }
}

TEST_F(NewInterstitialPopupTest, DepositsBankTheBaseAndACollectionPaysTheGrownRewardOnce) {
    ForceAds(false);
    game::PlayerData& player = game::PlayerData::Instance();
    // The first opening ever: nothing banked, no badge.
    OpenToTheClaimStage();
    EXPECT_EQ(popup_->_bankText->GetText(), "0");
    EXPECT_FALSE(popup_->_extraTicketsImage->ActiveSelf());
    EXPECT_EQ(popup_->_collectText->GetText(), "75");
    const float energy = Energy();
    popup_->_depositButton->OnClick().Invoke();
    // The deposit has already decided this opening, so the claim after it pays nothing: the
    // counter goes to 1 and the energy stays.
    popup_->_claimButton->OnClick().Invoke();
    LetTheIconsFly();
    EXPECT_EQ(player.DoubleRewardCounter(), 1);
    EXPECT_FLOAT_EQ(Energy(), energy);
    EXPECT_FALSE(popup_->Object().ActiveSelf());

    // One deposit later: the bank holds the base and the bonus counts up from the last opening's.
    OpenToTheClaimStage();
    EXPECT_EQ(popup_->_bankText->GetText(), "75");
    EXPECT_TRUE(popup_->_extraTicketsImage->ActiveSelf());
    EXPECT_EQ(popup_->PreviousExtraTicketAmount(), 0);
    // The collected 165 is the banked 75, the base of 75 and this bonus of 15.
    EXPECT_EQ(popup_->ExtraTicketAmount(), 15);
    EXPECT_EQ(popup_->_extraText->GetText(), "15");
    EXPECT_EQ(popup_->_collectText->GetText(), "165");
    popup_->_claimButton->OnClick().Invoke();
    popup_->_depositButton->OnClick().Invoke();
    // The handler is called directly as well, so the single payment does not depend on a button
    // being locked.
    popup_->OnClaimButtonClicked();
    LetTheIconsFly();
    EXPECT_FLOAT_EQ(Energy(), energy + 165.0f);
    EXPECT_EQ(player.DoubleRewardCounter(), 0);
    int closings = 0;
    // The record was cleared by the second opening, so this counts the closings of that one alone.
    for (const Moment& m : events) closings += m.what == "closed";
    EXPECT_EQ(closings, 1);
}

TEST_F(NewInterstitialPopupTest, AtTheMostDepositsOnlyCollectionIsOffered) {
    ForceAds(false);
    // Fifteen deposits are the limit; the reward is then the table's entry for n = 15, which is
    // 3006.
    game::PlayerData::Instance().SetDoubleRewardCounter(15);
    OpenToTheClaimStage();
    EXPECT_TRUE(popup_->IsMaxedOut());
    EXPECT_EQ(popup_->_bankText->GetText(), "MAX");
    EXPECT_FLOAT_EQ(popup_->_slider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(popup_->_maxUI->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup_->_claimOrDoublePopUp->GetTransform().LocalScale().x, 0.0f);
    EXPECT_TRUE(Interactable(popup_->_maxClaimButton));
    const float energy = Energy();
    // Called past the button: a deposit at the limit must leave the count at 15 and the collection
    // below still payable.
    popup_->OnDoubleItButtonClicked();
    EXPECT_EQ(game::PlayerData::Instance().DoubleRewardCounter(), 15);
    popup_->_maxClaimButton->OnClick().Invoke();
    LetTheIconsFly();
    EXPECT_FLOAT_EQ(Energy(), energy + 3006.0f);
    EXPECT_EQ(game::PlayerData::Instance().DoubleRewardCounter(), 0);
}

TEST_F(NewInterstitialPopupTest, TheServersBaseRewardIsBroughtIntoRangeBeforeAnySum) {
    ForceAds(false);
    struct Row {
        std::int64_t server;
        std::int32_t base;
    };
    // A base above the limit is lowered to it, and a negative one is raised to 0.
    for (const Row row : {Row{2147483647, NewInterstitialPopup::MaxBaseReward}, Row{-40, 0}}) {
        SCOPED_TRACE(row.server);
        engine::Engine::ResetProcessState();
        SetUp();
        ForceAds(false);
        ReceiveServerSettings(engine::Json{{"NewInterstitialSystemBaseRewardAmount", row.server}});
        game::PlayerData::Instance().SetDoubleRewardCounter(14);
        OpenToTheClaimStage();
        EXPECT_EQ(popup_->BaseReward(), row.base);
        // The product is formed in 32 bits, so the limit on the base has to be low enough for 14
        // deposits. A bonus that wrapped around would typically come out negative, which the next
        // check catches.
        EXPECT_EQ(popup_->BankedReward(), row.base * 14);
        EXPECT_GE(popup_->ExtraTicketAmount(), 0);
    }
}

}  // namespace
