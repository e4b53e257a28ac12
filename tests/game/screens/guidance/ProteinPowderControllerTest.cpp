#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "ads/engine/ZanAd.h"
#include "ads/settings/ZantraAdSettings.h"
#include "backend/client/ZanGm.h"
#include "backend/identity/ZanGmConfig.h"
#include "content/screens/PopupScreens.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/ProteinPowderController.h"
#include "game/screens/guidance/ProteinPowderPanel.h"
#include "game/screens/guidance/TutorialBase.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/screens/NewInterstitialDaySystemPopup.h"
#include "game/screens/screens/NewInterstitialPopup.h"
#include "game/world/avatar/Player.h"
#include "platform/ads/AdMediation.h"
#include "tests/support/game/plots/RecordingAdController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGames;
using game::ProteinPowderController;
using ZantraAds::AdUserResult;
using ZantraUtils::Models::AdFormat;

// The advert facade: every interstitial start is recorded with the game time and answered as scripted.
class ScriptedInterstitials : public testsupport::game::RecordingAdController {
  public:
    std::string StartInterstitial() override {
        Starts.push_back(engine::Time::GameTime());
        return Answer;
    }
    std::string Answer = "AdStarted";
    std::vector<double> Starts;
};

// A hint view that plays until stopped.
class HeldHint : public game::TutorialBase {};

// The avatar's world with its pacing; adverts are not forced, so an attempt never waits
// for a loaded interstitial. Frames are one 0.02 s fixed step.
class PacingTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        engine::Prefs::SetInt(std::string(ZantraAds::ZanAdController::_isAdsActiveKey), 0);
    }

    // A later session unless told otherwise; the pacing starts with the game.
    void Start(bool firstSession = false) {
        if (firstSession) {
            config_ = std::make_shared<ZantraGM::ZanGmConfig>(7, "key");
            ZantraGM::ZanGm::SetConfig(config_);
            ASSERT_TRUE(config_->IsFirstSession());
        }
        LoadWorld();
        ads_ = &engine::SceneObject::Create("Ads").AddComponent<ScriptedInterstitials>();
        // The main scene's own pacing, its scenery on a layer of the test's.
        pacing_ = engine::SceneObject::FindObjectOfType<ProteinPowderController>(true);
        ASSERT_NE(pacing_, nullptr);
        pacing_->_layersToBeIgnored = 1 << 12;
        start_ = engine::Time::GameTime();
        Steps(1);
    }

    // Seconds of game time since the pacing started.
    double Now() const { return engine::Time::GameTime() - start_; }
    void RunUntil(double t) {
        while (Now() < t - 1e-9) Steps(1);
    }
    // The start times, counted from the pacing's start.
    std::vector<double> Starts() const {
        std::vector<double> starts;
        for (double t : ads_->Starts) starts.push_back(t - start_);
        return starts;
    }
    void Tap() {
        Press(kCentre);
        Steps(1);
        Release();
        Steps(1);
    }
    static void EndAdvert(AdFormat format = AdFormat::Interstitial) {
        ZantraAds::ZanAdController::AdFinished().Raise(format, AdUserResult::Watched);
    }
    static void ExpectStartsNear(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.1) << i;
    }

    void ExpectOneAttemptAfterTheHold(const std::function<void(bool)>& hold, double retryDelay);

    ScriptedInterstitials* ads_ = nullptr;
    ProteinPowderController* pacing_ = nullptr;
    std::shared_ptr<ZantraGM::ZanGmConfig> config_;
    double start_ = 0.0;
};

TEST_F(PacingTest, LaterSessionsAttemptEvery40SecondsAfterAPressOrAtTheNextPress) {
    Start();
    EXPECT_FLOAT_EQ(pacing_->CheckInterval(), 40.0f);
    RunUntil(5.0);
    Tap();
    // The countdown ends at 40 s with a press 35 s back: the interstitial starts at once.
    RunUntil(45.0);
    ExpectStartsNear(Starts(), {40.0});
    // It stays stopped until the advert ends; then 40 s more, now without a press in the interval.
    RunUntil(50.0);
    EndAdvert(AdFormat::Banner);  // other formats' ends are not the interstitial's
    RunUntil(60.0);
    EndAdvert();
    RunUntil(130.0);
    ExpectStartsNear(Starts(), {40.0});
    EXPECT_TRUE(pacing_->IsLastIntervalPostponed());
    // The next press starts it.
    Tap();
    EXPECT_EQ(Starts().size(), 2u);
    EXPECT_NEAR(Starts().back(), 130.0, 0.1);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Info, "StartInterstitial Instant interstitial started"),
              2u);
}

