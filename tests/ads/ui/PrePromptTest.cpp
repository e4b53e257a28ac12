/*
 * Checks the overlay shown ahead of the system's tracking prompt, from the request to the report
 * of the player's choice. The fixture raises the tracking controller's event, CommonUiController
 * opens the overlay when no other is up, and the buttons or a status change close it. Along the
 * way the overlay counts its showings in the preferences, reports the choice to analytics and
 * attribution, makes its glow pulse and keeps the banner hidden. The last test covers the update
 * popup, which the same controller opens.
 */
#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/attribution/ZanGMAppsFlyerController.h"
#include "ads/ui/CommonUiController.h"
#include "ads/ui/IDFAAuthorizationOverlay.h"
#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "platform/analytics/EngineAnalytics.h"
#include "platform/attribution/AttributionSdk.h"
#include "tests/ads/ui/AdUiFixture.h"

namespace {
using namespace ZantraAds;
using aduitest::AdUiTest;
using ZantraGM::ZanGmIDFAController;
using Outcome = platform::DefaultAdMediation::LoadOutcome;
using Values = platform::AttributionEventValues;

// The showing count lives in the preferences under this key, so it carries on from one opening to
// the next; a missing value reads as 0.
constexpr const char* kCountKey = "attOverlayTotalShowCountKey";

class PrePromptTest : public AdUiTest {
  protected:
    void SetUp() override {
        AdUiTest::SetUp();
        engine::Prefs::SetInt("gmIsFirstTime", 0);
        auto config = std::make_shared<ZantraGM::ZanGmConfig>(1, "key");
        // The experiment id 12 and variant 3 come back in the reports as AbTestId and AbTestGroup.
        config->SetExperimentId(12);
        config->SetExperimentVariant(3);
        ZantraGM::ZanGm::SetConfig(config);
    }

    // The tracking controller asks for the pre-prompt.
    static void Request(bool atStart, bool isInitial) {
        ZanGmIDFAController::IDFACustomUiAuthorizationInitiated().Raise(atStart, isInitial);
    }
    IDFAAuthorizationOverlay& Prompt() { return *scene->PrePrompt; }

    platform::DefaultAttributionSdk& attribution() { return platform::DefaultAttributionSdk::Instance(); }
    platform::DefaultEngineAnalytics& analytics() { return platform::DefaultEngineAnalytics::Instance(); }

    // The analytics hub (its service ready) and the attribution adapter.
    void StartReporting() {
        engine::SceneObject::Create("Analytics").AddComponent<ZanAnalyticsController>();
        engine::SceneObject::Create("Attribution").AddComponent<ZanGMAppsFlyerController>();
        // Reports are looked for only after both components have had frames to start.
        RunFrames(2);
    }
    // Keeps the prompt's own events, since the adapter may send others that would upset the
    // counts.
    std::vector<platform::DefaultAttributionSdk::SentEvent> AttributionReports() {
        std::vector<platform::DefaultAttributionSdk::SentEvent> out;
        for (const auto& e : attribution().Events())
            if (e.Name == "ATTCustomOverlay") out.push_back(e);
        return out;
    }
    // Forces the hub to send what it holds, after clearing what was sent before, so the result is
    // what this one call delivered.
    std::vector<engine::Json> AnalyticsReports() {
        analytics().ClearEvents();
        ZanAnalyticsController::ReportEvents(true);
        std::vector<engine::Json> out;
        for (const auto& e : analytics().Events())
            if (e.Name == "ATTCustomOverlay") out.push_back(e.Parameters);
        return out;
    }

    // Counts the calls since the SDK double was set up. Tests take a number first and compare the
    // difference where the banner was already hidden or shown.
    std::size_t HideCalls() { return sdk().CallsOf("HideBanner", std::string(kBanner)).size(); }
    std::size_t ShowCalls() { return sdk().CallsOf("ShowBanner", std::string(kBanner)).size(); }
};

TEST_F(PrePromptTest, ARequestWithNothingUpOpensThePromptWithItsFlagsAndTheRemoteTexts) {
    MakeAds();
    Request(true, false);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "IDFAAuthorizationOverlay");
    ASSERT_TRUE(Prompt().Params());
    EXPECT_TRUE(Prompt().Params()->OpenedAtStart());
    EXPECT_FALSE(Prompt().Params()->IsInitial());
    EXPECT_EQ(Prompt().Params()->NavigationType(), ZantraNavigation::NavigationType::Stack);
    // The controller keeps the flag of the request as well, next to the overlay's own parameters.
    EXPECT_TRUE(CommonUiController::OpenedAtStart());
    EXPECT_EQ(scene->PrePromptHeader->GetText(), IDFAAuthorizationOverlay::DefaultHeader);
    EXPECT_EQ(scene->PrePromptDescription->GetText(), "97% of users want to see tailored ads.");
    EXPECT_EQ(engine::Prefs::GetInt(kCountKey), 1);
}

