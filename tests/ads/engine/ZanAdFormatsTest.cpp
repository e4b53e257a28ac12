#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ads/engine/ZanAd.h"
#include "tests/ads/engine/AdEngineFixture.h"

namespace {
using namespace ZantraAds;
using adtest::AdEngineTest;
using Outcome = platform::DefaultAdMediation::LoadOutcome;
using F = ZantraUtils::Models::AdFormat;

class ZanAdFormatsTest : public AdEngineTest {
  protected:
    // Times come back in call order, so the difference between neighbours is the wait before a
    // retry.
    std::vector<double> CallTimes(const std::string& method) {
        std::vector<double> out;
        for (const auto& call : sdk().CallsOf(method)) out.push_back(call.RealTime);
        return out;
    }
    std::size_t CallCount(const std::string& method) { return sdk().CallsOf(method).size(); }
};

TEST_F(ZanAdFormatsTest, BannerRetriesWaitLongerWithEachFailureInARowUpTo30Seconds) {
    // Only six outcomes are scripted; a load without a script fills, which makes the seventh
    // succeed.
    for (int i = 0; i < 6; ++i) sdk().ScriptLoad(kBanner, Outcome::Fail(204));
    ZanAd& ad = StartedEngine(true, false, false);
    EXPECT_EQ(ad.BannerRequestDelay(), 10);  // one failure so far
    // The six waits add up to 10+15+20+25+30+30 = 130 s; the other 5 s take up the lateness each
    // retry gains from the 0.05 s steps.
    RunFor(135.0, 0.05);

    const std::vector<double> times = CallTimes("LoadBanner");
    // One first load and six retries. After the fill no further load is requested.
    ASSERT_EQ(times.size(), 7u);
    // The wait is 5 s plus 5 s for each failure in a row, at most 30 s: the first failure gives
    // 10, the fifth 30, and the sixth would give 35 but is capped.
    const std::vector<double> delays = {10, 15, 20, 25, 30, 30};
    for (std::size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE(i);
        const double gap = times[i + 1] - times[i];
        EXPECT_GE(gap, delays[i]);
        // A retry can only happen on a step, so it may come late but not early; 0.15 s allows for
        // three steps.
        EXPECT_LE(gap, delays[i] + 0.15);
    }
    // The seventh load filled: the count starts again.
    EXPECT_TRUE(ad.IsBannerReady());
    EXPECT_EQ(ad.BannerFailCount(), 0);
    // With no failures the formula gives 5 s. No retry waits that short a time, because the
    // failure that causes it is counted first.
    EXPECT_EQ(ad.BannerRequestDelay(), 5);

    const double failedAt = engine::Time::RealtimeSinceStartup();
    // Raised directly on the SDK's event, as for a refresh that fails while a banner is loaded.
    // The banner stops being ready and the wait is 10 s again, which shows that the fill did reset
    // the count.
    sdk().Banner().LoadFailed.Raise(kBanner, platform::AdErrorInfo{-1});
    EXPECT_FALSE(ad.IsBannerReady());
    RunFor(10.1, 0.05);
    const auto after = CallTimes("LoadBanner");
    ASSERT_EQ(after.size(), 8u);
    EXPECT_NEAR(after.back() - failedAt, 10.0, 0.06);
}

TEST_F(ZanAdFormatsTest, ALoadFailureIsNoFillOnlyForTheNoFillCodeAndFullscreenFormatsRetryAfterFiveSeconds) {
    struct Case {
        int code;
        const char* result;
    };
    // 204 is the one code reported as NoFill; the negative, zero and other positive codes all come
    // out as Fail.
    for (const Case& c : {Case{204, "NoFill"}, Case{-1, "Fail"}, Case{0, "Fail"}, Case{500, "Fail"}}) {
        SCOPED_TRACE(c.code);
        // Each code needs a fresh engine and empty call lists. The reset discards the process-wide
        // state, so SetUp has to install the environment again before anything is scripted.
        engine::Engine::ResetProcessState();
        SetUp();
        sdk().ScriptLoad(kBanner, Outcome::Fail(c.code));
        sdk().ScriptLoad(kInter, Outcome::Fail(c.code));
        sdk().ScriptLoad(kRewarded, Outcome::Fail(c.code));
        StartedEngine();
        const std::vector<std::string> expected = {
            "Status(1)",
            "Status(2)",
            "Status(3)",
            std::string("AdRequestResult(Banner,") + c.result + ")",
            std::string("AdRequestResult(Interstitial,") + c.result + ")",
            std::string("AdRequestResult(RewardedVideo,") + c.result + ")"};
        EXPECT_EQ(Take(), expected);

        const double failedAt = engine::Time::RealtimeSinceStartup();
        // The two runs enclose the 5 s limit: nothing at 4.9 s, one retry for each fullscreen
        // format by 5.1 s.
        RunFor(4.9);
        EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
        EXPECT_EQ(CallCount("LoadRewardedAd"), 1u);
        RunFor(0.2);
        ASSERT_EQ(CallCount("LoadInterstitial"), 2u);
        ASSERT_EQ(CallCount("LoadRewardedAd"), 2u);
        EXPECT_NEAR(CallTimes("LoadInterstitial").back() - failedAt, 5.0, 0.02);
        EXPECT_NEAR(CallTimes("LoadRewardedAd").back() - failedAt, 5.0, 0.02);
        EXPECT_EQ(CallCount("LoadBanner"), 1u);  // the banner waits 10 s
    }
}

TEST_F(ZanAdFormatsTest, ABannerStartWaitsForInitialisationAndALoadAndAnUnaskedLoadHidesTheBanner) {
    // A held load stays unanswered until CompleteLoad, which separates being started from being
    // loaded.
    sdk().ScriptLoad(kBanner, Outcome::Hold());
    ZanAd& ad = MakeEngine();
    ad.StartBannerAd();  // before the engine has started: held
    ad.ToggleAds(true, false, false);
    Handshake({{"countryCode", "DE"}});
    RunFrames(2);
    // The engine has started and the early request is remembered, but without a loaded banner
    // nothing is shown yet.
    EXPECT_EQ(CallCount("ShowBanner"), 0u);

    Take();
    ASSERT_TRUE(sdk().CompleteLoad(kBanner, Outcome::Fill()));
    // The waiting show is carried out while the load is being handled, before its result is
    // announced, so visibility comes first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"BannerVisible(true)", "AdRequestResult(Banner,Fill)"}));
    EXPECT_TRUE(ad.IsBannerVisible());
    EXPECT_TRUE(sdk().IsBannerShown(kBanner));

    // Hiding drops the wish to show; the next (refresh) load then keeps it hidden.
    ad.ToggleBannerVisibility(false);
    EXPECT_FALSE(sdk().IsBannerShown(kBanner));
    sdk().Banner().Loaded.Raise(kBanner, platform::AdInfo{});
    // The first BannerVisible(false) comes from the toggle and the second from the load, which
    // hides the banner again although it is already hidden.
    EXPECT_EQ(Take(), (std::vector<std::string>{"BannerVisible(false)", "BannerVisible(false)",
                                                "AdRequestResult(Banner,Fill)"}));

    ad.ToggleBannerVisibility(true);
    EXPECT_TRUE(ad.IsBannerVisible());
    ad.StartBannerAd();
    // The three shows are the held request served by the load, the toggle to visible, and this
    // start, which calls the SDK even though the banner is already visible.
    EXPECT_EQ(CallCount("ShowBanner"), 3u);

    // Removing the banner hides it and drops a pending show; a request to show it then does nothing.
    ad.RemoveAds(true, false, false);
    EXPECT_FALSE(ad.IsBannerVisible());
    Take();
    ad.ToggleBannerVisibility(true);
    ad.StartBannerAd();
    EXPECT_TRUE(Take().empty());
    sdk().Banner().Loaded.Raise(kBanner, platform::AdInfo{});
    // A load that arrives after removal is still reported, and it hides the banner instead of
    // bringing it back.
    EXPECT_EQ(Take(), (std::vector<std::string>{"BannerVisible(false)", "AdRequestResult(Banner,Fill)"}));
}

TEST_F(ZanAdFormatsTest, AnInterstitialIsShownOneFixedStepAfterItsStartAndReloadedAfterItEnds) {
    ZanAd& ad = StartedEngine(false, true, false);
    Take();
    ASSERT_TRUE(ad.IsInterstitialReady());

    const double startedAt = engine::Time::RealtimeSinceStartup();
    EXPECT_TRUE(ad.StartInterstitialAd());
    EXPECT_EQ(Take(), std::vector<std::string>{"InterstitialStartAttempted"});
    EXPECT_EQ(CallCount("ShowInterstitial"), 0u);
    // One frame of 0.01 s is shorter than the 0.02 s fixed step, so the show must not have
    // happened yet; the two frames that follow bring the total to 0.03 s.
    RunFrames(1, 0.01);
    EXPECT_EQ(CallCount("ShowInterstitial"), 0u);
    RunFrames(2, 0.01);
    ASSERT_EQ(CallCount("ShowInterstitial"), 1u);
    // The small allowance absorbs rounding from adding up frame times.
    EXPECT_GE(CallTimes("ShowInterstitial")[0] - startedAt, 0.02 - 1e-9);
    RunFrames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"AdStarted(Interstitial)"});
    // The backend is told when the interstitial appears on screen, not when it closes: CloseAd has
    // not been called yet.
    EXPECT_EQ(reporting->calls, std::vector<std::string>{"Watched(Interstitial)"});

    ASSERT_TRUE(sdk().CloseAd(kInter));
    EXPECT_EQ(Take(), std::vector<std::string>{"AdFinished(Interstitial,Watched)"});
    // The reload is requested during the close itself, but its answer needs a frame, so the start
    // attempted next is refused.
    EXPECT_EQ(CallCount("LoadInterstitial"), 2u);

    // None loaded yet: no start and no attempt.
    EXPECT_FALSE(ad.StartInterstitialAd());
    // Lets the reload fill; Take then drops that event so the next comparison begins with the new
    // start.
    RunFrames(1);
    Take();

    // A display failure ends it with Error and loads again.
    sdk().ScriptDisplayFailure(kInter, -23);
    EXPECT_TRUE(ad.StartInterstitialAd());
    RunFrames(5);
    // There is no AdStarted here: a display that fails goes straight from the attempt to the
    // finish.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"InterstitialStartAttempted", "AdFinished(Interstitial,Error)",
                                        "AdRequestResult(Interstitial,Fill)"}));
    EXPECT_EQ(CallCount("LoadInterstitial"), 3u);

    // An interstitial is loaded again at this point, so the refusal comes from the format being
    // off and not from a missing advert.
    ad.ToggleAds(false, false, false);
    EXPECT_FALSE(ad.StartInterstitialAd());
    EXPECT_TRUE(Take().empty());
}