TEST_F(PacingTest, FirstSessionWaits120SecondsAndThenAttemptsWithoutAPress) {
    Start(true);
    RunUntil(119.0);
    EXPECT_TRUE(Starts().empty());
    RunUntil(121.0);
    ExpectStartsNear(Starts(), {120.0});
    // A failed start restarts the countdown at once.
    ads_->Answer = "AdFailed";
    EndAdvert();
    Tap();
    RunUntil(162.0);
    ExpectStartsNear(Starts(), {120.0, 161.0});
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "StartInterstitial Instant interstitial failed"),
              1u);
    RunUntil(170.0);
    Tap();
    RunUntil(202.0);
    ExpectStartsNear(Starts(), {120.0, 161.0, 201.0});
}

// The countdown runs out at 40 s while something holds the attempt back; presses meanwhile attempt again
// and meet the same wait. The hold ends at 50 s and one attempt follows after the retry delay.
void PacingTest::ExpectOneAttemptAfterTheHold(const std::function<void(bool)>& hold, double retryDelay) {
    Start();
    hold(true);
    RunUntil(30.0);
    Tap();
    RunUntil(41.0);
    EXPECT_TRUE(Starts().empty());
    pacing_->TryOpenProteinPowderPanel();
    Tap();
    RunUntil(50.0);
    hold(false);
    RunUntil(50.0 + retryDelay - 0.1);
    EXPECT_TRUE(Starts().empty());
    RunUntil(60.0);
    ExpectStartsNear(Starts(), {50.0 + retryDelay});
}

TEST_F(PacingTest, AnAttemptDuringAMiniGameWaitsForItsEndAndASecondMore) {
    ExpectOneAttemptAfterTheHold(
        [this](bool on) { Dispatcher().SetCurrentMinigame(on ? MiniGames::Barbell : MiniGames::None); }, 1.0);
    EXPECT_GE(engine::Log::Count(engine::LogType::Info, "Player is in mini game. Waiting for mini game end"),
              2u);
}

TEST_F(PacingTest, AnAttemptInAPlotsPurchaseTriggerWaitsForTheExitAndTwoSecondsMore) {
    ExpectOneAttemptAfterTheHold([this](bool on) { world.Game->SetIsPlayerInGridTrigger(on); }, 2.0);
    EXPECT_GE(engine::Log::Count(engine::LogType::Info, "Player in grid trigger. Waiting for exit"), 2u);
}

TEST_F(PacingTest, AnAttemptWhileThePlayerCameraIsOffWaitsForItAndASecondMore) {
    ExpectOneAttemptAfterTheHold([this](bool on) { world.Game->ToggleSpaceCam(on); }, 1.0);
    EXPECT_GE(engine::Log::Count(engine::LogType::Info, "PlayerCam is not enabled. Waiting for enabling"),
              2u);
}

