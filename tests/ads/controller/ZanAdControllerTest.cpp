/*
 * Checks the advert facade on top of the advert engine: when an interstitial may start, how long
 * forced ads stay off, what is stored, and how engine events are passed on. A test puts
 * preferences and scripted load results in place, builds both components with MakeAds, moves the
 * clock with RunFor and then compares return values, engine state and recorded events. The
 * facade's events are static while the engine's belong to its instance, so the relay between them
 * exists as long as the facade does. Pacing and periods are dates, which is why many checks
 * compare remaining seconds. The last test covers the text form in which the end of an
 * ads-disabled period is stored.
 */
#include <optional>
#include <string>
#include <vector>

#include "ads/controller/InvariantDateText.h"
#include "ads/controller/ZanAdController.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/ads/engine/AdEngineFixture.h"

namespace {
using namespace ZantraAds;
using adtest::AdEngineTest;
using F = ZantraUtils::Models::AdFormat;

// Holds the pair of components under test and a running list of the facade's events. The two
// pointers do not own anything: the components belong to the scene object, and MakeAds has to run
// before the pointers are used.
class ZanAdControllerTest : public AdEngineTest {
  protected:
    // The advert object with the engine and the facade; runs the first frame (the facade's start), then
    // lets the handshake through so that the engine starts and loads.
    ZanAdController& MakeAds(bool handshake = true) {
        // The engine is created first and the facade joins the same object. The watchers are
        // attached before the first frame, so whatever the facade raises while starting is
        // recorded too.
        ZanAd& ad = MakeEngine();
        engine_ = &ad;
        facade_ = &object->AddComponent<ZanAdController>();
        WatchFacade();
        RunFrames(1);
        // Without the handshake the engine exists but has not started. The relay test uses this to
        // raise events by hand, the consent test to choose another country.
        if (handshake) {
            Handshake({{"countryCode", "DE"}});
            RunFrames(2);
        }
        return *facade_;
    }
    ZanAd& Engine() { return *engine_; }

    // Subscribes to static events, so it must run once per facade set-up; a second call without a
    // reset in between would record each event twice.
    void WatchFacade() {
        // Each delegate keeps its own copy of this lambda. The copy holds just the fixture
        // pointer, so it stays usable after this method returns and all copies write to the same
        // list.
        auto add = [this](std::string text) { facadeEvents.push_back(std::move(text)); };
        ZanAdController::InterstitialCantBeWatched() +=
            engine::Delegate<>::Wrap([add] { add("CantBeWatched"); });
        ZanAdController::AdStarted() += engine::Delegate<F>::Wrap(
            [add](F f) { add(std::string("AdStarted(") + adtest::FormatName(f) + ")"); });
        ZanAdController::AdFinished() += engine::Delegate<F, AdUserResult>::Wrap([add](F f, AdUserResult r) {
            add(std::string("AdFinished(") + adtest::FormatName(f) + "," + adtest::ResultName(r) + ")");
        });
        ZanAdController::DisableForcedAdTimerFinished() +=
            engine::Delegate<>::Wrap([add] { add("TimerFinished"); });
        ZanAdController::IsForcedAdsActiveChanged() += engine::Delegate<bool>::Wrap(
            [add](bool v) { add(std::string("ForcedAds(") + (v ? "true" : "false") + ")"); });
    }

    // Empties the list as it is read, so a check sees just the events since the previous one. The
    // clear() is needed because a moved-from vector has no guaranteed content.
    std::vector<std::string> TakeFacade() {
        std::vector<std::string> out = std::move(facadeEvents);
        facadeEvents.clear();
        return out;
    }

    // Hands the text to the shared remote settings. The tests read the new cooldown straight after
    // this call, without running a frame.
    static void ServerSettings(const std::string& json) {
        ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(json);
    }

    // Shows the loaded interstitial through the facade and closes it (or fails its display).
    void WatchInterstitial(bool displays = true) {
        if (!displays) sdk().ScriptDisplayFailure(kInter, -23);
        // The cooldown must be over and an interstitial loaded. A scripted display failure still
        // gives "AdStarted" here, because it shows up in the frames that follow. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_EQ(facade_->StartInterstitial(), "AdStarted");
        RunFrames(3);
        if (displays) {
            ASSERT_TRUE(sdk().CloseAd(kInter));
        }
        RunFrames(2);
    }

