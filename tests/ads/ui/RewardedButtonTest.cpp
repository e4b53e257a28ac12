/*
 * Follows a rewarded button from the press to the result its caller hears. Start checks the
 * connection, subscribes the caller to AdResulted, asks the facade for a video and arms a start
 * time-out if one is ready; the engine's finish, a failure or that time-out then ends the attempt.
 * A Caller stands in for game code, while the fixture's own listener records each raise of the
 * event. Setting Forward to false on the facade holds the request back, which gives a ready video
 * that never starts.
 */
#include <memory>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "ads/ui/RewardedButtonExtensions.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/Log.h"
#include "tests/ads/ui/AdUiFixture.h"

namespace {
using namespace ZantraAds;
using aduitest::AdUiTest;
using Outcome = platform::DefaultAdMediation::LoadOutcome;
using F = ZantraUtils::Models::AdFormat;
using Results = std::vector<bool>;

// One caller of the button, as the game writes them: its result callback removes itself on its first call.
struct Caller {
    explicit Caller(RewardedButtonBehaviour& b) : button(&b) {}
    void Start(const std::string& reason = "") {
        // The delegate is kept in a member because unsubscribing needs the same one that was
        // subscribed. The function captures this, so the Caller must stay at its address while it
        // is subscribed.
        callback = engine::Delegate<bool>::Wrap([this](bool earned) {
            results.push_back(earned);
            button->AdResulted.Unsubscribe(callback);
        });
        RewardedButtonExtensions::Start(*button, reason, callback,
                                        [this](bool connected) { connections.push_back(connected); });
    }
    RewardedButtonBehaviour* button;
    engine::Delegate<bool> callback;
    Results results;
    Results connections;
};

class RewardedButtonTest : public AdUiTest {
  protected:
    void SetUp() override {
        AdUiTest::SetUp();
        engine::SceneObject& o = engine::SceneObject::Create("RewardButton");
        uiButton = &o.AddComponent<engine::Button>();
        button = &o.AddComponent<RewardedButtonBehaviour>();
        button->SetRewardedButton(uiButton);
        button->SetReason("upgrade");
        // This listener stays for the whole test, unlike a Caller, which leaves after its first
        // result. A watched video therefore gives raised two entries and the caller's results one.
        button->AdResulted.Subscribe(
            engine::Delegate<bool>::Wrap([this](bool earned) { raised.push_back(earned); }));
        // AdStarted belongs to the class and not to one button, so starts are collected whichever
        // button causes them.
        RewardedButtonBehaviour::AdStarted().Subscribe(
            engine::Delegate<F>::Wrap([this](F format) { adStarts.push_back(format); }));
    }

    // Plays the showing video to its end: displayed, optionally rewarded, closed, finished.
    void Watch(bool rewarded = true) {
        // The display needs frames to begin; a reward or a close before that would find no showing
        // video. A failed ASSERT in this helper leaves the helper, not the test.
        RunFrames(2);
        if (rewarded) {
            ASSERT_TRUE(sdk().GrantReward(kRewarded));
        }
        ASSERT_TRUE(sdk().CloseAd(kRewarded));
        // The finish follows the close after a short delay, and the result is raised with the
        // finish.
        RunFor(0.3);
    }

    engine::Button* uiButton = nullptr;
    RewardedButtonBehaviour* button = nullptr;
    Results raised;  // every AdResulted raise, whoever listens
    std::vector<F> adStarts;
};

TEST_F(RewardedButtonTest, OfflineTheCallerHearsOfTheConnectionOnlyAndNoAdvertIsAskedFor) {
    MakeAds();
    Connected(false);
    Caller caller(*button);
    caller.Start();
    EXPECT_EQ(caller.connections, Results{false});
    // The caller's result callback was not subscribed, so it cannot be called by a later attempt.
    EXPECT_EQ(button->AdResulted.Count(), 1u) << "only the test's own listener";
    EXPECT_TRUE(adStarts.empty());
    EXPECT_TRUE(facade->Reasons.empty());
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "NoInternetOverlay");
    EXPECT_TRUE(caller.results.empty());

    // With another overlay up the notice is not shown.
    CloseOverlay();
    OpenOverlay("OtherOverlay");
    caller.Start();
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "OtherOverlay");
}