TEST_F(PacingTest, WithForcedAdvertsAnAttemptWaitsForALoadedInterstitialAndStartsItOnceReady) {
    // The advert engine beside the facade, with an interstitial unit whose load the SDK holds.
    constexpr const char* kInter = "inter";
    engine::Application::SetIdentifier("com.example.pacing");
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto settings = std::make_shared<ZantraAds::ZantraAdSettings>();
    ZantraAds::ZantraAdApplicationSettings app("com.example.pacing");
    ZantraAds::ZantraAdPlatformSettings android("banner", kInter, "rewarded");
    android.Platform = ZantraAds::ZantraAdPlatform::Android;
    app.Platforms.push_back(android);
    settings->Applications().push_back(app);
    engine::Resources::Register<ZantraAds::ZantraAdSettings>("ZantraAdSettings",
                                                             [settings] { return settings; });
    auto& sdk = platform::DefaultAdMediation::Instance();
    ExpectOneAttemptAfterTheHold(
        [this, &sdk](bool on) {
            if (on) {
                ads_->Object().AddComponent<ZantraAds::ZanAd>();
                ads_->SetIsForcedAdsActive(true);
                sdk.ScriptLoad(kInter, platform::DefaultAdMediation::LoadOutcome::Hold());
                sdk.LoadInterstitial(kInter);
            } else {
                ASSERT_TRUE(sdk.CompleteLoad(kInter, platform::DefaultAdMediation::LoadOutcome::Fill()));
            }
        },
        0.0);
    EXPECT_GE(
        engine::Log::Count(engine::LogType::Info, "Interstitial is not ready. Waiting for interstitial"), 2u);
}

TEST_F(PacingTest, TheBreakHidesTheSceneryNearTheCloseUpAndPaysWhenItCloses) {
    ReceiveServerSettings(engine::Json{{"instantInterstitialEnabled", "False"}});
    Start();
    game::PlayerData::Instance().SetCalorieCapacity(30);
    world.Screens.Panels->ChangePanel(game::GameContentTypes::InGamePanel);
    Steps(3);
    auto& panel = *dynamic_cast<game::ProteinPowderPanel*>(
        world.Screens.Panels->GetPanelView(game::GameContentTypes::ProteinPowderPanel));
    // Scenery that will stand within 3 units of the close-up camera: one shown, one the scene already hid.
    engine::Renderer* near[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& prop = engine::SceneObject::Create("Prop" + std::to_string(i));
        prop.SetLayer(12);
        prop.AddComponent<engine::SphereCollider>();
        near[i] = &prop.AddComponent<engine::Renderer>();
    }
    near[1]->SetEnabled(false);
    // A gesture hint that plays through the break, in place of the scene's tap view.
    auto& hint = engine::SceneObject::Create("Hint").AddComponent<HeldHint>();
    game::TutorialController& tutorials = *game::TutorialController::Instance();
    tutorials._tutorialDictionary.Set(game::TutorialType::Tap, engine::Ref<game::TutorialBase>(&hint));
    tutorials.Play(game::TutorialType::Tap, {}, "", 1.0f, nullptr);
    ASSERT_EQ(tutorials.ActiveTutorial(), &hint);
    const float energy = game::CalorieController::Instance()->Energy();
    // The shaker prop wears one of the scene's pictures.
    engine::SceneObject& shaker = *world.Avatar->Shaker;
    auto& shakerRenderer = shaker.AddComponent<engine::Renderer>();
    shakerRenderer.SetSharedMaterial(engine::Material::Create("Shaker"));
    pacing_->_shakerTextures = {"ShakerRed", "ShakerBlue"};

    Tap();
    RunUntil(40.5);
    EXPECT_TRUE(shaker.ActiveSelf());
    const std::string texture = shakerRenderer.GetMaterial()->MainTexture();
    EXPECT_TRUE(texture == "ShakerRed" || texture == "ShakerBlue") << texture;
    EXPECT_TRUE(world.Screens.Panels->CompareActiveContentType(game::GameContentTypes::ProteinPowderPanel));
    EXPECT_TRUE(pacing_->_virtualCamera->Object().ActiveSelf());
    EXPECT_TRUE(near[0]->Enabled());
    EXPECT_FALSE(hint.Object().ActiveSelf());
    const engine::Vector3 closeUp = pacing_->_virtualCamera->GetTransform().Position();
    for (int i = 0; i < 2; ++i)
        near[i]->GetTransform().SetPosition(closeUp + engine::Vector3{static_cast<float>(i), 0.0f, 1.0f});
    RunUntil(42.1);
    EXPECT_FALSE(near[0]->Enabled());
    EXPECT_FALSE(near[1]->Enabled());

    panel.TriggerButton()->Click();
    ExpectStartsNear(Starts(), {42.1});
    EndAdvert();
    Steps(5);
    EXPECT_TRUE(world.Screens.Panels->CompareActiveContentType(game::GameContentTypes::InGamePanel))
        << (world.Screens.Panels->ActiveView() ? world.Screens.Panels->ActiveView()->ContentType() : "none");
    EXPECT_FALSE(pacing_->_virtualCamera->Object().ActiveSelf());
    EXPECT_TRUE(hint.Object().ActiveSelf());
    EXPECT_FALSE(shaker.ActiveSelf());
    EXPECT_TRUE(near[0]->Enabled());
    EXPECT_FALSE(near[1]->Enabled()) << "hidden before the break, hidden after it";
    EXPECT_NEAR(game::CalorieController::Instance()->Energy() - energy, 19.28f, 0.01f);
    EXPECT_FALSE(pacing_->IsLastIntervalPostponed());
    // The countdown restarted when the break closed.
    EXPECT_NEAR(pacing_->IntervalCooldown()->RemainingTime(), 40.0f, 0.2f);
}