TEST_F(ZanAdFormatsTest, AReadyRewardedVideoFinishesAFifthOfASecondAfterItClosesWatchedOnlyWithTheReward) {
    struct Case {
        bool reward;
        const char* result;
    };
    for (const Case& c : {Case{true, "Watched"}, Case{false, "Aborted"}}) {
        SCOPED_TRACE(c.result);
        engine::Engine::ResetProcessState();
        SetUp();
        ZanAd& ad = StartedEngine(false, false, true);
        Take();
        ASSERT_TRUE(ad.IsRewardedVideoReady());

        ad.StartRewardedVideo("doubleCoins", engine::Json{{"plot", 7}});
        // Both events are raised inside the call; AdStarted follows a frame later, once the SDK
        // has displayed the video.
        EXPECT_EQ(Take(), (std::vector<std::string>{"RewardedAttempted",
                                                    "RewardedVideoStartRequestReceivedLocally"}));
        RunFrames(1);
        EXPECT_EQ(Take(), std::vector<std::string>{"AdStarted(RewardedVideo)"});
        EXPECT_EQ(reporting->calls, std::vector<std::string>{"Watched(RewardedVideo)"});

        // The reward must be granted before the close, since the result reported afterwards
        // depends on whether it has arrived.
        if (c.reward) {
            ASSERT_TRUE(sdk().GrantReward(kRewarded));
        }
        ASSERT_TRUE(sdk().CloseAd(kRewarded));
        // The next video is requested at once, without waiting for the delayed finish, so the fill
        // of the reload is recorded before AdFinished.
        EXPECT_EQ(CallCount("LoadRewardedAd"), 2u);
        // Runs to 0.18 s and then to 0.22 s, one on each side of the 0.2 s delay.
        RunFor(0.18);
        const std::vector<std::string> reload = {"AdRequestResult(RewardedVideo,Fill)"};
        EXPECT_EQ(Take(), reload);
        RunFor(0.04);
        EXPECT_EQ(Take(), (std::vector<std::string>{std::string("AdFinished(RewardedVideo,") + c.result + ")",
                                                    std::string("RewardedVideoFinished(doubleCoins,") +
                                                        c.result + ",{\"plot\":7})"}));

        // The reward is not carried over to the next video.
        ad.StartRewardedVideo("again");
        RunFrames(1);
        ASSERT_TRUE(sdk().CloseAd(kRewarded));
        // Longer than the 0.2 s delay, so the finish is certain to be recorded. Only the last
        // event is compared, because the earlier ones were checked above.
        RunFor(0.3);
        const auto tail = Take();
        ASSERT_FALSE(tail.empty());
        EXPECT_EQ(tail.back(), "RewardedVideoFinished(again,Aborted,null)");
    }
}