TEST_F(PrePromptTest, ARequestWhileAnotherOverlayIsUpWaitsForItToCloseAndOnlyOnce) {
    MakeAds();
    OpenOverlay("OtherOverlay");
    Request(false, true);
    Request(true, true);  // the last request's flags count
    RunFor(1.0);
    EXPECT_EQ(scene->ActiveOverlay(), "OtherOverlay");
    // The count rises on opening, not on request, so 0 proves that the prompt has not been up.
    EXPECT_EQ(engine::Prefs::GetInt(kCountKey), 0);

    // Closing the other overlay is what lets the waiting request through; no new request is raised
    // here.
    CloseOverlay();
    EXPECT_EQ(scene->ActiveOverlay(), "IDFAAuthorizationOverlay");
    EXPECT_EQ(engine::Prefs::GetInt(kCountKey), 1) << "opened once for both requests";
    ASSERT_TRUE(Prompt().Params());
    EXPECT_TRUE(Prompt().Params()->OpenedAtStart());
    EXPECT_TRUE(Prompt().Params()->IsInitial());

    ASSERT_TRUE(scene->LaterButton->Click());
    RunFor(kAnimation);
    // Opens and closes another overlay once more: the waiting request was used up by the first
    // opening, so this close must bring no prompt.
    OpenOverlay("OtherOverlay");
    CloseOverlay();
    EXPECT_EQ(scene->ActiveOverlay(), "");
    EXPECT_EQ(engine::Prefs::GetInt(kCountKey), 1);
}

TEST_F(PrePromptTest, EveryOpeningCountsAndTheReportedCountIncludesIt) {
    MakeAds();
    StartReporting();
    // Starts from 4 earlier showings. The opening raises the number to 5 before the player can
    // choose, so the report below says 5.
    engine::Prefs::SetInt(kCountKey, 4);
    Request(true, false);
    RunFor(kAnimation);
    EXPECT_EQ(Prompt().TotalShowCount(), 5);
    ASSERT_TRUE(scene->LaterButton->Click());
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");

    const auto sent = AttributionReports();
    ASSERT_EQ(sent.size(), 1u);
    // Attribution takes text values in a fixed order, so the numbers are strings here; the
    // analytics report further down keeps them as integers. The two flags are the words True and
    // False in both.
    EXPECT_EQ(sent[0].Values, (Values{{"AbTestId", "12"},
                                      {"AbTestGroup", "3"},
                                      {"Result", "Later"},
                                      {"AtStart", "True"},
                                      {"IsInitial", "False"},
                                      {"Count", "5"}}));
    const auto reported = AnalyticsReports();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], (engine::Json{{"AbTestId", 12},
                                         {"AbTestGroup", 3},
                                         {"Result", "Later"},
                                         {"AtStart", "True"},
                                         {"IsInitial", "False"},
                                         {"Count", 5}}));

    // Closing with Later does not prevent a further request from opening the prompt, and that
    // showing counts again: 5 becomes 6.
    Request(false, false);
    RunFor(kAnimation);
    EXPECT_EQ(Prompt().TotalShowCount(), 6);
}

TEST_F(PrePromptTest, ADecisionBeforeTheHandshakeIsReportedOnceTheBackendAnswers) {
    // MakeAds is left out on purpose, as it would perform the handshake that this test has to
    // delay.
    StartReporting();
    Request(false, false);
    RunFor(kAnimation);
    ASSERT_TRUE(scene->LaterButton->Click());
    // The decision is already made, but attribution has sent nothing while the backend has not
    // answered.
    EXPECT_TRUE(AttributionReports().empty());
    Handshake();
    ASSERT_EQ(AttributionReports().size(), 1u);
    // Entry 5 of the report is the count, here 1 because the preferences held none before.
    EXPECT_EQ(AttributionReports()[0].Values->at(5), (std::pair<std::string, std::string>{"Count", "1"}));
}

