/*
 * Drives the ad engine through its start-up and checks the state it reaches, the events it emits
 * and the calls it makes on a scripted ad SDK. The path is a switch-on by ToggleAds, a connection,
 * a handshake that carries the country code, a consent decision, the SDK start, and then the
 * loading of the formats that are switched on. Time moves only when a test runs frames or seconds,
 * so a test can stop between two stages and inspect them. Scripted answers, stored consent and
 * settings have to be in place before the stage that reads them. Stored consent and the SDK's call
 * record outlive single steps, so table-driven tests reset both for each row.
 */
#include <optional>
#include <string>
#include <vector>

#include "ads/engine/ZanAd.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/InternetConnectionController.h"
#include "platform/ads/SocialAdSettings.h"
#include "tests/ads/engine/AdEngineFixture.h"

namespace {
using namespace ZantraAds;
using adtest::AdEngineTest;
using platform::ConsentInformationStatus;
using Status = ZantraAds::InitializationStatus;

class ZanAdStartupTest : public AdEngineTest {
  protected:
    // Nothing in a test clears the call record between steps of one engine run, so a count that is
    // still 1 after a second trigger proves that the trigger made no new call.
    std::size_t CallCount(const std::string& method) { return sdk().CallsOf(method).size(); }
};

TEST_F(ZanAdStartupTest, StartUpWaitsForAConnectionThenTheHandshakeThenConsent) {
    Online(false);
    ZanAd& ad = MakeEngine();
    EXPECT_EQ(ad.Status(), Status::NotStarted);

    ad.ToggleAds(true, true, true);
    EXPECT_EQ(ad.Status(), Status::WaitingForConnection);
    // A second call meanwhile only changes the switches.
    ad.ToggleAds(false, true, true);
    // The switches take effect at once even though start-up is still waiting. The banner turned
    // off here is why no Banner result appears in the event list below.
    EXPECT_FALSE(ad.IsBannerActive());
    RunFor(3.0);
    EXPECT_EQ(ad.Status(), Status::WaitingForConnection);

    Online(true);
    Poll();
    EXPECT_EQ(ad.Status(), Status::Initializing);

    // No handshake: the engine keeps waiting and asks the SDK for nothing.
    RunFor(30.0);
    EXPECT_EQ(ad.Status(), Status::Initializing);
    EXPECT_EQ(CallCount("Initialize"), 0u);
    EXPECT_EQ(CallCount("LoadRewardedAd"), 0u);

    Handshake({{"countryCode", "DE"}});
    RunFrames(2);
    EXPECT_EQ(ad.Status(), Status::Initialized);
    // Each status is announced once, in order: waiting, initializing, initialized. The second
    // ToggleAds call above must not add another Status(1), and the load results may only follow
    // Status(3).
    EXPECT_EQ(Take(), (std::vector<std::string>{"Status(1)", "Status(2)", "Status(3)",
                                                "AdRequestResult(Interstitial,Fill)",
                                                "AdRequestResult(RewardedVideo,Fill)"}));
    EXPECT_EQ(CallCount("LoadBanner"), 0u);  // switched off before the set-up
    EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
    EXPECT_EQ(CallCount("LoadRewardedAd"), 1u);
}

TEST_F(ZanAdStartupTest, TheSdkStartsOnTheMainThreadUnderThePlayerIdWithEveryUnit) {
    StartedEngine();
    EXPECT_EQ(sdk().InvokeEventsOnMainThread(), std::optional<bool>(true));
    // The thread choice has to reach the SDK before Initialize, so the order of the two calls is
    // checked as well as the value.
    EXPECT_LT(*sdk().IndexOf("SetInvokeEventsOnMainThread"), *sdk().IndexOf("Initialize"));
    EXPECT_EQ(sdk().UserId(), "4242");
    ASSERT_EQ(sdk().Initializations().size(), 1u);
    // An absent list means the SDK was started without naming units. The test with banner
    // initialisation off shows the other form, where the units are listed explicitly.
    EXPECT_FALSE(sdk().Initializations()[0].has_value());
    EXPECT_EQ(sdk().CreativeDebuggerEnabled(), std::optional<bool>(false));
    EXPECT_EQ(sdk().VerboseLogging(), std::optional<bool>(false));
    EXPECT_EQ(sdk().HasUserConsent(), std::optional<bool>(true));
    EXPECT_EQ(sdk().DoNotSell(), std::optional<bool>(false));
    EXPECT_EQ(sdk().IsAgeRestrictedUser(), std::optional<bool>(false));
    const auto& options = platform::DefaultSocialAdSettings::Instance().DataProcessingCalls();
    ASSERT_EQ(options.size(), 1u);
    EXPECT_TRUE(options[0].Options.empty());

    EXPECT_EQ(sdk().BannerPositionOf(kBanner),
              std::optional<platform::BannerPosition>(platform::BannerPosition::BottomCenter));
    const auto background = sdk().BannerBackgroundOf(kBanner);
    ASSERT_TRUE(background);
    EXPECT_EQ(*background, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(CallCount("LoadBanner"), 1u);
}

// Turning banner initialisation off changes the SDK start itself: the interstitial and rewarded
// units are passed by name, and the banner is neither created nor loaded although its switch is
// on.
TEST_F(ZanAdStartupTest, WithBannerInitialisationOffOnlyTheFullscreenUnitsStartAndBannerFailuresAreIgnored) {
    settings->BannerSettings.DisableBannerInitialization = true;
    ZanAd& ad = StartedEngine();
    ASSERT_EQ(sdk().Initializations().size(), 1u);
    EXPECT_EQ(sdk().Initializations()[0], (std::optional<std::vector<std::string>>{{kInter, kRewarded}}));
    EXPECT_EQ(CallCount("CreateBanner"), 0u);
    EXPECT_EQ(CallCount("LoadBanner"), 0u);

    // Drains the start-up events, so that the empty check below covers only what the banner
    // failure causes.
    Take();
    sdk().Banner().LoadFailed.Raise(kBanner, platform::AdErrorInfo{204});
    // Leaves ample time for a delayed retry to show up. The failure must raise no event, leave the
    // fail count at 0 and trigger no load.
    RunFor(40.0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ad.BannerFailCount(), 0);
    EXPECT_EQ(CallCount("LoadBanner"), 0u);
}

TEST_F(ZanAdStartupTest, ConsentIsDecidedFromTheSdkTheStoredDecisionAndTheRegion) {
    // One row is a full start-up: what the consent SDK reports, what is stored, the region from
    // the handshake and the two automatic switches go in, and the value told to the ad SDK and the
    // stored value come out.
    struct Case {
        const char* name;
        ConsentInformationStatus sdkStatus;
        ConsentStatus stored;
        const char* region;
        bool gdprAuto, ccpaAuto, onlineAtDecision;
        std::optional<bool> told;  // the SDK's has-consent; none: undecided and not started
        ConsentStatus storedAfter;
    };
    constexpr auto NotRequired = ConsentInformationStatus::NotRequired;
    constexpr auto Obtained = ConsentInformationStatus::Obtained;
    constexpr auto Unknown = ConsentStatus::Unknown;
    constexpr auto Consented = ConsentStatus::Consented;
    constexpr auto Rejected = ConsentStatus::Rejected;
    // A stored decision wins when the SDK says NotRequired or Obtained. Otherwise the region
    // counts: "FR" consents with both switches off, while "US" needs the Californian one. With no
    // region, the European switch consents even offline, but the Californian one only online. When
    // consent is Required and the region is empty, a stored Consented is left in place yet not
    // used, so the start stays undecided.
    const std::vector<Case> cases = {
        {"stored rejection is kept", NotRequired, Rejected, "DE", false, false, true, false, Rejected},
        {"stored consent is kept", Obtained, Consented, "", false, false, true, true, Consented},
        {"US without automatic consent", NotRequired, Unknown, "US", false, false, true, std::nullopt,
         Unknown},
        {"US with automatic consent", NotRequired, Unknown, "US", false, true, true, true, Consented},
        {"another region consents", NotRequired, Unknown, "FR", false, false, true, true, Consented},
        {"no region, European auto consent", NotRequired, Unknown, "", true, false, false, true, Consented},
        {"no region, Californian auto consent online", NotRequired, Unknown, "", false, true, true, true,
         Consented},
        {"no region, Californian auto consent offline", NotRequired, Unknown, "", false, true, false,
         std::nullopt, Unknown},
        {"no region, no automatic consent", NotRequired, Unknown, "", false, false, true, std::nullopt,
         Unknown},
        {"required, no region: stored decision not used", ConsentInformationStatus::Required, Consented, "",
         false, false, true, std::nullopt, Consented},
        {"required, no region, European auto consent", ConsentInformationStatus::Unknown, Unknown, "", true,
         false, true, true, Consented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework calls SetUp once per test, not per row, so the loop repeats it by
        // hand. Without a fresh state, the Consented stored by one row would decide the next.
        engine::Engine::ResetProcessState();
        SetUp();
        consent().ScriptStatus(c.sdkStatus);
        // Rows with Unknown write nothing, so they run as a player who has never decided.
        if (c.stored != Unknown) ZantraConsentProvider::SetStatus(c.stored);
        settings->GDPR.AutoConsent = c.gdprAuto;
        settings->CCPA.AutoConsent = c.ccpaAuto;

        ZanAd& ad = MakeEngine();
        ad.ToggleAds(true, true, true);
        ASSERT_EQ(ad.Status(), Status::Initializing);
        // The connection is dropped only after Initializing has been reached. Going offline
        // earlier would leave the engine waiting for a connection, and the decision would never be
        // tried.
        if (!c.onlineAtDecision) {
            Online(false);
            Poll();
        }
        Handshake({{"countryCode", c.region}});
        RunFrames(3);

        EXPECT_EQ(sdk().HasUserConsent(), c.told);
        EXPECT_EQ(ZantraConsentProvider::Status(), c.storedAfter);
        // The three outcomes go together: a row with no told value stays in Initializing with zero
        // SDK starts, any other row ends Initialized with exactly one.
        EXPECT_EQ(ad.Status(), c.told ? Status::Initialized : Status::Initializing);
        EXPECT_EQ(sdk().Initializations().size(), c.told ? 1u : 0u);
        // No row may ask for a form, not even the one with Required, because its region is empty.
        // The form test below uses the same status with "DE" and does get one.
        EXPECT_EQ(consent().FormRequestCount(), 0u);
    }
}

TEST_F(ZanAdStartupTest, AnUndecidedStartWaitsForTheConsentOverlay) {
    consent().ScriptStatus(ConsentInformationStatus::NotRequired);
    ZanAd& ad = MakeEngine();
    ad.ToggleAds(true, true, true);
    Handshake({{"countryCode", "US"}});
    RunFor(10.0);
    EXPECT_EQ(ad.Status(), Status::Initializing);

    // A refusal is a decision too. It ends the wait, is passed on as has-consent false, and the
    // SDK still starts and loads ads.
    ad.SetConsent(false, true);
    RunFrames(2);
    EXPECT_EQ(ad.Status(), Status::Initialized);
    EXPECT_EQ(sdk().HasUserConsent(), std::optional<bool>(false));
    EXPECT_EQ(ZantraConsentProvider::Status(), ConsentStatus::Rejected);
    EXPECT_EQ(CallCount("LoadRewardedAd"), 1u);

    // A later decision is passed on and stored; the SDK is not started again.
    ad.SetConsent(true, true);
    EXPECT_EQ(sdk().HasUserConsent(), std::optional<bool>(true));
    EXPECT_EQ(ZantraConsentProvider::Status(), ConsentStatus::Consented);
    EXPECT_EQ(sdk().Initializations().size(), 1u);
}

TEST_F(ZanAdStartupTest, AConsentFormRunsWhenRequiredAndItsAnswerIsStored) {
    // An empty afterForm leaves the scripted status at Required, which stands for a player who
    // closes the form without agreeing. Here told is a plain bool, since every row reaches a
    // decision and starts the SDK.
    struct Case {
        const char* name;
        std::optional<ConsentInformationStatus> afterForm;
        bool updateFails;
        bool told;
        ConsentStatus storedAfter;
    };
    const std::vector<Case> cases = {
        {"obtained", ConsentInformationStatus::Obtained, false, true, ConsentStatus::Consented},
        {"still required", std::nullopt, false, false, ConsentStatus::Rejected},
        // An SDK error leaves the player unasked: no consent for this run, nothing stored.
        {"sdk error", std::nullopt, true, false, ConsentStatus::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::ResetProcessState();
        SetUp();
        consent().ScriptStatus(ConsentInformationStatus::Required);
        consent().ScriptStatusAfterForm(c.afterForm);
        if (c.updateFails) consent().ScriptUpdateError(platform::ConsentFormError{3, "offline"});

        ZanAd& ad = MakeEngine();
        ad.ToggleAds(true, true, true);
        Handshake({{"countryCode", "DE"}});
        // The handshake alone does not finish the start: the consent update and the form need the
        // frames that follow.
        EXPECT_EQ(ad.Status(), Status::Initializing);
        RunFrames(5);
        ASSERT_EQ(consent().Updates().size(), 1u);
        EXPECT_FALSE(consent().Updates()[0].TagForUnderAgeOfConsent);
        // A failed update ends the consent step before the form is requested. The start still goes
        // on, with has-consent false, and the store stays Unknown.
        EXPECT_EQ(consent().FormRequestCount(), c.updateFails ? 0u : 1u);
        EXPECT_EQ(sdk().HasUserConsent(), std::optional<bool>(c.told));
        EXPECT_EQ(ZantraConsentProvider::Status(), c.storedAfter);
        EXPECT_EQ(ad.Status(), Status::Initialized);
    }
}

TEST_F(ZanAdStartupTest, AStoredNumberThatIsNoDecisionIsLoggedAndOtherHandshakeListenersStillRun) {
    // Writes the raw number past the provider, since 5 matches no ConsentStatus value and could
    // not be stored through the enum's named values.
    engine::Prefs::SetInt("zanAd_userConsent", 5);
    ZanAd& ad = MakeEngine();
    ad.ToggleAds(true, true, true);
    bool laterListenerRan = false;
    // Registered after the engine has begun its start, to prove that an exception in the engine's
    // handshake handling does not cut off the listeners behind it.
    ZantraGM::ZanGm::DoAfterInitialized([&] { laterListenerRan = true; });

    Handshake({{"countryCode", "DE"}});
    RunFrames(3);
    EXPECT_TRUE(laterListenerRan);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "stored consent status 5"), 1u);
    EXPECT_EQ(ad.Status(), Status::Initializing);
    // Called directly, HandleConsent lets the exception out to its caller. On the handshake path
    // the same error ends up as one log entry, and the engine stays in Initializing with the SDK
    // not started.
    EXPECT_THROW(ad.HandleConsent([] {}, "DE"), std::out_of_range);
}

TEST_F(ZanAdStartupTest, AFailedSdkStartStillCountsAsInitialisedAndLoads) {
    // The false flag makes the SDK report a failed start. The engine logs one error and then
    // carries on as after a success, so queued actions run and all three formats load.
    sdk().ScriptConfiguration({false, ""});
    bool queued = false;
    ZanAd& ad = MakeEngine();
    ad.DoAfterInitialized([&] { queued = true; });
    ad.ToggleAds(true, true, true);
    Handshake({{"countryCode", "DE"}});
    RunFrames(2);
    EXPECT_EQ(ad.Status(), Status::Initialized);
    EXPECT_TRUE(queued);
    EXPECT_EQ(engine::Log::Count(
                  engine::LogType::Error,
                  "[ZanAd] [MaxSdkCallbacksOnOnSdkInitializedEvent]: Max Sdk initialization failed!"),
              1u);
    EXPECT_EQ(CallCount("LoadBanner"), 1u);
    EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
    EXPECT_EQ(CallCount("LoadRewardedAd"), 1u);
}

// Holding the SDK's answer opens a window in which the start can be triggered again. "US" without
// automatic consent keeps the handshake from starting the SDK, so both starts come from the two
// SetConsent calls.
TEST_F(ZanAdStartupTest, RepeatedStartsBeforeTheSdkAnswersKeepOneSubscriptionEach) {
    sdk().HoldInitialization(true);
    consent().ScriptStatus(ConsentInformationStatus::NotRequired);
    ZanAd& ad = MakeEngine();
    ad.ToggleAds(true, true, true);
    Handshake({{"countryCode", "US"}});  // undecided
    // Taken before the first start as a baseline, because the count may already include other
    // listeners. Two starts may then raise it by one only.
    const std::size_t connectionListeners =
        ZantraUtils::InternetConnectionController::StatusChanged().Count();

    ad.SetConsent(true, true);
    ad.SetConsent(true, true);
    // Every start before the SDK has reported repeats the SDK calls ...
    EXPECT_EQ(sdk().Initializations().size(), 2u);
    // ... but not the subscriptions.
    EXPECT_EQ(sdk().SdkInitialized().Count(), 1u);
    EXPECT_EQ(ZantraUtils::InternetConnectionController::StatusChanged().Count(), connectionListeners + 1);

    // Both held starts are answered. The second answer must not repeat the set-up, which is why
    // the rewarded ad is loaded once and has one Loaded handler.
    ASSERT_TRUE(sdk().CompleteInitialization());
    ASSERT_TRUE(sdk().CompleteInitialization());
    RunFrames(2);
    EXPECT_EQ(ad.Status(), Status::Initialized);
    EXPECT_EQ(CallCount("LoadRewardedAd"), 1u);
    EXPECT_EQ(sdk().Rewarded().Loaded.Count(), 1u);
    // Once the SDK has reported, a further decision no longer starts it, so the count stays at 2.
    ad.SetConsent(true, true);
    EXPECT_EQ(sdk().Initializations().size(), 2u);

    Take();
    Online(false);
    Poll();
    Online(true);
    Poll();
    // One loss and one return of the connection give one event each, which shows that the repeated
    // starts did not multiply the reaction.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Watchable(false)", "Watchable(true)"}));
}

TEST_F(ZanAdStartupTest, AFormatSwitchedOnAfterTheSetUpIsSetUpOnce) {
    // The switches are in the order banner, interstitial, rewarded, so only the rewarded format is
    // set up during this start.
    ZanAd& ad = StartedEngine(false, false, true);
    EXPECT_EQ(CallCount("LoadBanner"), 0u);
    EXPECT_EQ(CallCount("LoadInterstitial"), 0u);

    ad.ToggleAds(true, true, true);
    ad.RemoveAds(false, false, false);
    ad.ToggleAds(true, true, true);
    RunFrames(2);
    // Switching the formats on twice, with a RemoveAds call in between, must reuse the first
    // set-up. A second one would show as another CreateBanner call or a second handler on the same
    // event.
    EXPECT_EQ(CallCount("CreateBanner"), 1u);
    EXPECT_EQ(CallCount("LoadBanner"), 1u);
    EXPECT_EQ(CallCount("LoadInterstitial"), 1u);
    EXPECT_EQ(CallCount("LoadRewardedAd"), 1u);
    EXPECT_EQ(sdk().Banner().Loaded.Count(), 1u);
    EXPECT_EQ(sdk().Interstitial().Hidden.Count(), 1u);
    EXPECT_TRUE(ad.IsBannerReady());
    EXPECT_TRUE(ad.IsInterstitialReady());
}

TEST_F(ZanAdStartupTest, RemovalLeavesNoHandlerInTheSdkEvenForAFormatSwitchedOffSinceItsSetUp) {
    ZanAd& ad = StartedEngine();
    // Everything is switched off first, so a clean-up that looked only at the current switches
    // would leave handlers behind. They would then point to a destroyed engine.
    ad.ToggleAds(false, false, false);
    engine::SceneObject::Destroy(*object);
    RunFrames(1);
    EXPECT_EQ(sdk().Banner().Loaded.Count(), 0u);
    EXPECT_EQ(sdk().Banner().RevenuePaid.Count(), 0u);
    EXPECT_EQ(sdk().Interstitial().Hidden.Count(), 0u);
    EXPECT_EQ(sdk().Rewarded().RewardReceived.Count(), 0u);
    EXPECT_EQ(sdk().Rewarded().RevenuePaid.Count(), 0u);
    // Late SDK callbacks reach nothing.
    sdk().Rewarded().Hidden.Raise(kRewarded, platform::AdInfo{});
    RunFor(1.0);
}

// Missing units do not block the start: the engine reaches Initialized, loads nothing and refuses
// to show ads. A known application without an entry for its platform logs two errors, an unknown
// application only the second.
TEST_F(ZanAdStartupTest, WithoutAdUnitsTheSetUpOnlyLogs) {
    struct Case {
        const char* name;
        const char* appId;
        engine::RuntimePlatform platform;
        std::size_t undefinedEnvironment;
    };
    for (const Case& c : {Case{"unknown application", "com.other", engine::RuntimePlatform::Android, 0},
                          Case{"no entry for the platform", kAppId, engine::RuntimePlatform::IPhonePlayer, 1},
                          Case{"desktop", kAppId, engine::RuntimePlatform::LinuxPlayer, 1}}) {
        SCOPED_TRACE(c.name);
        engine::Engine::ResetProcessState();
        SetUp();
        // Identifier and platform are set after the reset and before the engine starts, because
        // the ad units are looked up from both.
        engine::Application::SetIdentifier(c.appId);
        engine::Application::SetPlatform(c.platform);
        ZanAd& ad = StartedEngine();
        EXPECT_FALSE(ad.GetAdUnit());
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error,
                                     "Undefined environment for ad keys. Please check ZantraSettings."),
                  c.undefinedEnvironment);
        EXPECT_EQ(engine::Log::Count(
                      engine::LogType::Error,
                      "Ad settings is not configured correctly. Make sure you have set the ad unit ids in "
                      "the ZantraSettings."),
                  1u);
        EXPECT_EQ(ad.Status(), Status::Initialized);
        // The counts are unsigned, so a sum of 0 means that each of the three is 0.
        EXPECT_EQ(CallCount("LoadBanner") + CallCount("LoadInterstitial") + CallCount("LoadRewardedAd"), 0u);
        EXPECT_FALSE(ad.StartInterstitialAd());
        EXPECT_FALSE(ad.IsRewardedVideoReady());
    }
}