TEST_F(RewardedButtonTest, AnEmptyReasonIsTheButtonsOwnAndAGivenOneGoesOnUnchanged) {
    MakeAds();
    // Two starts follow each other here; with the requests held back, no video begins between them
    // and the reasons are simply collected.
    facade->Forward = false;
    Caller caller(*button);
    caller.Start();
    caller.Start("double coins");
    EXPECT_EQ(facade->Reasons, (std::vector<std::string>{"upgrade", "double coins"}));
    EXPECT_EQ(adStarts, (std::vector<F>{F::RewardedVideo, F::RewardedVideo}));
    EXPECT_EQ(caller.connections, (Results{true, true}));
}

struct ReadyCase {
    const char* name;
    bool reusable;
    bool rewarded;
    bool interactableAfter;
    // The whole expected sequence: a watched video is raised twice as true, one closed early once
    // as false.
    Results raised;
};

TEST_F(RewardedButtonTest, AReadyVideoKeepsTheButtonOffUntilItsFinishAndAWatchedOneIsReportedTwice) {
    const ReadyCase cases[] = {
        {"watched, single use", false, true, false, {true, true}},
        {"watched, reusable", true, true, true, {true, true}},
        {"closed early", false, false, true, {false}},
    };
    for (const ReadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh engine. The reset ends the old scene, so SetUp must run
        // again to renew the button and scene pointers, and the fixture's own lists have to be
        // cleared by hand.
        engine::Engine::ResetProcessState();
        SetUp();
        raised.clear();
        adStarts.clear();
        MakeAds();
        button->SetIsReusable(c.reusable);
        Caller caller(*button);
        caller.Start();
        // Switched off within Start, before the video is displayed, so a second press cannot slip
        // in.
        EXPECT_FALSE(button->IsInteractable());
        RunFrames(2);
        EXPECT_TRUE(button->RewardedAdStarted());
        EXPECT_FALSE(button->IsInteractable());
        Watch(c.rewarded);
        // A watched single-use button stays off. A reusable one comes back, and so does one whose
        // video paid nothing, as the player may try again.
        EXPECT_EQ(button->IsInteractable(), c.interactableAfter);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(caller.results, Results{c.rewarded}) << "the caller hears the first report only";
        EXPECT_FALSE(button->RewardedAdStarted());
        // Runs beyond the 5 s start time-out, which would add a false to the list if it were still
        // armed.
        RunFor(6.0);
        EXPECT_EQ(raised, c.raised) << "the start time-out has nothing left to do";
    }
}