TEST_F(PrePromptTest, AllowRequestsTheAuthorisationAndClosesWhereNoSystemPromptWillFollow) {
    MakeAds();
    StartReporting();
    int callbacks = 0;
    // Registers the callback through the tracking controller first, before the prompt is
    // requested; the flags are the ones a caller would pass.
    ZanGmIDFAController::TryToInitiateAuthorization(false, true, [&] { ++callbacks; });
    ASSERT_EQ(callbacks, 1) << "Android runs it at once";
    Request(true, true);
    RunFor(kAnimation);
    ASSERT_TRUE(engine::Tweens::IsTweening(*scene->PrePromptGlow));
    ASSERT_TRUE(scene->AllowButton->Click());
    // The glow stops with the click itself, before the closing animation has run.
    EXPECT_FALSE(engine::Tweens::IsTweening(*scene->PrePromptGlow));
    EXPECT_TRUE(ZanGmIDFAController::IDFAAuthorizationRequested());
    // No status event is raised in this test, so the prompt has to close by itself after Allow.
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");
    const auto sent = AttributionReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Values->at(2), (std::pair<std::string, std::string>{"Result", "Allow"}));
}

TEST_F(PrePromptTest, AnyAuthorisationStatusClosesThePrompt) {
    MakeAds();
    Request(false, false);
    RunFor(kAnimation);
    // Denied closes it just as a grant would: the prompt reacts to the event, not to its value.
    ZanGmIDFAController::AuthorizationStatusChanged().Raise(ZantraGM::IDFAAuthorizationStatus::Denied);
    RunFor(kAnimation);
    EXPECT_EQ(scene->ActiveOverlay(), "");
    // The closed prompt no longer listens, so a later status cannot reach it.
    EXPECT_EQ(ZanGmIDFAController::AuthorizationStatusChanged().Count(), 0u);
}

TEST_F(PrePromptTest, TheGlowFadesInAndOutWhileUpAndComesBackWhole) {
    MakeAds();
    // The green of 0.8 is unlike the default white, so a glow that came back as plain white would
    // be noticed below.
    scene->PrePromptGlow->SetColor(engine::Color(0.2f, 0.8f, 0.4f, 1.0f));
    Request(false, false);
    // Fading runs towards a lower alpha first. At 0.3 s it must be under 0.9, and 0.6 s later it
    // must be above the value read here.
    RunFor(0.3);
    const float faded = scene->PrePromptGlow->GetColor().a;
    EXPECT_LT(faded, 0.9f);
    RunFor(0.6);  // the way back of the yoyo
    EXPECT_GT(scene->PrePromptGlow->GetColor().a, faded);
    RunFor(5.0);
    EXPECT_TRUE(engine::Tweens::IsTweening(*scene->PrePromptGlow)) << "loops without end";
    ASSERT_TRUE(scene->LaterButton->Click());
    EXPECT_FALSE(engine::Tweens::IsTweening(*scene->PrePromptGlow));
    const engine::Color c = scene->PrePromptGlow->GetColor();
    // The click can come at any point of the fade, so the alpha is put back to 1 explicitly; the
    // other channels were never faded.
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.8f);
}

TEST_F(PrePromptTest, AVisibleBannerIsHiddenEveryTenthOfASecondAndShownAgainOnClose) {
    MakeAds();
    facade->StartBanner();
    RunFrames(2);
    ASSERT_TRUE(facade->IsBannerVisible());
    // Starting the banner has already caused a show call, so the one expected on close is counted
    // from here.
    const std::size_t shows = ShowCalls();
    Request(false, false);
    RunFrames(1);
    // The prompt remembers that the banner was visible when it opened; that memory decides whether
    // the close shows it again.
    EXPECT_TRUE(Prompt().LastBannerVisibility());
    EXPECT_TRUE(Prompt().IsHidingBanner());
    RunFor(1.0);
    const std::size_t hides = HideCalls();
    // One second at a call every tenth gives about ten calls. The bounds leave room for how the
    // frames fall and for the first call.
    EXPECT_GE(hides, 8u);
    EXPECT_LE(hides, 11u);
    EXPECT_FALSE(facade->IsBannerVisible());

    ASSERT_TRUE(scene->LaterButton->Click());
    EXPECT_FALSE(Prompt().IsHidingBanner());
    // The banner returns on the click, with one call, and does not wait for the closing animation.
    EXPECT_EQ(ShowCalls(), shows + 1);
    RunFor(1.0);
    EXPECT_EQ(HideCalls(), hides) << "the hiding stopped with the prompt";
    EXPECT_TRUE(facade->IsBannerVisible());
}

