/*
 * Checks which overlays the advert interface shows while a rewarded video is waited for, and what
 * becomes of them when the wait ends. A test starts a rewarded video through the facade, steers
 * the scripted mediation SDK or raises the engine's events itself, lets simulated time pass, and
 * then reads the active overlay and the trace of openings and closings. Because views animate, a
 * change can be read from the scene only after kAnimation has run. The last test boots the engine
 * without the fixture to check when the controllers subscribe.
 */
#include <string>
#include <vector>

#include "ads/ui/AdUiController.h"
#include "ads/ui/CommonUiController.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/ads/ui/AdUiFixture.h"

namespace {
using namespace ZantraAds;
using aduitest::AdUiTest;
using Lines = std::vector<std::string>;
using Outcome = platform::DefaultAdMediation::LoadOutcome;

class AdUiControllerTest : public AdUiTest {
  protected:
    // Compares the openings alone, in order, so a test can ignore when the overlays closed.
    void Opens(const std::vector<std::string>& expected) {
        Lines opened;
        for (const std::string& line : trace->Lines())
            if (line.rfind("overlay.Opened(", 0) == 0) opened.push_back(line);
        EXPECT_EQ(opened, expected);
    }
    // Made by each test that needs it, after its preparing overlays are open, so the record starts
    // with what the request itself causes. It needs the scene from SetUp.
    std::unique_ptr<testsupport::ads::AdUiTrace> trace;
};

TEST_F(AdUiControllerTest, AWaitThatEndsWithALoadedVideoShowsTheLoadingOverlayUntilTheVideoStarts) {
    // The held load leaves no video ready, which turns the request below into a wait.
    MakeAds(false);
    trace = std::make_unique<testsupport::ads::AdUiTrace>(*scene);
    facade->StartRewarded("coins");
    EXPECT_TRUE(AdUiController::IsWaiting());
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "LoadingOverlay");

    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    // The wait ends within the SDK's load callback, before another frame runs; the overlay needs
    // its closing animation after that.
    EXPECT_FALSE(AdUiController::IsWaiting());
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");
    EXPECT_EQ(trace->Lines(), (Lines{"overlay.Opened(LoadingOverlay)", "overlay.Closed(LoadingOverlay)"}));

    // The video's own end is none of the controller's business: an overlay opened meanwhile stays.
    OpenOverlay("OtherOverlay");
    ASSERT_TRUE(sdk().CloseAd(kRewarded));
    RunFor(1.0);
    EXPECT_EQ(scene->ActiveOverlay(), "OtherOverlay");
    Opens({"overlay.Opened(LoadingOverlay)", "overlay.Opened(OtherOverlay)"});
}

TEST_F(AdUiControllerTest, AWaitThatRunsOutReplacesTheLoadingOverlayWithTheNotReadyOne) {
    MakeAds(false);
    trace = std::make_unique<testsupport::ads::AdUiTrace>(*scene);
    facade->StartRewarded("coins");
    // Still inside the wait: 4.0 s of 5. The next 1.5 s bring the total to 5.5 s, past its end.
    RunFor(4.0);
    EXPECT_EQ(scene->ActiveOverlay(), "LoadingOverlay");
    RunFor(1.5);  // the engine's wait is 5 s
    EXPECT_FALSE(AdUiController::IsWaiting());
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "AdsNotReadyOverlay");
    // The order matters: the loading overlay has to be closed before the notice opens, since an
    // overlay is refused while another is up.
    EXPECT_EQ(trace->Lines(), (Lines{"overlay.Opened(LoadingOverlay)", "overlay.Closed(LoadingOverlay)",
                                     "overlay.Opened(AdsNotReadyOverlay)"}));
}

TEST_F(AdUiControllerTest, AVideoReadyAtTheRequestOpensAndClosesNoOverlay) {
    MakeAds();
    OpenOverlay("OtherOverlay");
    trace = std::make_unique<testsupport::ads::AdUiTrace>(*scene);
    facade->StartRewarded("coins");
    RunFrames(2);
    ASSERT_TRUE(sdk().GrantReward(kRewarded));
    ASSERT_TRUE(sdk().CloseAd(kRewarded));
    RunFor(1.0);
    EXPECT_EQ(scene->ActiveOverlay(), "OtherOverlay");
    EXPECT_TRUE(trace->Lines().empty());
    // With no wait begun, the controller listens to neither of the two events that would end one,
    // so this video's finish cannot touch the other overlay.
    EXPECT_EQ(ZanAdController::StoppedToWaitForRewardedVideo().Count(), 0u);
    EXPECT_EQ(ZanAdController::AdFinished().Count(), 0u);
}