    // Goes below zero once the date has passed, instead of stopping at zero.
    double Remaining() { return facade_->RemainingInterstitialCooldown(); }

    ZanAd* engine_ = nullptr;
    ZanAdController* facade_ = nullptr;
    std::vector<std::string> facadeEvents;
};

// Runs the same sequence for both kinds of run. A missing gmAdIsFirstTime means a first run, a
// stored 0 a later one, and the key exists after either.
TEST_F(ZanAdControllerTest, TheFirstRunPostponesInterstitialsFor120SecondsALaterRunWaits30) {
    struct Case {
        bool firstRun;
        int cooldown;
    };
    for (const Case& c : {Case{true, 120}, Case{false, 30}}) {
        SCOPED_TRACE(c.firstRun);
        // Each case stands for a fresh process, so process-wide state is reset and the fixture set
        // up again. The recorded events are a member of the test and have to be cleared
        // separately.
        engine::Engine::ResetProcessState();
        SetUp();
        facadeEvents.clear();
        if (!c.firstRun) engine::Prefs::SetInt("gmAdIsFirstTime", 0);

        ZanAdController& ads = MakeAds();
        EXPECT_EQ(ads.IsFirstSession(), c.firstRun);
        EXPECT_TRUE(engine::Prefs::HasKey("gmAdIsFirstTime"));
        EXPECT_EQ(ads.CurrentInterstitialCooldown(), c.cooldown);
        ASSERT_TRUE(ads.IsInterstitialReady());

        // One second short of the cooldown, 119 or 29 seconds, the start is still refused. Both
        // refusals raise CantBeWatched, not just the first.
        RunFor(c.cooldown - 1.0);
        EXPECT_EQ(ads.StartInterstitial(), "OnCooldown");
        EXPECT_EQ(ads.StartInterstitial(), "OnCooldown");
        EXPECT_EQ(ads.LastStartInterstitialResult(), "OnCooldown");
        EXPECT_EQ(TakeFacade(), (std::vector<std::string>{"CantBeWatched", "CantBeWatched"}));
        // The single call comes from the IsInterstitialReady check above. A refusal during the
        // cooldown is decided before the engine is involved.
        EXPECT_EQ(sdk().CallsOf("IsInterstitialReady").size(), 1u);  // the engine was not asked

        // Brings the time to 120.1 or 30.1 seconds, just past the cooldown.
        RunFor(1.1);
        EXPECT_FALSE(ads.IsInterstitialInCooldown());
        EXPECT_LT(Remaining(), 0.0);
        WatchInterstitial();
        EXPECT_EQ(ads.ShownInterstitialCount(), 1);
        // The next one waits the regular cooldown from the end of this one, in the first run too.
        EXPECT_EQ(ads.CurrentInterstitialCooldown(), 30);
        EXPECT_NEAR((ads.NextInterstitalDate() - ads.InterstitialLastShownAt()).TotalSeconds(), 30.0, 1e-6);
        EXPECT_NEAR(Remaining(), 30.0, 0.1);
        // Together with the 0.2 seconds below this makes 30.1, so the regular cooldown is tested
        // just before and just after its end.
        RunFor(29.9);
        EXPECT_EQ(ads.StartInterstitial(), "OnCooldown");
        RunFor(0.2);
        EXPECT_EQ(ads.StartInterstitial(), "AdStarted");
    }
}

// The load is held, neither filled nor failed, so nothing is ready at 31 seconds. The result
// "AdFailed" differs from a cooldown refusal: CantBeWatched is not raised, and no attempt is
// announced either.
TEST_F(ZanAdControllerTest, OutsideTheCooldownWithNothingLoadedTheStartFailsWithoutAnAttempt) {
    engine::Prefs::SetInt("gmAdIsFirstTime", 0);
    sdk().ScriptLoad(kInter, platform::DefaultAdMediation::LoadOutcome::Hold());
    ZanAdController& ads = MakeAds();
    std::size_t attempts = 0;
    ZanAdController::InterstitialStartAttempted() += engine::Delegate<>::Wrap([&] { ++attempts; });
    RunFor(31.0);
    EXPECT_EQ(ads.StartInterstitial(), "AdFailed");
    EXPECT_EQ(ads.LastStartInterstitialResult(), "AdFailed");
    EXPECT_EQ(attempts, 0u);
    EXPECT_TRUE(TakeFacade().empty());
}

// The running cooldown is shifted and not restarted. After 10 seconds 110 of 120 remain; the
// server value 60 is 60 lower, so 50 remain. The later value 90 is ignored, because the first
// cooldown is adjusted a single time. The regular value 45 arrives with the first message but has
// no effect until an interstitial has been watched.
TEST_F(ZanAdControllerTest, ALateServerValueMovesTheFirstCooldownOnceByItsDifference) {
    ZanAdController& ads = MakeAds();
    RunFor(10.0);
    EXPECT_NEAR(Remaining(), 110.0, 0.1);
    ServerSettings(R"({"postponeInterstitialsOnFirstSession":60,"interstitialCooldown":45})");
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 60);
    const double remaining = Remaining();
    EXPECT_NEAR(remaining, 50.0, 0.1);
    ServerSettings(R"({"postponeInterstitialsOnFirstSession":90})");
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 60);
    EXPECT_NEAR(Remaining(), remaining, 1e-6);

    // After a watched interstitial the regular server value paces.
    RunFor(50.1);
    WatchInterstitial();
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 45);
}

