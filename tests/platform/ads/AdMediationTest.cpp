/*
 * Exercises the default ad mediation, which answers loads, shows and initialisation from scripts
 * and logs each call. An answer normally arrives with the next frame; one that was held arrives
 * inside the Complete call that releases it. The tests follow an advert from load through show to
 * close, and check that a reset drops whatever has not arrived yet.
 */
#include "platform/ads/AdMediation.h"

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {
using platform::AdErrorCodes;
using platform::AdMediation;
using platform::DefaultAdMediation;
using Outcome = DefaultAdMediation::LoadOutcome;

class AdMediationTest : public testsupport::EngineTest {
  protected:
    // Taken after the fixture's reset, which replaces the stand-in.
    DefaultAdMediation& sdk() { return DefaultAdMediation::Instance(); }
    // One line per event in order of arrival, so a test can compare the whole sequence or just the
    // last entry.
    std::vector<std::string> events;

    // Subscribes to the interstitial events only; banner and rewarded tests attach their own
    // handlers. Each handler writes into this fixture's events.
    void Listen() {
        auto& i = sdk().Interstitial();
        i.Loaded += engine::Delegate<const std::string&, const platform::AdInfo&>::Wrap(
            [this](const std::string& unit, const platform::AdInfo& info) {
                events.push_back("loaded " + unit + " " + info.AdFormat);
            });
        // The error code goes into the text, so a test can tell which scripted failure it
        // received.
        i.LoadFailed += engine::Delegate<const std::string&, const platform::AdErrorInfo&>::Wrap(
            [this](const std::string& unit, const platform::AdErrorInfo& e) {
                events.push_back("failed " + unit + " " + std::to_string(e.Code));
            });
        i.Displayed += engine::Delegate<const std::string&, const platform::AdInfo&>::Wrap(
            [this](const std::string& unit, const platform::AdInfo&) {
                events.push_back("displayed " + unit);
            });
        i.DisplayFailed +=
            engine::Delegate<const std::string&, const platform::AdErrorInfo&, const platform::AdInfo&>::Wrap(
                [this](const std::string& unit, const platform::AdErrorInfo& e, const platform::AdInfo&) {
                    events.push_back("display failed " + unit + " " + std::to_string(e.Code));
                });
        i.Hidden += engine::Delegate<const std::string&, const platform::AdInfo&>::Wrap(
            [this](const std::string& unit, const platform::AdInfo&) { events.push_back("hidden " + unit); });
    }
};

TEST_F(AdMediationTest, InitialisationIsReportedOnTheNextFrameUnlessHeld) {
    int reports = 0;
    std::string country;
    sdk().SdkInitialized() += engine::Delegate<const platform::AdSdkConfiguration&>::Wrap(
        [&](const platform::AdSdkConfiguration& c) {
            ++reports;
            country = c.CountryCode;
        });
    // Set before Initialize so that the report carries this country code.
    sdk().ScriptConfiguration({false, "DE"});
    AdMediation::Get().SetInvokeEventsOnMainThread(true);
    AdMediation::Get().Initialize(std::vector<std::string>{"inter", "rewarded"});
    EXPECT_EQ(reports, 0);
    RunFrames(1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(country, "DE");
    ASSERT_EQ(sdk().Initializations().size(), 1u);
    EXPECT_EQ(sdk().Initializations()[0], (std::vector<std::string>{"inter", "rewarded"}));
    // IndexOf gives the place in the call log; the main-thread setting has to be made before the
    // SDK starts.
    EXPECT_LT(*sdk().IndexOf("SetInvokeEventsOnMainThread"), *sdk().IndexOf("Initialize"));

    // While held, frames deliver nothing. CompleteInitialization reports at once, without a frame,
    // and returns false when no initialisation is waiting.
    sdk().HoldInitialization(true);
    sdk().Initialize(std::nullopt);
    RunFrames(3);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(sdk().CompleteInitialization());
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(sdk().CompleteInitialization());
}

TEST_F(AdMediationTest, LoadsAnswerAsScriptedAndShowsUseTheLoadedAdvert) {
    Listen();
    // Outcomes queue up per unit and each load takes the next: the first load fails with 204 and
    // the second stays open.
    sdk().ScriptLoad("i", Outcome::Fail(AdErrorCodes::NoFill));
    sdk().ScriptLoad("i", Outcome::Hold());
    sdk().LoadInterstitial("i");
    sdk().LoadInterstitial("i");
    EXPECT_TRUE(events.empty());
    RunFrames(1);
    // A single entry, because the held load sends nothing however many frames pass.
    EXPECT_EQ(events, (std::vector<std::string>{"failed i 204"}));
    EXPECT_FALSE(sdk().IsInterstitialReady("i"));

    // A show with nothing loaded fails to display.
    sdk().ShowInterstitial("i");
    RunFrames(1);
    EXPECT_EQ(events.back(), "display failed i " + std::to_string(AdErrorCodes::AdNotReady));

    // Finishes the load held since the start of the test; the event comes inside this call, so no
    // frame is run before the check.
    EXPECT_TRUE(sdk().CompleteLoad("i", Outcome::Fill()));
    EXPECT_EQ(events.back(), "loaded i INTER");
    EXPECT_TRUE(sdk().IsInterstitialReady("i"));
    sdk().ShowInterstitial("i");
    // The advert is used up by the show itself, a frame before the displayed event arrives.
    EXPECT_FALSE(sdk().IsInterstitialReady("i"));
    RunFrames(1);
    EXPECT_EQ(events.back(), "displayed i");
    EXPECT_TRUE(sdk().IsShowing("i"));
    // Closing reports hidden at once; a second close finds nothing on screen and returns false.
    EXPECT_TRUE(sdk().CloseAd("i"));
    EXPECT_EQ(events.back(), "hidden i");
    EXPECT_FALSE(sdk().CloseAd("i"));

    // Later loads fill by default; a scripted display failure carries its code.
    sdk().LoadInterstitial("i");
    RunFrames(1);
    // Scripted after the load has filled, so the advert is ready and only its display fails.
    sdk().ScriptDisplayFailure("i", 7);
    sdk().ShowInterstitial("i");
    RunFrames(1);
    EXPECT_EQ(events.back(), "display failed i 7");
    // Two loads at the start and one here; shows and completions are not counted as loads.
    EXPECT_EQ(sdk().CallsOf("LoadInterstitial", std::string("i")).size(), 3u);
}

TEST_F(AdMediationTest, CallsCarryTheirRealTimeSoRetryDelaysCanBeRead) {
    sdk().LoadBanner("b");
    RunFor(10.0);
    sdk().LoadBanner("b");
    auto loads = sdk().CallsOf("LoadBanner");
    ASSERT_EQ(loads.size(), 2u);
    // Agreement this close to 10 seconds is possible because the times follow the clock that
    // RunFor advances, not the time the test takes.
    EXPECT_NEAR(loads[1].RealTime - loads[0].RealTime, 10.0, 1e-6);
}

TEST_F(AdMediationTest, RewardedActionsNeedAVideoOnScreen) {
    int rewards = 0;
    sdk().Rewarded().RewardReceived +=
        engine::Delegate<const std::string&, const platform::AdReward&, const platform::AdInfo&>::Wrap(
            [&](const std::string&, const platform::AdReward&, const platform::AdInfo&) { ++rewards; });
    // Nothing has been shown yet, so the grant is refused and raises no event.
    EXPECT_FALSE(sdk().GrantReward("r"));
    sdk().LoadRewardedAd("r");
    RunFrames(1);
    sdk().ShowRewardedAd("r");
    // Load and show each need a frame: one to have the video ready, one to bring it on screen.
    RunFrames(1);
    EXPECT_TRUE(sdk().GrantReward("r"));
    EXPECT_TRUE(sdk().ClickAd("r"));
    EXPECT_TRUE(sdk().CloseAd("r"));
    EXPECT_FALSE(sdk().GrantReward("r"));
    // Three grants were tried, before, during and after the video, and just the middle one reached
    // the handler.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdMediationTest, AnswersStillOnTheWayAtAResetReachNobody) {
    int loads = 0;
    sdk().Banner().Loaded += engine::Delegate<const std::string&, const platform::AdInfo&>::Wrap(
        [&](const std::string&, const platform::AdInfo&) { ++loads; });
    // The answer would be due at the next frame; the reset comes in between, and the two frames
    // after it give a late answer the chance to show up.
    sdk().LoadBanner("b");
    engine::Engine::ResetProcessState();
    engine::Log::SetCapture(true);
    RunFrames(2);
    EXPECT_EQ(loads, 0);
    // The call log starts empty again too, so the load made before the reset is gone.
    EXPECT_TRUE(DefaultAdMediation::Instance().Calls().empty());
}

}  // namespace