TEST_F(ZanAdFormatsTest, ARewardedRequestWithNothingLoadedWaitsFiveSecondsThenEndsNotAvailable) {
    sdk().ScriptLoad(kRewarded, Outcome::Hold());
    ZanAd& ad = StartedEngine(false, false, true);
    Take();

    ad.StartRewardedVideo("plot");
    // With nothing loaded, StartedToWait takes the place of
    // RewardedVideoStartRequestReceivedLocally, so listeners can tell waiting from starting.
    EXPECT_EQ(Take(), (std::vector<std::string>{"RewardedAttempted", "StartedToWait"}));
    EXPECT_TRUE(ad.IsWaitingForRewardedVideo());
    // Stops at 4.95 s, just short of the limit; the next run ends at 5.05 s, just past it.
    RunFor(4.95);
    EXPECT_TRUE(Take().empty());
    RunFor(0.1);
    // A request that times out ends with AdFinished alone; RewardedVideoFinished is raised only
    // for a video that was displayed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"AdRequestResult(RewardedVideo,NoFill)", "Watchable(true)",
                                                "AdFinished(RewardedVideo,NotAvailable)"}));
    EXPECT_FALSE(ad.IsWaitingForRewardedVideo());

    // A fill after the wait is only a fill: nothing is shown.
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    RunFor(1.0);
    EXPECT_EQ(Take(), std::vector<std::string>{"AdRequestResult(RewardedVideo,Fill)"});
    EXPECT_EQ(CallCount("ShowRewardedAd"), 0u);
}