// The same shift upwards: 25 of 30 seconds remain after 5, the new value is 20 higher, so 45
// remain.
TEST_F(ZanAdControllerTest, ALaterRunTakesALateRegularCooldownTheSameWay) {
    engine::Prefs::SetInt("gmAdIsFirstTime", 0);
    ZanAdController& ads = MakeAds();
    RunFor(5.0);
    ServerSettings(R"({"interstitialCooldown":50})");
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 50);
    EXPECT_NEAR(Remaining(), 45.0, 0.1);
}

TEST_F(ZanAdControllerTest, TheRegularCooldownFollowsTheRuleOfCooldownSettings) {
    engine::Prefs::SetInt("gmAdIsFirstTime", 0);
    ZanAdController& ads = MakeAds();
    // A fraction is cut to whole seconds rather than read as 0; no cooldown at all is not a cooldown.
    ServerSettings(R"({"interstitialCooldown":"40.5"})");
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 40);
    // A value of 0 is not taken as "no wait". The cooldown that starts after the next watched
    // interstitial falls back to the default of 30, not to the 40 received before.
    ServerSettings(R"({"interstitialCooldown":0})");
    RunFor(41.0);
    WatchInterstitial();
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 30);
}

TEST_F(ZanAdControllerTest,
       AFirstSessionValueArrivingAfterAWatchedInterstitialLeavesTheRegularCooldownAlone) {
    ZanAdController& ads = MakeAds();
    // Lets an interstitial be watched during a first run without waiting out the 120 seconds.
    // After that the regular cooldown is running, so a first-session value that comes late has
    // nothing left to adjust.
    ads.RemoveInterstitialCooldown();
    WatchInterstitial();
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 30);
    const double remaining = Remaining();
    ServerSettings(R"({"postponeInterstitialsOnFirstSession":10})");
    EXPECT_EQ(ads.CurrentInterstitialCooldown(), 30);
    EXPECT_NEAR(Remaining(), remaining, 1e-6);
}