TEST_F(AdUiControllerTest, TheOverlayUpAtTheStartOfAWaitClosesFirst) {
    MakeAds(false);
    OpenOverlay("OtherOverlay");
    trace = std::make_unique<testsupport::ads::AdUiTrace>(*scene);
    facade->StartRewarded("coins");
    // Two animations' time: one for the old overlay to close, one for the loading overlay to open.
    RunFor(kAnimation * 2);
    EXPECT_EQ(trace->Lines(), (Lines{"overlay.Closed(OtherOverlay)", "overlay.Opened(LoadingOverlay)"}));
}

TEST_F(AdUiControllerTest, AWaitThatEndsWhileTheOverlayBeforeItClosesLeavesNoLoadingOverlayBehind) {
    MakeAds(false);
    OpenOverlay("OtherOverlay");
    trace = std::make_unique<testsupport::ads::AdUiTrace>(*scene);
    facade->StartRewarded("coins");
    RunFrames(2);  // the other overlay is still closing
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    RunFor(1.0);
    EXPECT_EQ(scene->ActiveOverlay(), "");
    // The loading overlay was due once the other had closed, but the wait was over by then, so it
    // never opened at all.
    Opens({});
}

TEST_F(AdUiControllerTest, AWaitThatRunsOutWhileTheOverlayBeforeItClosesStillTellsThePlayer) {
    MakeAds(false);
    OpenOverlay("OtherOverlay");
    facade->StartRewarded("coins");
    RunFrames(2);
    // Raised as the engine does when its wait runs out.
    ZanAdController::AdFinished().Raise(ZantraUtils::Models::AdFormat::RewardedVideo,
                                        AdUserResult::NotAvailable);
    RunFor(1.0);
    EXPECT_EQ(scene->ActiveOverlay(), "AdsNotReadyOverlay");
}

TEST_F(AdUiControllerTest, OtherFormatsAndOtherResultsOfTheWait) {
    using F = ZantraUtils::Models::AdFormat;
    MakeAds();
    // Raised by hand, so no engine wait is running whose own time-out could end the state under
    // test.
    ZanAdController::StartedToWaitForRewardedVideo().Raise();
    RunFor(kAnimation);
    ZanAdController::AdFinished().Raise(F::Interstitial, AdUserResult::NotAvailable);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "LoadingOverlay") << "an interstitial's end is not the wait's";
    EXPECT_TRUE(AdUiController::IsWaiting());
    // An Error result ends the wait too, but closes the overlay without the not-ready notice that
    // NotAvailable brings.
    ZanAdController::AdFinished().Raise(F::RewardedVideo, AdUserResult::Error);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");
    EXPECT_FALSE(AdUiController::IsWaiting());
    // The listeners added for the wait are gone again, so a later advert's end finds nobody here.
    EXPECT_EQ(ZanAdController::StoppedToWaitForRewardedVideo().Count(), 0u);
}

// The application registers both controllers with its content, before it boots; they listen before the
// first scene's objects wake, and a second registration adds nothing.
TEST(AdUiStartupTest, BothControllersListenBeforeTheFirstSceneWakes) {
    // Boot works on process-wide state, so this test clears it first and again at its end to keep
    // registrations from leaking into others.
    engine::Engine::ResetProcessState();
    std::size_t seen[3] = {};
    // The scene's builder runs during Boot, which makes it the place to sample the listener counts
    // before the objects wake.
    engine::SceneManager::RegisterScene("First", [&](engine::Scene&) {
        seen[0] = ZantraGM::ZanGmControllerBase::UpdateRequired().Count();
        seen[1] = ZantraGM::ZanGmIDFAController::IDFACustomUiAuthorizationInitiated().Count();
        seen[2] = ZanAdController::StartedToWaitForRewardedVideo().Count();
    });
    // The second pass repeats both registrations; the counts of 1 below show that it changes
    // nothing.
    for (int i = 0; i < 2; ++i) {
        CommonUiController::RegisterInitialization();
        AdUiController::RegisterInitialization();
    }
    engine::Engine::Boot("First");
    EXPECT_EQ(seen[0], 1u);
    EXPECT_EQ(seen[1], 1u);
    EXPECT_EQ(seen[2], 1u);
    // Initialize itself never doubles a subscription.
    CommonUiController::Initialize();
    AdUiController::Initialize();
    EXPECT_EQ(ZantraGM::ZanGmControllerBase::UpdateRequired().Count(), 1u);
    EXPECT_EQ(ZanAdController::StartedToWaitForRewardedVideo().Count(), 1u);
    engine::Engine::ResetProcessState();
}

}  // namespace