TEST_F(ZanAdFormatsTest, ARewardedVideoThatLoadsDuringTheWaitIsShownAndFinishesUnderItsRequest) {
    sdk().ScriptLoad(kRewarded, Outcome::Hold());
    ZanAd& ad = StartedEngine(false, false, true);
    Take();

    ad.StartRewardedVideo("first");
    RunFor(1.0);
    // A second request during the wait joins it: its reason counts, nothing is raised twice.
    ad.StartRewardedVideo("second");
    // The second request counts as an attempt but does not open a second wait, so StartedToWait
    // appears once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"RewardedAttempted", "StartedToWait", "RewardedAttempted"}));
    RunFor(1.0);
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    // The recorder listened before the wait did.
    EXPECT_EQ(Take(), (std::vector<std::string>{"AdRequestResult(RewardedVideo,Fill)", "StoppedToWait"}));
    // No frame has run since the load completed: the show is called while the fill is being
    // handled.
    EXPECT_EQ(CallCount("ShowRewardedAd"), 1u);
    RunFrames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"AdStarted(RewardedVideo)"});

    ASSERT_TRUE(sdk().GrantReward(kRewarded));
    ASSERT_TRUE(sdk().CloseAd(kRewarded));
    RunFor(0.25);
    // The finish carries the reason "second", because the later request replaced the earlier one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"AdRequestResult(RewardedVideo,Fill)",
                                                "AdFinished(RewardedVideo,Watched)",
                                                "RewardedVideoFinished(second,Watched,null)"}));
    // The wait's time-out has nothing left to end.
    RunFor(5.0);
    // More than 7 s have now passed since the first request and more than 6 s since the second, so
    // a 5 s time-out left over from either would have fired.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(CallCount("ShowRewardedAd"), 1u);
}

TEST_F(ZanAdFormatsTest, AnEarlierRequestsTimeOutDoesNotEndALaterWait) {
    sdk().ScriptLoad(kRewarded, Outcome::Hold());
    ZanAd& ad = StartedEngine(false, false, true);
    Take();

    ad.StartRewardedVideo("first");  // its time-out is due 5 s from now
    RunFor(1.0);
    // The first load is already held, so this outcome is used by the next one. Without it the
    // reload would fill, and the second request would start a video instead of waiting.
    sdk().ScriptLoad(kRewarded, Outcome::Hold());  // the reload after the close
    ASSERT_TRUE(sdk().CompleteLoad(kRewarded, Outcome::Fill()));
    RunFrames(1);
    ASSERT_TRUE(sdk().CloseAd(kRewarded));
    RunFor(1.0);
    // Drops the events of the first video, including its finish 0.2 s after the close.
    Take();

    ad.StartRewardedVideo("second");  // about 2 s in: waits until about 7 s
    EXPECT_EQ(Take(), (std::vector<std::string>{"RewardedAttempted", "StartedToWait"}));
    // Reaches about 6 s, past the first request's time-out at 5 s but before the second's at about
    // 7 s. A time-out that did not check which wait it belongs to would end this one here.
    RunFor(4.0);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(ad.IsWaitingForRewardedVideo());
    RunFor(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"AdRequestResult(RewardedVideo,NoFill)", "Watchable(true)",
                                                "AdFinished(RewardedVideo,NotAvailable)"}));
}