TEST_F(ZanAdControllerTest, OnlyAWatchedInterstitialRestartsTheCooldownAndCounts) {
    engine::Prefs::SetInt("gmAdIsFirstTime", 0);
    ZanAdController& ads = MakeAds();
    RunFor(31.0);
    const engine::DateTime before = ads.NextInterstitalDate();

    // The pacing is done before listeners hear of the end; the session report hears after them.
    std::vector<std::string> order;
    // Notes what a listener finds at the moment AdFinished reaches it: whether the new cooldown is
    // already set and how many calls the session report has received.
    ZanAdController::AdFinished() += engine::Delegate<F, AdUserResult>::Wrap([&](F, AdUserResult) {
        order.push_back(std::string("relay, in cooldown: ") +
                        (ads.IsInterstitialInCooldown() ? "yes" : "no"));
        order.push_back("report calls so far: " + std::to_string(reporting->calls.size()));
    });

    // The display fails, so the next date and the count stay as they were and AdStarted is not
    // raised. The end is still relayed as an error and reported.
    WatchInterstitial(false);
    EXPECT_EQ(ads.NextInterstitalDate(), before);
    EXPECT_EQ(ads.ShownInterstitialCount(), 0);
    EXPECT_EQ(TakeFacade(), std::vector<std::string>{"AdFinished(Interstitial,Error)"});
    EXPECT_EQ(reporting->calls, std::vector<std::string>{"AdFinished"});

    // The failed display has already added entries to both lists, so they are emptied before the
    // successful one is compared.
    order.clear();
    reporting->calls.clear();
    WatchInterstitial();
    EXPECT_EQ(ads.ShownInterstitialCount(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("gmShownInterstitialCount"), 1);
    // The two calls so far are Watched and AdStarted. AdFinished is reported as the third, after
    // the listeners, and the cooldown is already running when they hear of the end.
    EXPECT_EQ(order, (std::vector<std::string>{"relay, in cooldown: yes", "report calls so far: 2"}));
    EXPECT_EQ(reporting->calls,
              (std::vector<std::string>{"Watched(Interstitial)", "AdStarted", "AdFinished"}));
    EXPECT_EQ(TakeFacade(),
              (std::vector<std::string>{"AdStarted(Interstitial)", "AdFinished(Interstitial,Watched)"}));
}

// The events are raised directly on an engine that has not started, so none of its own activity
// mixes in. Of the eleven raised, nine are recorded in the local list; AdStarted and AdFinished
// are already watched by the fixture and land in its list.
TEST_F(ZanAdControllerTest, EveryEngineEventIsRelayedStaticallyUntilTheFacadeIsGone) {
    MakeAds(false);
    ZanAd& ad = Engine();
    std::vector<std::string> seen;
    auto add = [&](std::string text) { seen.push_back(std::move(text)); };
    ZanAdController::AdRequestResult() +=
        engine::Delegate<F, AdNetworkResult>::Wrap([&](F f, AdNetworkResult r) {
            add(std::string("Request ") + adtest::FormatName(f) + adtest::ResultName(r));
        });
    ZanAdController::RewardedVideoFinished() +=
        engine::Delegate<const std::string&, AdUserResult, const engine::Json&>::Wrap(
            [&](const std::string& reason, AdUserResult r, const engine::Json& p) {
                add("Finished " + reason + adtest::ResultName(r) + p.dump());
            });
    ZanAdController::BannerVisibilityStateChanged() +=
        engine::Delegate<bool>::Wrap([&](bool v) { add(v ? "Banner on" : "Banner off"); });
    ZanAdController::RewardedVideoWatchableStateChanged() +=
        engine::Delegate<bool>::Wrap([&](bool v) { add(v ? "Watchable" : "Not watchable"); });
    ZanAdController::RewardedVideoStartRequestReceivedLocally() +=
        engine::Delegate<>::Wrap([&] { add("Local request"); });
    ZanAdController::InterstitialStartAttempted() +=
        engine::Delegate<>::Wrap([&] { add("Interstitial attempt"); });
    ZanAdController::StartedToWaitForRewardedVideo() += engine::Delegate<>::Wrap([&] { add("Wait"); });
    ZanAdController::StoppedToWaitForRewardedVideo() += engine::Delegate<>::Wrap([&] { add("Stop wait"); });
    ZanAdController::RewardedStartAttempted() += engine::Delegate<>::Wrap([&] { add("Rewarded attempt"); });

    auto raiseAll = [&] {
        ad.AdRequestResult().Raise(F::Banner, AdNetworkResult::NoFill);
        ad.AdStarted().Raise(F::RewardedVideo);
        ad.AdFinished().Raise(F::RewardedVideo, AdUserResult::Aborted);
        ad.RewardedVideoFinished().Raise(std::string("plot"), AdUserResult::Aborted, engine::Json{{"a", 1}});
        ad.BannerVisibilityStateChanged().Raise(true);
        ad.RewardedVideoWatchableStateChanged().Raise(false);
        ad.RewardedVideoStartRequestReceivedLocally().Raise();
        ad.InterstitialStartAttempted().Raise();
        ad.StartedToWaitForRewardedVideo().Raise();
        ad.StoppedToWaitForRewardedVideo().Raise();
        // The one event whose name differs between the two: the engine's RewardedAttempted arrives
        // as the facade's RewardedStartAttempted.
        ad.RewardedAttempted().Raise();
    };
    raiseAll();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Request BannerNoFill", "Finished plotAborted{\"a\":1}", "Banner on", "Not watchable",
                        "Local request", "Interstitial attempt", "Wait", "Stop wait", "Rewarded attempt"}));
    EXPECT_EQ(TakeFacade(),
              (std::vector<std::string>{"AdStarted(RewardedVideo)", "AdFinished(RewardedVideo,Aborted)"}));
    EXPECT_EQ(reporting->calls, (std::vector<std::string>{"AdStarted", "AdFinished"}));

    // Destroys the facade component alone and not the object, so the engine lives on and can raise
    // everything again. If the facade had left a subscription behind, the second round would show
    // it.
    engine::SceneObject::Destroy(static_cast<engine::Component&>(*facade_));
    RunFrames(1);
    seen.clear();
    raiseAll();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ad.AdFinished().Count(), 1u);  // only the test's recorder is left
}