TEST_F(PrePromptTest, ABannerThatLoadsWhileThePromptIsUpIsHiddenTooAndShownAfter) {
    // Holding the load keeps the banner invisible while the prompt opens, although it has been
    // asked for.
    sdk().ScriptLoad(kBanner, Outcome::Hold());
    MakeAds();
    facade->StartBanner();
    Request(false, false);
    RunFor(0.5);
    EXPECT_FALSE(Prompt().LastBannerVisibility());
    // With nothing visible there is nothing to hide, so the repeated hiding does not start.
    EXPECT_FALSE(Prompt().IsHidingBanner());
    EXPECT_EQ(HideCalls(), 0u);

    ASSERT_TRUE(sdk().CompleteLoad(kBanner, Outcome::Fill()));
    // The load's callback updates the remembered visibility at once and so starts the hiding; no
    // frame has to run in between.
    EXPECT_TRUE(Prompt().LastBannerVisibility());
    RunFor(0.5);
    // Half a second at a tenth each makes about five calls; four allows for the frame timing.
    EXPECT_GE(HideCalls(), 4u);
    EXPECT_FALSE(facade->IsBannerVisible());
    ASSERT_TRUE(scene->LaterButton->Click());
    EXPECT_TRUE(facade->IsBannerVisible());
}

TEST_F(PrePromptTest, WithoutABannerTheCloseShowsNone) {
    MakeAds();
    const std::size_t hides = HideCalls();  // a banner loaded without a show waiting is hidden
    Request(false, false);
    RunFor(0.5);
    ASSERT_TRUE(scene->LaterButton->Click());
    RunFor(0.5);
    // No banner was visible at any moment of the prompt, so the close must not bring up one that
    // nobody started.
    EXPECT_EQ(ShowCalls(), 0u);
    EXPECT_EQ(HideCalls(), hides);
}

TEST_F(PrePromptTest, ThePromptGoneWithItsSceneStopsHidingTheBanner) {
    MakeAds();
    // The facade sits on this object and is asked for the banner's state after the scene change,
    // so it has to outlive the scene.
    engine::SceneObject::DontDestroyOnLoad(*object);
    facade->StartBanner();
    RunFrames(2);
    Request(false, false);
    RunFor(0.5);
    ASSERT_FALSE(facade->IsBannerVisible());
    engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
    // Takes the prompt away without a button or a close, so the clean-up must come from its
    // removal.
    engine::SceneManager::LoadSceneNow("Elsewhere");
    RunFrames(1);
    const std::size_t hides = HideCalls();
    RunFor(1.0);
    EXPECT_EQ(HideCalls(), hides);
    // The removal must do both halves of the close: end the hiding and show the banner again.
    EXPECT_TRUE(facade->IsBannerVisible());
}

TEST_F(PrePromptTest, UpdateRequiredOpensThePopupWhoseOkLeadsToTheStorePage) {
    engine::Application::OpenURL("");
    ZantraGM::ZanGmControllerBase::UpdateRequired().Raise();
    RunFor(kAnimation);
    // The update notice is a popup, held by a controller separate from the overlays, so it is
    // looked up there.
    ASSERT_EQ(scene->Popups->ActiveView(), scene->UpdateRequired);
    ASSERT_TRUE(scene->UpdateOkButton->Click());
    EXPECT_EQ(engine::Application::LastOpenedURL(), ZantraGM::ZanGm::StorePageUrl());
    EXPECT_FALSE(engine::Application::LastOpenedURL().empty());
    EXPECT_EQ(scene->Popups->ActiveView(), scene->UpdateRequired) << "the game stays behind the popup";
}

}  // namespace