TEST_F(RewardedButtonTest, WithoutAReadyVideoTheButtonStaysOnAndTheRunOutWaitReportsNoReward) {
    MakeAds(false);
    Caller caller(*button);
    caller.Start();
    // Without a ready video the button is not switched off; the wait has its own overlay.
    EXPECT_TRUE(button->IsInteractable());
    // Ends just inside the engine's 5 s wait; the further 0.3 s reach 5.2 s and with it the
    // result.
    RunFor(4.9);
    EXPECT_TRUE(raised.empty());
    RunFor(0.3);
    EXPECT_EQ(raised, Results{false});
    EXPECT_EQ(caller.results, Results{false});
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(RewardedButtonTest, AVideoThatLoadsDuringTheWaitPaysOut) {
    MakeAds(false);
    Caller caller(*button);
    caller.Start();
    RunFor(1.0);
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    Watch();
    EXPECT_EQ(caller.results, Results{true});
    // A video that was waited for reports like a ready one: twice to a lasting listener, once to
    // the caller.
    EXPECT_EQ(raised, (Results{true, true}));
}

TEST_F(RewardedButtonTest, AReadyVideoThatDoesNotStartInTimeEndsTheAttemptAsAborted) {
    struct Case {
        const char* name;
        const char* settings;  // null: the default of 5 s
        double timeout;
    };
    for (const Case& c :
         {Case{"default", nullptr, 5.0}, Case{"remote", R"({"rewardedStartTimeout":2})", 2.0}}) {
        SCOPED_TRACE(c.name);
        engine::Engine::ResetProcessState();
        SetUp();
        raised.clear();
        MakeAds();
        // Must come before Start, so that the time-out armed there reads 2 s instead of the
        // default.
        if (c.settings) ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(c.settings);
        // The button listens for pauses while a start is pending; this number lets the test see it
        // join and leave.
        const std::size_t pauseListeners = ZantraGM::ZanGmControllerBase::PauseStateChanged().Count();
        // The video is loaded but its display is never requested, so nothing else can end the
        // attempt before the time-out.
        facade->Forward = false;
        Caller caller(*button);
        caller.Start();
        EXPECT_EQ(ZantraGM::ZanGmControllerBase::PauseStateChanged().Count(), pauseListeners + 1);
        // Stops a tenth of a second short, at 4.9 s or 1.9 s, and then goes a tenth beyond, to 5.1
        // s or 2.1 s, which pins the limit from both sides.
        RunFor(c.timeout - 0.1);
        EXPECT_TRUE(raised.empty());
        EXPECT_FALSE(button->IsInteractable());
        RunFor(0.2);
        EXPECT_EQ(raised, Results{false});
        EXPECT_EQ(caller.results, Results{false});
        EXPECT_TRUE(button->IsInteractable());
        EXPECT_EQ(ZantraGM::ZanGmControllerBase::PauseStateChanged().Count(), pauseListeners);
    }
}

TEST_F(RewardedButtonTest, APauseDuringTheStartCountsAsStartedSoTheTimeOutDoesNothing) {
    MakeAds();
    facade->Forward = false;
    Caller caller(*button);
    caller.Start();
    // The event's value says whether the application is paused. A false, the return to the game,
    // is logged but does not count as a start.
    ZantraGM::ZanGmControllerBase::PauseStateChanged().Raise(false);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "**** Application Paused : False"), 1u);
    EXPECT_FALSE(button->RewardedAdStarted());
    ZantraGM::ZanGmControllerBase::PauseStateChanged().Raise(true);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "**** Application Paused : True"), 1u);
    EXPECT_TRUE(button->RewardedAdStarted());
    // The time-out passes at 5 s without ending the attempt, so the button stays off: the result
    // is now left to the video's finish.
    RunFor(6.0);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(RewardedButtonTest, GodModePaysAfterASecondAndStillAsksForTheVideo) {
    MakeAds();
    facade->Forward = false;
    // The source is static and must be set before Start is called.
    RewardedButtonBehaviour::SetAdsGodModeSource([] { return true; });
    Caller caller(*button);
    caller.Start();
    EXPECT_EQ(facade->Reasons, std::vector<std::string>{"upgrade"});
    // The reward is due after 1 s: none at 0.9 s, paid at 1.1 s. No video runs, so it cannot have
    // come from one.
    RunFor(0.9);
    EXPECT_TRUE(caller.results.empty());
    RunFor(0.2);
    EXPECT_EQ(caller.results, Results{true});
}

TEST_F(RewardedButtonTest, AVideoThatFailsToDisplayAfterTheWaitEndsTheAttemptWithoutAReward) {
    MakeAds(false);
    Caller caller(*button);
    caller.Start();
    // Set before the load completes, because the waiting request shows the video as soon as it is
    // there.
    sdk().ScriptDisplayFailure(kRewarded, -23);
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    RunFrames(2);
    EXPECT_EQ(caller.results, Results{false});
    EXPECT_TRUE(button->IsInteractable());

    // A video watched later for someone else does not pay this caller.
    RunFrames(2);  // the reload
    // The same facade serves other callers too. The button's attempt is over, so this video's
    // reward must not reach it.
    facade->StartRewarded("elsewhere");
    Watch();
    EXPECT_EQ(caller.results, Results{false});
}

TEST_F(RewardedButtonTest, AReadyVideoThatFailsToDisplayEndsTheAttemptAtOnce) {
    MakeAds();
    sdk().ScriptDisplayFailure(kRewarded, -23);
    Caller caller(*button);
    caller.Start();
    RunFrames(2);
    EXPECT_EQ(caller.results, Results{false});
    EXPECT_TRUE(button->IsInteractable());
    RunFor(6.0);
    // The failure ended the attempt and disarmed its time-out, so the 6 s add no second false.
    EXPECT_EQ(raised, Results{false}) << "reported once";
}