// Forced ads are the banner and the interstitial; rewarded videos stay active whatever the switch
// says. With the switch off at the start, no interstitial load is requested at all.
TEST_F(ZanAdControllerTest, TheForcedAdsSwitchDecidesBannerAndInterstitialAndIsStored) {
    engine::Prefs::SetInt("gmIsAdsActive", 0);
    ZanAdController& ads = MakeAds();
    EXPECT_FALSE(ads.IsForcedAdsActive());
    EXPECT_FALSE(Engine().IsBannerActive());
    EXPECT_FALSE(Engine().IsInterstitialActive());
    EXPECT_TRUE(Engine().IsRewardedVideoActive());
    EXPECT_EQ(sdk().CallsOf("LoadInterstitial").size(), 0u);

    // The stored value, the formats and the event all change within the call. The interstitial
    // itself is ready a frame later, as it has to be loaded first.
    ads.SetIsForcedAdsActive(true);
    EXPECT_TRUE(ads.IsForcedAdsActive());
    EXPECT_EQ(engine::Prefs::GetInt("gmIsAdsActive"), 1);
    EXPECT_TRUE(Engine().IsBannerActive());
    EXPECT_TRUE(Engine().IsInterstitialActive());
    EXPECT_EQ(TakeFacade(), std::vector<std::string>{"ForcedAds(true)"});
    RunFrames(1);
    EXPECT_TRUE(ads.IsInterstitialReady());  // set up now that it is allowed

    ads.SetIsForcedAdsActive(false);
    EXPECT_EQ(engine::Prefs::GetInt("gmIsAdsActive"), 0);
    EXPECT_FALSE(Engine().IsInterstitialActive());
    EXPECT_TRUE(Engine().IsRewardedVideoActive());
    EXPECT_EQ(TakeFacade(), std::vector<std::string>{"ForcedAds(false)"});

    // The switch was off until here. Once the key is gone it reads as on, so the value is taken
    // from the preferences when asked and defaults to on.
    engine::Prefs::DeleteKey("gmIsAdsActive");
    EXPECT_TRUE(ads.IsForcedAdsActive());
}