TEST_F(ZanAdStartupTest, ActionsQueuedBeforeInitialisationRunOnceWhenItComes) {
    ZanAd& ad = MakeEngine();
    int runs = 0;
    ad.DoAfterInitialized([&] { ++runs; });
    ad.DoAfterInitialized([&] { ++runs; });
    ad.ToggleAds(true, true, true);
    EXPECT_EQ(runs, 0);
    Handshake({{"countryCode", "DE"}});
    RunFrames(2);
    EXPECT_EQ(runs, 2);
    ad.DoAfterInitialized([&] { ++runs; });
    // Once initialized, an action is not queued but runs inside the call itself, so the count goes
    // from 2 to 3 without another frame.
    EXPECT_EQ(runs, 3);
    // Entering Initialized a second time finds no old actions to run: each was dropped after its
    // first run, and the count stays at 3.
    ad.SetStatus(Status::Initializing);
    ad.SetStatus(Status::Initialized);
    EXPECT_EQ(runs, 3);
}

TEST_F(ZanAdStartupTest, AMissingSettingsAssetFailsTheWaking) {
    // The factory yields a null pointer, so the asset is registered by name but loading it gives
    // nothing.
    engine::Resources::Register<ZantraAdSettings>("ZantraAdSettings",
                                                  [] { return std::shared_ptr<ZantraAdSettings>(); });
    auto& holder = engine::SceneObject::Create("Ads");
    // The object is inactive while the component is added, which delays its waking until
    // SetActive(true). The failure there is logged as an exception and does not reach the caller.
    holder.SetActive(false);
    holder.AddComponent<ZanAd>();
    holder.SetActive(true);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "ZantraAdSettings can not be found"), 1u);
}

}  // namespace