TEST_F(PacingTest, ABreakIntervalThatIsNoPositiveNumberFallsBackTo40Seconds) {
    ReceiveServerSettings(engine::Json{{"interstitialCooldown", "0"}});
    Start();
    EXPECT_FLOAT_EQ(pacing_->CheckInterval(), 40.0f);
    EXPECT_GE(engine::Log::Count(engine::LogType::Warning, "\"interstitialCooldown\" = 0 is outside"), 1u);
    Tap();
    RunUntil(20.0);
    EXPECT_TRUE(Starts().empty());
}

#if TONDERA_DEBUG_OPTIONS_ENABLED
TEST_F(PacingTest, TheTestersKeyAndGodModeExistInDebugBuilds) {
    Start();
    Tap();
    engine::Input::PressKey(engine::KeyCode::Alpha2);
    Steps(2);
    ExpectStartsNear(Starts(), {Now()});
    EndAdvert();

    // The console's panel opener reaches the scene's pacing.
    RunUntil(5.0);
    game::DebugOptions::Current().OpenPanel();
    EXPECT_EQ(Starts().size(), 2u);
    EndAdvert();

    game::DebugOptions::Current().AdsGodMode = true;
    Tap();
    RunUntil(60.0);
    EXPECT_EQ(Starts().size(), 2u);
}
#endif

TEST(BreakRewardTest, TwiceTheCapacityTimesTheMultiplierRaisedToThePower) {
    EXPECT_NEAR(ProteinPowderController::BreakReward(30, 1.5f, -2.8f), 19.28f, 0.005f);
    EXPECT_FLOAT_EQ(ProteinPowderController::BreakReward(0, 1.5f, -2.8f), 0.0f);
    // A power that overflows pays nothing rather than an endless amount.
    EXPECT_FLOAT_EQ(ProteinPowderController::BreakReward(30, 1e30f, 5.0f), 0.0f);
}

}  // namespace

