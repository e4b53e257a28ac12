/*
 * Drives the panel that offers to start a mini game and checks its look, which clicks it accepts
 * and what it asks of the activity. A test sets flags on RecordingMiniGame, raises the static show
 * event through Show, then clicks and reads back the recorded calls. Clicks are also logged from
 * the panel's start event, with true for a rewarded start. Paid rewarded starts stay pending until
 * the test raises the result on the rewarded button. The connection state, the player data and the
 * panel events are static, so they are shared with the panel rather than passed to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/MiniGameStartUIBundle.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::MiniGameController;
using game::MiniGameStartUIElement;
using ZantraUtils::InternetConnectionController;

// An activity that records what the panel asks of it, in order.
class RecordingMiniGame : public engine::Behaviour, public game::IMiniGame {
  public:
    bool rage = false;
    bool free = false;
    bool active = false;
    std::vector<std::string> calls;

    engine::Event<>& MiniGameActiveStateChanged() override { return changed_; }
    bool IsMiniGameActive() const override {
        // The interface makes this query const, so the cast is what lets it add to the log. The
        // object itself is not const, which keeps the write valid.
        const_cast<RecordingMiniGame*>(this)->calls.push_back("IsMiniGameActive");
        return active;
    }
    // This getter and the next one leave no entry in the log, so the exact call lists in the tests
    // do not depend on them.
    std::string RewardedReason() const override { return "test"; }
    game::MiniGames MiniGameType() const override { return game::MiniGames::None; }
    bool HaveRageMode() const override {
        const_cast<RecordingMiniGame*>(this)->calls.push_back("HaveRageMode");
        return rage;
    }
    bool IsFreeRewarded() const override {
        const_cast<RecordingMiniGame*>(this)->calls.push_back("IsFreeRewarded");
        return free;
    }
    void StartMiniGame() override { calls.push_back("StartMiniGame"); }
    void StartMiniGameWithReward(bool startMiniGame) override {
        // The argument becomes part of the entry, so a test can tell a free start (true) from one
        // after a watched advert or from the rage look (false).
        calls.push_back(std::string("StartMiniGameWithReward(") + (startMiniGame ? "true" : "false") + ")");
    }
    void OnShowMiniGameStartUI(MiniGameStartUIElement*, game::MiniGameBar*) override {
        calls.push_back("OnShowMiniGameStartUI");
    }
    void OnMiniGameStartUIActiveStateChanged(bool on) override {
        calls.push_back(std::string("ActiveStateChanged(") + (on ? "true" : "false") + ")");
    }

  private:
    engine::Event<> changed_;
};

class StartPanelTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // Online is the starting point; a test that needs to be offline changes it itself.
        InternetConnectionController::SetHasConnection(true);
        engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("StartPanel");
        auto child = [](const char* name, engine::SceneObject& parent) -> engine::SceneObject& {
            return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
        };
        engine::SceneObject& container = child("Container", root);
        engine::SceneObject& start = child("Start", container);
        startButton = &start.AddComponent<engine::Button>();
        startImage = &start.AddComponent<engine::Image>();
        marker = &child("AdMarker", container).AddComponent<engine::Image>();
        overlay = &child("NoInternet", container);
        blocker = &child("Blocker", container);
        engine::SceneObject& rewardedButton = child("Rewarded", container);
        rewarded = &rewardedButton.AddComponent<ZantraAds::RewardedButtonBehaviour>();
        rewarded->SetRewardedButton(&rewardedButton.AddComponent<engine::Button>());
        // The advert engine and its facade exist before the panel starts, as in the scene, so the panel
        // hears every rewarded attempt, its own included. No video ever loads here: a test answers a
        // request by raising the button's result itself.
        engine::SceneObject& ads = engine::SceneObject::Create("Ads");
        ad = &ads.AddComponent<ZantraAds::ZanAd>();
        ad->ToggleAds(false, false, true);
        ads.AddComponent<ZantraAds::ZanAdController>();
        // Counts attempts independently of the panel, which shows that a request really got as far
        // as the advert engine.
        ad->RewardedAttempted().Subscribe(engine::Delegate<>::Wrap([this] { ++attempts; }));
        panel = &root.AddComponent<MiniGameStartUIElement>();
        panel->_container = &container;
        panel->_interactionButton = startButton;
        panel->_rewardedAdIcon = marker;
        panel->_noInternetOverlay = overlay;
        panel->_forceRewardedBlocker = blocker;
        panel->_rewardedButtonBehaviour = rewarded;
        // The two sprites differ by name only, and Marker reads that name to tell which look is
        // on.
        panel->_rewardedIconSprite = engine::Sprite::Create("paid", {});
        panel->_rewardedFreeIconSprite = engine::Sprite::Create("free", {});
        panel->_interactionIcon = &child("StartIcon", start).AddComponent<engine::Image>();
        // The scene's resting look: panel and blocker hidden, the paid marker.
        container.SetActive(false);
        blocker->SetActive(false);
        marker->SetSprite(panel->_rewardedIconSprite);
        game = &engine::SceneObject::Create("Activity").AddComponent<RecordingMiniGame>();
        // Logs the rewarded flag of each announced start. This happens before the activity is
        // necessarily started, so clicks and Starts can differ while an advert is pending.
        MiniGameStartUIElement::MiniGameStartClicked().Subscribe(
            engine::Delegate<game::IMiniGame*, bool>::Wrap(
                [this](game::IMiniGame*, bool rewarded) { clicks.push_back(rewarded); }));
        // Lets the panel start with its fields assigned and the advert objects in place.
        RunFrames(1);
    }

    // Clears the log first, so it holds just what this showing and the steps after it cause.
    void Show() {
        game->calls.clear();
        MiniGameController::ShowMiniGameStartUI().Raise(game);
    }
    // Matches by prefix, so a plain start and a start with reward both count, whatever the
    // argument.
    int Starts() const {
        return static_cast<int>(
            std::count_if(game->calls.begin(), game->calls.end(),
                          [](const std::string& c) { return c.rfind("StartMiniGame", 0) == 0; }));
    }
    std::string Marker() const { return marker->GetSprite() ? marker->GetSprite()->Name : "none"; }

    MiniGameStartUIElement* panel = nullptr;
    RecordingMiniGame* game = nullptr;
    engine::Button* startButton = nullptr;
    engine::Image* startImage = nullptr;
    engine::Image* marker = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::SceneObject* blocker = nullptr;
    ZantraAds::RewardedButtonBehaviour* rewarded = nullptr;
    ZantraAds::ZanAd* ad = nullptr;
    int attempts = 0;
    std::vector<bool> clicks;
};

// The order matters: the activity may change the panel in its first call, and the reward questions
// come after that. The log is compared as a whole, so an extra or repeated question fails the test
// too.
TEST_F(StartPanelTest, ShowLetsTheActivityDressThePanelThenAsksAboutRewards) {
    game->rage = true;
    Show();
    EXPECT_EQ(game->calls, (std::vector<std::string>{"OnShowMiniGameStartUI", "ActiveStateChanged(true)",
                                                     "HaveRageMode", "IsFreeRewarded"}));
    EXPECT_EQ(panel->MiniGame(), game);
    EXPECT_TRUE(panel->_container->ActiveSelf());
}

// The free look needs rage mode, a free reward and a connection together. Missing rage mode or
// connection gives the paid look, even with the free flag set; being offline adds the overlay.
TEST_F(StartPanelTest, LooksFollowRageFreeAndConnection) {
    struct Row {
        const char* name;
        bool rage, free, online;
        bool blocker, markerShown;
        const char* marker;
        bool startClickable, overlay;
    } rows[] = {
        {"no rage mode", false, true, true, false, true, "paid", true, false},
        {"rage, paid", true, false, true, false, true, "paid", true, false},
        {"rage, free", true, true, true, true, false, "free", false, false},
        {"rage, free but offline", true, true, false, false, true, "paid", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InternetConnectionController::SetHasConnection(row.online);
        game->rage = row.rage;
        game->free = row.free;
        Show();
        EXPECT_EQ(blocker->ActiveSelf(), row.blocker);
        // Reads the object's own flag, not whether it can be seen, so a hidden parent does not
        // change the answer.
        EXPECT_EQ(marker->Object().ActiveSelf(), row.markerShown);
        EXPECT_EQ(Marker(), row.marker);
        EXPECT_EQ(startButton->Interactable(), row.startClickable);
        // The image has to stop catching touches along with the button, or it would still take the
        // press in the free look.
        EXPECT_EQ(startImage->RaycastTarget(), row.startClickable);
        EXPECT_EQ(overlay->ActiveSelf(), row.overlay);
        // The rows share one panel, so the reset has to undo the previous look. The free row, for
        // example, leaves the start button locked and the blocker on unless the reset clears them.
        MiniGameController::ResetMiniGameStartUI().Raise();
        EXPECT_FALSE(panel->_container->ActiveSelf());
        EXPECT_TRUE(startButton->Interactable());
        EXPECT_FALSE(blocker->ActiveSelf());
    }
}

TEST_F(StartPanelTest, RageLookStaysUntilTheNextReset) {
    game->rage = true;
    // The rage look is set before the panel is shown, and the showing must not undo it.
    // IsFreeRewarded is not even asked then, so HaveRageMode stays the last call.
    panel->ShowRageModeMiniGameStartUI();
    Show();
    EXPECT_EQ(game->calls.back(), "HaveRageMode") << "no free-start look over the rage look";
    EXPECT_FALSE(marker->Object().ActiveSelf());
    EXPECT_FALSE(startButton->Object().ActiveSelf());
    // In the rage look this click starts the activity right away with false; no advert result is
    // raised here. The panel then hides, which is the last thing the activity hears.
    panel->OnRewardedClicked();
    EXPECT_EQ(game->calls.back(), "ActiveStateChanged(false)");
    EXPECT_NE(std::find(game->calls.begin(), game->calls.end(), "StartMiniGameWithReward(false)"),
              game->calls.end());
    EXPECT_FALSE(panel->IsOpenedByRageMiniGames());
}

TEST_F(StartPanelTest, OneStartClickIsAcceptedUntilThePanelIsReset) {
    // A click that comes in while the first one is announced is ignored.
    MiniGameStartUIElement::MiniGameStartClicked().Subscribe(
        engine::Delegate<game::IMiniGame*, bool>::Wrap([this](game::IMiniGame*, bool) {
            panel->StartMiniGame();
            panel->OnRewardedClicked();
        }));
    Show();
    EXPECT_TRUE(startButton->Click());
    // One entry means that neither nested attempt was announced, and false means that the plain
    // start won.
    EXPECT_EQ(clicks, (std::vector<bool>{false}));
    EXPECT_EQ(std::count(game->calls.begin(), game->calls.end(), "StartMiniGame"), 1);
    // The start hides the panel, so its button takes no click until the next showing.
    EXPECT_FALSE(startButton->Click());
    // The panel itself is ready again; the click above failed only because its button is hidden.
    EXPECT_TRUE(panel->CanClick());
    Show();
    EXPECT_TRUE(startButton->Click());
    EXPECT_EQ(clicks, (std::vector<bool>{false, false}));
}

TEST_F(StartPanelTest, FreeRewardedStartIsMarkedAndStartsWithTrue) {
    game->rage = true;
    game->free = true;
    Show();
    // A free start waits for no advert: the start call is in the log as soon as the click returns,
    // and the player data records that the free reward is used.
    panel->OnRewardedClicked();
    EXPECT_TRUE(game::PlayerData::Instance().FreeRewardedWatched());
    EXPECT_NE(std::find(game->calls.begin(), game->calls.end(), "StartMiniGameWithReward(true)"),
              game->calls.end());
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
}

TEST_F(StartPanelTest, OfflinePaidRewardedClickLeavesThePanelClickable) {
    game->rage = true;
    Show();
    // The panel is already open when the connection goes, so it has to react to the status change
    // and not just to the next showing.
    InternetConnectionController::SetHasConnection(false);
    EXPECT_TRUE(overlay->ActiveSelf()) << "going offline covers the rewarded button at once";
    // Without a connection the click must not leave the panel waiting for a result that cannot
    // come, so it stays clickable and nothing starts.
    panel->OnRewardedClicked();
    EXPECT_TRUE(panel->CanClick());
    EXPECT_EQ(std::count_if(game->calls.begin(), game->calls.end(),
                            [](const std::string& c) { return c.rfind("StartMiniGame", 0) == 0; }),
              0);
    InternetConnectionController::SetHasConnection(true);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(StartPanelTest, APendingRewardedStartTakesNoOtherStartUntilItsResult) {
    game->rage = true;
    Show();
    panel->OnRewardedClicked();
    ASSERT_EQ(attempts, 1) << "the request reached the advert engine, which announced the attempt";
    EXPECT_FALSE(panel->CanClick()) << "the panel's own attempt does not make it clickable again";

    // Neither the normal button, nor a second rewarded press, nor another button's attempt starts it
    // while the advert is pending.
    EXPECT_TRUE(startButton->Click());
    panel->OnRewardedClicked();
    // Stands for an attempt made by some other rewarded button. Taking it as a reason to unlock
    // would allow a second start next to the pending one.
    ad->RewardedAttempted().Raise();
    EXPECT_FALSE(panel->CanClick());
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
    EXPECT_EQ(Starts(), 0);

    // A watched video is reported twice over; it starts the activity once.
    rewarded->AdResulted.Raise(true);
    rewarded->AdResulted.Raise(true);
    // Paid and watched passes false to the activity; true is what the free start passes.
    EXPECT_EQ(std::count(game->calls.begin(), game->calls.end(), "StartMiniGameWithReward(false)"), 1);
    EXPECT_EQ(Starts(), 1);
    EXPECT_FALSE(panel->_container->ActiveSelf());
}

TEST_F(StartPanelTest, AnUnwatchedRewardedStartGivesTheClickBack) {
    game->rage = true;
    Show();
    panel->OnRewardedClicked();
    // The advert ended without being watched: the lock goes, but the activity is not started.
    rewarded->AdResulted.Raise(false);
    EXPECT_TRUE(panel->CanClick());
    EXPECT_EQ(Starts(), 0);
    // The panel's later attempts are heard again: the result handler went with the first result.
    EXPECT_TRUE(startButton->Click());
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(Starts(), 1);
    // A late success must not start the activity again, as the plain start has already done so.
    rewarded->AdResulted.Raise(true);
    EXPECT_EQ(Starts(), 1);
}

TEST_F(StartPanelTest, HideKeepsARunningActivityAttached) {
    Show();
    // While the activity reports itself active, hiding takes away the container but keeps the
    // reference. Once it is inactive, the same event also detaches it and tells it that the panel
    // is off, even though the container was hidden before.
    game->active = true;
    MiniGameController::HideMiniGameStartUI().Raise();
    EXPECT_EQ(panel->MiniGame(), game);
    EXPECT_FALSE(panel->_container->ActiveSelf());
    game->active = false;
    MiniGameController::HideMiniGameStartUI().Raise();
    EXPECT_EQ(panel->MiniGame(), nullptr);
    EXPECT_EQ(game->calls.back(), "ActiveStateChanged(false)");
}

TEST_F(StartPanelTest, SetSpritesWithoutABundleKeepsTheArt) {
    panel->SetSprites(std::make_shared<game::MiniGameStartUIBundle>(engine::Sprite::Create("button", {}),
                                                                    engine::Sprite::Create("ad", {}),
                                                                    engine::Sprite::Create("overlay", {})));
    // A null bundle is accepted and changes nothing, so the icon keeps the sprite from the bundle
    // before it.
    panel->SetSprites(nullptr);
    EXPECT_EQ(panel->_interactionIcon->GetSprite()->Name, "button");
}

TEST_F(StartPanelTest, ADestroyedPanelLeavesTheEvents) {
    engine::SceneObject::Destroy(panel->Object());
    RunFrames(1);
    // Nothing else in this fixture listens to these events, so one handler left by the panel is
    // enough to fail the check.
    EXPECT_TRUE(MiniGameController::ShowMiniGameStartUI().Empty());
    EXPECT_TRUE(MiniGameController::HideMiniGameStartUI().Empty());
    EXPECT_TRUE(MiniGameController::ResetMiniGameStartUI().Empty());
    EXPECT_TRUE(InternetConnectionController::StatusChanged().Empty());
}

}  // namespace