TEST_F(ZanAdControllerTest, AStoredAdsDisabledPeriodStartsWithRewardedOnlyAndEndsAtItsDate) {
    // The date has to be stored before the facade is built. The stored text keeps whole seconds,
    // so the exact comparison below depends on this date having no fraction of a second.
    const engine::DateTime end = engine::Time::UtcNow().AddMinutes(2);
    engine::Prefs::SetString("gmAdsDisabledUntil", InvariantDateText::Format(end));
    ZanAdController& ads = MakeAds();
    EXPECT_EQ(ads.AdsDisabledUntilDate(), end);
    EXPECT_FALSE(ads.IsForcedAdsActive());
    EXPECT_FALSE(Engine().IsBannerActive());
    EXPECT_FALSE(Engine().IsInterstitialActive());
    EXPECT_TRUE(Engine().IsRewardedVideoActive());
    // A period holds back formats, not the engine, which finishes its start so that rewarded
    // videos can be shown.
    EXPECT_EQ(Engine().Status(), InitializationStatus::Initialized);

    // Nothing happens at 119 of the 120 seconds. The next 1.5 seconds pass the end, which raises
    // TimerFinished and switches both formats back on.
    RunFor(119.0);
    EXPECT_TRUE(TakeFacade().empty());
    RunFor(1.5);
    EXPECT_EQ(TakeFacade(), std::vector<std::string>{"TimerFinished"});
    EXPECT_TRUE(ads.IsForcedAdsActive());
    EXPECT_TRUE(Engine().IsBannerActive());
    EXPECT_TRUE(Engine().IsInterstitialActive());
    RunFrames(1);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

// Covers a text that is no date, a month and day that do not exist, and a date five minutes in the
// past. None of them holds ads back, and the passed one does not raise TimerFinished belatedly.
TEST_F(ZanAdControllerTest, AStoredDateThatDoesNotReadOrHasPassedIsNoPeriod) {
    for (std::string stored : {std::string("soon"), std::string("13/45/2026 10:00:00"),
                               InvariantDateText::Format(engine::Time::UtcNow().AddMinutes(-5))}) {
        SCOPED_TRACE(stored);
        engine::Engine::ResetProcessState();
        SetUp();
        engine::Prefs::SetString("gmAdsDisabledUntil", stored);
        ZanAdController& ads = MakeAds();
        EXPECT_TRUE(ads.IsForcedAdsActive());
        EXPECT_TRUE(Engine().IsBannerActive());
        EXPECT_TRUE(Engine().IsInterstitialActive());
        RunFor(2.0);
        EXPECT_TRUE(TakeFacade().empty());
    }
}

TEST_F(ZanAdControllerTest, DisablingAdsDuringAPeriodExtendsItFromItsEnd) {
    ZanAdController& ads = MakeAds();
    // A banner has to be on screen first, so that the test can show that starting a period hides
    // it.
    Engine().StartBannerAd();
    RunFrames(1);
    ASSERT_TRUE(Engine().IsBannerVisible());

    // Zero minutes starts no period and stores nothing. MinValue is what the date reads as when
    // there is none.
    ads.DisableForcedAdsFor(0);
    EXPECT_EQ(ads.AdsDisabledUntilDate(), engine::DateTime::MinValue());
    EXPECT_FALSE(engine::Prefs::HasKey("gmAdsDisabledUntil"));

    const engine::DateTime start = engine::Time::UtcNow();
    ads.DisableForcedAdsFor(10);
    EXPECT_EQ(ads.AdsDisabledUntilDate(), start.AddMinutes(10));
    EXPECT_EQ(engine::Prefs::GetString("gmAdsDisabledUntil"),
              InvariantDateText::Format(start.AddMinutes(10)));
    EXPECT_FALSE(Engine().IsBannerVisible());
    EXPECT_FALSE(Engine().IsBannerActive());
    EXPECT_TRUE(Engine().IsRewardedVideoActive());

    RunFor(60.0, 0.25);
    // One minute into the first period another 10 minutes are added to its end, giving 20 minutes
    // from the start. Counting from now would give 11.
    ads.DisableForcedAdsFor(10);
    EXPECT_EQ(ads.AdsDisabledUntilDate(), start.AddMinutes(20));
    // The first period's timer passes without ending anything.
    RunFor(560.0, 0.25);
    EXPECT_TRUE(TakeFacade().empty());
    EXPECT_FALSE(Engine().IsBannerActive());
    // The time now reaches 1220 seconds against an end at 1200. TimerFinished must come once for
    // the whole extended period.
    RunFor(600.0, 0.25);
    EXPECT_EQ(TakeFacade(), std::vector<std::string>{"TimerFinished"});
    EXPECT_TRUE(Engine().IsBannerActive());
}

// Turned back by 20 seconds after 30, the clock stands 10 seconds into the one-minute period.
// Another 31 seconds make it 41, so the period goes on although 61 seconds have really passed. The
// last 20 bring the clock to 61 and end it.
TEST_F(ZanAdControllerTest, APeriodFollowsTheWallClockWhenTheDeviceClockIsTurnedBack) {
    ZanAdController& ads = MakeAds();
    ads.DisableForcedAdsFor(1);
    RunFor(30.0, 0.25);
    Clock().SetUtc(engine::Time::UtcNow().AddSeconds(-20));
    RunFor(31.0, 0.25);
    EXPECT_TRUE(TakeFacade().empty());
    EXPECT_FALSE(ads.IsForcedAdsActive());
    RunFor(20.0, 0.25);
    EXPECT_EQ(TakeFacade(), std::vector<std::string>{"TimerFinished"});
    EXPECT_TRUE(Engine().IsInterstitialActive());
}

TEST_F(ZanAdControllerTest, DelayingInterstitialsCountsFromTheEndOfAnAdsDisabledPeriod) {
    ZanAdController& ads = MakeAds();
    const engine::DateTime next = ads.NextInterstitalDate();
    // A zero or negative delay is ignored and does not bring the next date forward.
    ads.DelayInterstitialAdsFor(0.0f);
    ads.DelayInterstitialAdsFor(-3.0f);
    EXPECT_EQ(ads.NextInterstitalDate(), next);

    // The delay counts from now and is not added to the cooldown that is still running: 200
    // seconds remain, not about 320.
    ads.DelayInterstitialAdsFor(200.0f);
    EXPECT_NEAR(Remaining(), 200.0, 1e-6);
    ads.DisableForcedAdsFor(5);
    // With a period of 5 minutes running, the 30 seconds are counted from its end: 300 + 30 = 330.
    ads.DelayInterstitialAdsFor(30.0f);
    EXPECT_NEAR(Remaining(), 330.0, 1e-6);

    ads.RemoveInterstitialCooldown();
    EXPECT_FALSE(ads.IsInterstitialInCooldown());
    // A reset starts the full first-run cooldown of 120 seconds from now, even though the
    // ads-disabled period is still running.
    ads.ResetInterstitialCooldown();
    EXPECT_NEAR(Remaining(), 120.0, 1e-6);
}

// In the waiting case the video is requested 2 seconds before it loads. The shift is still 25 and
// not 27, so the time spent waiting is not counted as part of the video.
TEST_F(ZanAdControllerTest, WithTheOptionOnEachRewardedVideoPutsTheNextInterstitialOffByItsLength) {
    struct Case {
        bool option;
        bool waited;
        double shift;
    };
    for (const Case& c : {Case{true, false, 25.0}, Case{true, true, 25.0}, Case{false, false, 0.0}}) {
        SCOPED_TRACE(std::to_string(c.option) + std::to_string(c.waited));
        engine::Engine::ResetProcessState();
        SetUp();
        // Set after SetUp has made the settings and before MakeAds builds the components that use
        // them.
        settings->RewardedVideoSettings.ExtendNextInterstitialDateByRewardedDuration = c.option;
        if (c.waited) sdk().ScriptLoad(kRewarded, platform::DefaultAdMediation::LoadOutcome::Hold());
        ZanAdController& ads = MakeAds();
        const engine::DateTime before = ads.NextInterstitalDate();

        ads.StartRewarded("plot");
        if (c.waited) {
            RunFor(2.0);
            ASSERT_TRUE(sdk().CompleteLoad(kRewarded, platform::DefaultAdMediation::LoadOutcome::Fill()));
        }
        // The video is on screen for 24.8 seconds, and the frames up to its end bring this to
        // about 25. The tolerance of 0.06 allows for one frame of 0.05.
        RunFor(24.8, 0.05);
        ASSERT_TRUE(sdk().CloseAd(kRewarded));
        RunFor(0.25, 0.05);
        EXPECT_NEAR((ads.NextInterstitalDate() - before).TotalSeconds(), c.shift, 0.06);
    }
}

// While offline, asking for a visible banner hides it, and asking again does not bring it back.
// The same request shows it once the connection has returned.
TEST_F(ZanAdControllerTest, OfflineTheBannerOnlyHidesAndRewardedVideosAreNotWatchable) {
    ZanAdController& ads = MakeAds();
    ads.StartBanner();
    RunFrames(1);
    ASSERT_TRUE(ads.IsBannerVisible());
    EXPECT_TRUE(ads.IsRewardedVideoWatchable());

    Online(false);
    // The change of connection is picked up by a poll, so the checks come after it.
    Poll();
    EXPECT_FALSE(ads.IsRewardedVideoWatchable());
    ads.ToggleBannerVisibility(true);
    EXPECT_FALSE(ads.IsBannerVisible());
    ads.ToggleBannerVisibility(true);
    EXPECT_FALSE(ads.IsBannerVisible());

    Online(true);
    Poll();
    ads.ToggleBannerVisibility(true);
    EXPECT_TRUE(ads.IsBannerVisible());
}

// The platform reports that no consent is needed, yet the engine stays at Initializing for this
// country until the overlay's answer arrives. SetContent(true) stores the consent, and the engine
// completes its start in the frames that follow.
TEST_F(ZanAdControllerTest, ConsentFromTheOverlayIsStoredAndStartsTheEngine) {
    consent().ScriptStatus(platform::ConsentInformationStatus::NotRequired);
    ZanAdController& ads = MakeAds(false);
    Handshake({{"countryCode", "US"}});
    RunFrames(2);
    EXPECT_EQ(Engine().Status(), InitializationStatus::Initializing);
    ads.SetContent(true);
    RunFrames(2);
    EXPECT_EQ(ZantraConsentProvider::Status(), ConsentStatus::Consented);
    EXPECT_EQ(Engine().Status(), InitializationStatus::Initialized);
}

// Milliseconds are cut off and not rounded: 5.999 seconds are written as 05.
TEST(InvariantDateTextTest, WritesTheGeneralPatternAndReadsItBack) {
    EXPECT_EQ(InvariantDateText::Format(engine::DateTime(2025, 7, 4, 18, 30, 5, 999)), "07/04/2025 18:30:05");
    struct Case {
        const char* text;
        std::optional<engine::DateTime> date;
    };
    // Reading is more lenient than writing: spaces around the text, single digits, missing seconds
    // and a missing time are accepted. A two-digit year, a T separator, an hour of 24 and a PM
    // suffix are rejected, and 29 February is accepted for 2024 but not for 2025.
    const std::vector<Case> cases = {
        {"07/04/2025 18:30:05", engine::DateTime(2025, 7, 4, 18, 30, 5)},
        {" 7/4/2025 8:05 ", engine::DateTime(2025, 7, 4, 8, 5, 0)},
        {"12/31/9999 23:59:59", engine::DateTime(9999, 12, 31, 23, 59, 59)},
        {"02/29/2024", engine::DateTime(2024, 2, 29)},
        {"02/29/2025 00:00:00", std::nullopt},
        {"13/01/2025 00:00:00", std::nullopt},
        {"07/04/2025 24:00:00", std::nullopt},
        {"07/04/25 10:00:00", std::nullopt},
        {"07/04/2025T10:00:00", std::nullopt},
        {"07/04/2025 10:00:00 PM", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = InvariantDateText::Parse(c.text);
        // Also covers the rejected texts, since two empty optionals compare equal.
        EXPECT_EQ(parsed, c.date);
        if (parsed) {
            // The text names no time zone, so the reader has to mark the date as UTC; the end of a
            // period is set against the UTC clock.
            EXPECT_EQ(parsed->Kind(), engine::DateTimeKind::Utc);
        }
    }
}

}  // namespace