TEST_F(ZanAdFormatsTest, ARewardedRequestWhileRewardedVideosAreOffRaisesNothing) {
    ZanAd& ad = StartedEngine(true, true, false);
    Take();
    ad.StartRewardedVideo("plot");
    // Longer than the 5 s wait, so a wait started by mistake would show itself through its end.
    RunFor(6.0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(CallCount("ShowRewardedAd"), 0u);
    EXPECT_FALSE(ad.IsRewardedVideoWatchable());
}

TEST_F(ZanAdFormatsTest, ARewardedDisplayFailureEndsWithErrorAndLoadsAgain) {
    ZanAd& ad = StartedEngine(false, false, true);
    Take();
    sdk().ScriptDisplayFailure(kRewarded, -23);
    ad.StartRewardedVideo("plot");
    RunFrames(2);
    // As with a time-out, no RewardedVideoFinished is raised; AdFinished with Error is the whole
    // outcome.
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "RewardedAttempted", "RewardedVideoStartRequestReceivedLocally",
                          "AdFinished(RewardedVideo,Error)", "AdRequestResult(RewardedVideo,Fill)"}));
    EXPECT_EQ(CallCount("LoadRewardedAd"), 2u);
    // Runs well past the 0.2 s finish delay, to show that the failed display does not also end a
    // second time.
    RunFor(1.0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ZanAdFormatsTest, PaidImpressionsReachTheAdaptersAsReportedAndTheBackendScaled) {
    std::vector<ZanImpressionData> tracked;
    // The handler writes to a local by reference, so no impression may be raised after this test
    // returns.
    ZanAd::ImpressionTracked() += engine::Delegate<const ZanImpressionData&>::Wrap(
        [&](const ZanImpressionData& data) { tracked.push_back(data); });
    // Scripted before the start and different from the handshake's "DE", so the "TR" checked below
    // proves that an impression takes its country from the SDK's configuration.
    sdk().ScriptConfiguration({true, "TR"});
    StartedEngine();

    using Type = platform::MediatedAdType;
    using Load = platform::AdLoadState;
    struct Case {
        const char* name;
        Type type;
        platform::AdInfo info;
        std::string network;               // as the adapters get it
        std::vector<std::string> backend;  // the calls to the session report
        std::string recordNetwork;
        // The backend's figure is the revenue times 10000, so 0.0015 becomes 15; negative revenue
        // and NaN become 0.
        double recordRevenue;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Whitespace is removed from network names, so "Google Ad Manager" becomes "GoogleAdManager"
    // and three blanks become empty. The backend's name gains "AdvancedBidding" only when an entry
    // marked as bidding has loaded; a bidding entry that failed does not count. Without an ad unit
    // the backend hears nothing, while without a network a banner is still counted as watched but
    // leaves no impression or estimate.
    const std::vector<Case> cases = {
        {"banner",
         Type::Banner,
         {"u1", "BANNER", "Google Ad Manager", "home", 0.0015, {}},
         "GoogleAdManager",
         {"Watched(Banner)", "Impression", "Estimate(Banner)"},
         "GoogleAdManager",
         15.0},
        {"leader counts as banner",
         Type::Banner,
         {"u1", "LEADER", "Net", "", 0.001, {}},
         "Net",
         {"Watched(Banner)", "Impression", "Estimate(Banner)"},
         "Net",
         10.0},
        {"bidding that loaded",
         Type::Rewarded,
         {"u2", "REWARDED", "Big Net", "p", 0.02, {{Load::FailedToLoad, true}, {Load::Loaded, true}}},
         "BigNet",
         {"Impression", "Estimate(RewardedVideo)"},
         "BigNetAdvancedBidding",
         200.0},
        {"bidding that did not load",
         Type::Rewarded,
         {"u2", "REWARDED", "Net", "p", 0.02, {{Load::FailedToLoad, true}, {Load::Loaded, false}}},
         "Net",
         {"Impression", "Estimate(RewardedVideo)"},
         "Net",
         200.0},
        {"negative revenue",
         Type::Rewarded,
         {"u2", "REWARDED", "Net", "p", -1.0, {}},
         "Net",
         {"Impression", "Estimate(RewardedVideo)"},
         "Net",
         0.0},
        {"no number",
         Type::Rewarded,
         {"u2", "REWARDED", "Net", "p", nan, {}},
         "Net",
         {"Impression", "Estimate(RewardedVideo)"},
         "Net",
         0.0},
        {"no ad unit", Type::Banner, {"", "BANNER", "Net", "p", 0.5, {}}, "Net", {}, "", 0.0},
        {"no network", Type::Banner, {"u1", "BANNER", "   ", "p", 0.5, {}}, "", {"Watched(Banner)"}, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one engine, so the recorders are emptied for each case to keep the
        // checks on index 0 valid.
        tracked.clear();
        reporting->calls.clear();
        reporting->impressions.clear();
        reporting->estimates.clear();
        sdk().PayRevenue(c.type, c.info.AdUnitIdentifier, c.info);

        // The adapters get exactly one impression in every case, including the two that the
        // backend does not record.
        ASSERT_EQ(tracked.size(), 1u);
        EXPECT_EQ(tracked[0].AdUnit, c.info.AdUnitIdentifier);
        EXPECT_EQ(tracked[0].AdNetwork, c.network);
        // NaN is not equal to itself, so it needs a check of its own. It also shows that adapters
        // receive the raw value and only the backend's copy is corrected.
        if (std::isnan(c.info.Revenue)) {
            EXPECT_TRUE(std::isnan(tracked[0].Revenue));
        } else {
            EXPECT_EQ(tracked[0].Revenue, c.info.Revenue);
        }
        EXPECT_EQ(tracked[0].Currency, "USD");
        EXPECT_EQ(tracked[0].AdFormat, c.info.AdFormat);
        EXPECT_EQ(tracked[0].Country, "TR");
        EXPECT_EQ(tracked[0].Placement, c.info.Placement);

        EXPECT_EQ(reporting->calls, c.backend);
        // The cases without an ad unit or network produce no record, and for them the comparison
        // of calls above is the whole check.
        if (!reporting->impressions.empty()) {
            const auto& record = reporting->impressions[0];
            EXPECT_EQ(record.g, "");
            EXPECT_EQ(record.n, c.recordNetwork);
            EXPECT_EQ(record.f, c.info.AdFormat);
            EXPECT_EQ(record.c, 1);
            EXPECT_DOUBLE_EQ(record.r, c.recordRevenue);
            ASSERT_EQ(reporting->estimates.size(), 1u);
            EXPECT_DOUBLE_EQ(reporting->estimates[0].revenue, c.recordRevenue);
        }
    }
}

// The revenue estimate goes under the format the SDK's own text names; before, "INTER" and "LEADER" went
// under None and their revenue was lost.
TEST_F(ZanAdFormatsTest, PaidImpressionEstimatesGoUnderTheFormatTheSdksTextNames) {
    StartedEngine();
    using Type = platform::MediatedAdType;
    // Type and text are set separately to show which one decides: a banner impression with the
    // text "NATIVE" is filed under None, so the text does.
    const struct {
        Type type;
        const char* text;
        F expected;
    } cases[] = {
        {Type::Banner, "BANNER", F::Banner},
        {Type::Banner, "LEADER", F::Banner},
        {Type::Interstitial, "INTER", F::Interstitial},
        {Type::Rewarded, "REWARDED", F::RewardedVideo},
        // Texts the SDK does not send are read the general way.
        {Type::Interstitial, "Interstitial", F::Interstitial},
        {Type::Banner, "NATIVE", F::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reporting->estimates.clear();
        sdk().PayRevenue(c.type, "u1", {"u1", c.text, "Net", "p", 0.002, {}});
        // An estimate is recorded even when the format comes out as None, so an unknown text does
        // not suppress the call.
        ASSERT_EQ(reporting->estimates.size(), 1u);
        EXPECT_EQ(reporting->estimates[0].format, c.expected)
            << adtest::FormatName(reporting->estimates[0].format);
        // The same factor of 10000 applies whatever the format: 0.002 becomes 20.
        EXPECT_DOUBLE_EQ(reporting->estimates[0].revenue, 20.0);
    }
}

}  // namespace