TEST_F(RewardedButtonTest, AFailedReloadBetweenTheCloseAndTheFinishDoesNotCostTheReward) {
    // The button can learn of the start in two ways, from a pause or from the display, and a
    // reload failure must leave the result alone in both.
    for (bool pausedFirst : {false, true}) {
        SCOPED_TRACE(pausedFirst ? "paused before the display" : "displayed");
        engine::Engine::ResetProcessState();
        SetUp();
        raised.clear();
        MakeAds();
        // The ready video is already loaded, so this outcome goes to the next load, the one that
        // follows the close.
        sdk().ScriptLoad(kRewarded, Outcome::Fail(-1));  // the reload after the close
        Caller caller(*button);
        caller.Start();
        // Raised before any frame has run, so the attempt is marked as started while the video is
        // not displayed yet.
        if (pausedFirst) ZantraGM::ZanGmControllerBase::PauseStateChanged().Raise(true);
        Watch();
        EXPECT_EQ(caller.results, Results{true});
        EXPECT_EQ(raised, (Results{true, true}));
        EXPECT_FALSE(button->IsInteractable());
    }
}

TEST_F(RewardedButtonTest, AnEarlierAttemptsTimeOutDoesNotEndALaterOne) {
    MakeAds();
    Caller first(*button);
    first.Start();
    // Held, so that the second attempt finds no video and has to wait.
    sdk().ScriptLoad(kRewarded, Outcome::Hold());  // the reload after the close
    // Without this the watched button would stay off, as a single-use one does.
    button->SetIsReusable(true);
    Watch();
    ASSERT_EQ(first.results, Results{true});

    Caller second(*button);
    second.Start();  // nothing ready: a wait
    // The first attempt began a little over 0.3 s earlier, so its 5 s run out within these 4.8 s,
    // while the second attempt's own wait still has about 0.2 s left.
    RunFor(4.8);     // past the first attempt's time-out
    EXPECT_TRUE(second.results.empty());
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    Watch();
    EXPECT_EQ(second.results, Results{true});
}

TEST_F(RewardedButtonTest, StartsDuringOneWaitReportAWatchedVideoOnlyTwice) {
    MakeAds(false);
    Caller caller(*button);
    caller.Start();
    // The second start joins the wait that is already running. If it subscribed to the engine's
    // finish again, the video would raise four results instead of two.
    caller.Start();
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    Watch();
    EXPECT_EQ(raised, (Results{true, true}));
}

TEST_F(RewardedButtonTest, DisablingDropsTheEnginesEventAndEnablingSwitchesTheButtonOn) {
    MakeAds();
    // The listeners on the engine's own finish event show whether the button is attached to it,
    // which AdResulted would not reveal.
    ZanAd& ad = *facade->ZanAd();
    const std::size_t listeners = ad.RewardedVideoFinished().Count();
    facade->Forward = false;
    Caller caller(*button);
    caller.Start();
    EXPECT_EQ(ad.RewardedVideoFinished().Count(), listeners + 1);
    caller.Start();
    // Starting again replaces the subscription and does not add to it.
    EXPECT_EQ(ad.RewardedVideoFinished().Count(), listeners + 1);
    EXPECT_FALSE(button->IsInteractable());
    button->SetEnabled(false);
    EXPECT_EQ(ad.RewardedVideoFinished().Count(), listeners);
    button->SetEnabled(true);
    // Enabling switches the button on although the earlier attempt never reported a result.
    EXPECT_TRUE(button->IsInteractable());
    caller.Start();
    // Disabling did not end the button's use: a new start attaches it to the engine's event again.
    EXPECT_EQ(ad.RewardedVideoFinished().Count(), listeners + 1);
}

TEST_F(RewardedButtonTest, WithoutAnAdvertServiceTheAttemptEndsAtOnceWithoutAReward) {
    // Makes sure the attempt gets past the connection check, so that the missing facade is what
    // ends it. No frame is run: the result comes from within Start.
    Connected(true);
    Caller caller(*button);
    caller.Start();
    EXPECT_EQ(caller.results, Results{false});
    EXPECT_TRUE(button->IsInteractable());
}

}  // namespace