namespace {

// The pacing's routes through the reward popups of the main scene, adverts not forced unless a test says so.
class PopupRouteTest : public PacingTest {
  protected:
    game::NewInterstitialPopup& Reward() const { return *world.Screens.GamePopups.Rewards.Reward; }
    game::NewInterstitialDaySystemPopup& Day() const { return *world.Screens.GamePopups.Rewards.Day; }
    ZantraNavigation::PopupManager& Popups() const { return *world.Screens.Popups; }
    bool Shown(const std::string& type) const { return Popups().CompareActiveContentType(type); }
    void Collect() {
        Reward().OnClaimButtonClicked();
        RunUntil(Now() + 3.0);
    }
};

TEST_F(PopupRouteTest, TheRewardPopupTakesTheAdvertsPlaceAndItsSkipHoldsTheNextAttemptBack) {
    ReceiveServerSettings(engine::Json{{"NewInterstitialSystemEnabledAndroid", "True"},
                                       {"NewInterstitialDaySystemEnabledAndroid", "True"}});
    Start();
    Tap();
    RunUntil(41.0);
    // The bank popup wins over the day system; no advert without forced adverts, and the popup skips it.
    EXPECT_TRUE(Shown(game::GameContentTypes::NewInterstitialPopup));
    EXPECT_TRUE(pacing_->IsPopupOpen());
    EXPECT_TRUE(pacing_->IsPopupRegistered());
    RunUntil(44.0);
    EXPECT_TRUE(pacing_->IsPopupinCooldown());
    Collect();
    EXPECT_FALSE(pacing_->IsPopupOpen());
    EXPECT_FALSE(pacing_->IsPopupRegistered());
    // The skip lasts the break interval in real time; then the countdown ends at once and, with a press in
    // the interval, the next attempt shows the popup again.
    // The claim panel of a first opening is up 1.3 s after it opened, at 41.3 s.
    RunUntil(70.0);
    Tap();
    RunUntil(81.1);
    EXPECT_FALSE(Shown(game::GameContentTypes::NewInterstitialPopup));
    RunUntil(81.6);
    EXPECT_FALSE(pacing_->IsPopupinCooldown());
    EXPECT_TRUE(Shown(game::GameContentTypes::NewInterstitialPopup));
    EXPECT_TRUE(Starts().empty());
}

TEST_F(PopupRouteTest, WithForcedAdvertsTheRewardPopupStartsTheAdvertWhoseEndReachesTheAttempt) {
    ReceiveServerSettings(engine::Json{{"NewInterstitialSystemEnabledAndroid", "True"}});
    Start();
    engine::Prefs::SetInt(std::string(ZantraAds::ZanAdController::_isAdsActiveKey), 1);
    RunUntil(10.0);
    int finished = 0;
    pacing_->StartInterstitial([&finished](AdFormat, AdUserResult) { ++finished; }, nullptr);
    EXPECT_FALSE(pacing_->IsPopupRegistered());
    // A second start while the popup is up does nothing.
    pacing_->StartInterstitial(nullptr, nullptr);
    RunUntil(12.0);
    EXPECT_TRUE(Shown(game::GameContentTypes::NewInterstitialPopup));
    ExpectStartsNear(Starts(), {11.3});
    EXPECT_EQ(finished, 0);
    EndAdvert();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Reward()._claimButton->IsInteractable());
    EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(PopupRouteTest, TheDaySystemShowsItsPopupWithTheCountsAndItsNextDaySkipsTheAdvert) {
    ReceiveServerSettings(engine::Json{{"NewInterstitialDaySystemEnabledAndroid", "True"}});
    Start();
    game::PlayerData::Instance().SetWalkingDistance(4.0f);
    Tap();
    RunUntil(41.0);
    ASSERT_TRUE(Shown(game::GameContentTypes::NewInterstitialDaySystemPopup));
    EXPECT_EQ(Day()._passengerCountText->GetText(), "4");
    EXPECT_TRUE(pacing_->IsDayPopupOpen());
    Day().OnNextDayButtonClicked();
    EXPECT_FALSE(pacing_->IsDayPopupOpen());
    EXPECT_FALSE(pacing_->IsPopupRegistered());
    EXPECT_TRUE(pacing_->IsPopupinCooldown());
    RunUntil(70.0);
    Tap();
    RunUntil(82.0);
    EXPECT_TRUE(Shown(game::GameContentTypes::NewInterstitialDaySystemPopup));
    EXPECT_TRUE(Starts().empty());
}

TEST_F(PopupRouteTest, APopupThePopupManagerDroppedLetsTheInterstitialsGoOn) {
    ReceiveServerSettings(engine::Json{{"NewInterstitialSystemEnabledAndroid", "True"}});
    Start();
    Popups().SetShouldOpenPopup(false);
    Tap();
    RunUntil(41.0);
    ASSERT_TRUE(Popups().ExistsInQueue(game::GameContentTypes::NewInterstitialPopup));
    Popups().EmptyQueue();
    Steps(2);
    EXPECT_FALSE(pacing_->IsPopupOpen());
    EXPECT_FALSE(pacing_->IsPopupRegistered());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "is neither shown nor waiting"), 1u);
    // The countdown started again: the next attempt registers the popup anew.
    Tap();
    RunUntil(82.0);
    EXPECT_TRUE(Popups().ExistsInQueue(game::GameContentTypes::NewInterstitialPopup));
    EXPECT_TRUE(pacing_->IsPopupOpen());
}

}  // namespace
