/*
 * Exercises the overlay manager and the dimming layer that lies behind popups and overlays.
 * Overlays are opened directly or registered to wait; when the shown one closes, the manager's
 * routine opens the next after a fixed step and one more frame, or reports that all are closed.
 * The dimming tests follow the layer's parent, alpha and touch setting as screens come and go,
 * since it moves to the overlay root while an overlay is up and back to the popup root afterwards.
 * Objects that must stay visible are moved onto the layer and returned. Most tests use overlays
 * without animation, so that closing ends within the call.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/foundation/navigation/NavigationFixture.h"

namespace navtest {

using namespace ZantraNavigation;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// Lists the content types of the opening events in order. The text before the name is 16
// characters and a bracket follows it, so a 31-character "overlay.Opening(ConsentOverlay)" gives
// substr(16, 14), the bare name.
std::vector<std::string> OverlayOpenings(const NavigationTrace& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.Events())
        if (e.rfind("overlay.Opening(", 0) == 0) out.push_back(e.substr(16, e.size() - 17));
    return out;
}
// Parameters with animation off: opening and closing finish within the call, and the tests then
// need to count only the manager's own waits.
std::shared_ptr<OverlayParams> Still(const std::string& type) {
    return std::make_shared<OverlayParams>(type, false, true, false);
}
}  // namespace

TEST_F(NavigationTest, WaitingOverlaysOpenInTurnAfterTheShownOneCloses) {
    for (NavigationType second : {NavigationType::Queue, NavigationType::Stack}) {
        SCOPED_TRACE(second == NavigationType::Queue ? "queued" : "stacked");
        // Both orders run in one test, so engine state from the first pass must not reach the
        // second.
        engine::Engine::ResetProcessState();
        auto& s = Load();
        s.Overlays->Open(Still("NoInternetOverlay"));
        s.Overlays->Register(
            std::make_shared<OverlayParams>("ConsentOverlay", false, true, false, NavigationType::Queue));
        // Only this second waiting overlay changes its kind. Queued it comes after ConsentOverlay,
        // stacked it comes before it.
        s.Overlays->Register(std::make_shared<OverlayParams>("LoadingOverlay", false, true, false, second));
        Step(5);
        EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));
        Trace().Clear();

        const long closed = Frame();
        s.Overlays->Close();  // no animation: closed within the call
        // The wait of 3 frames and the frame in which the routine opens the next overlay; the same
        // sum recurs after every close here.
        Step(kFixedStepFrames + 1);
        ASSERT_NE(s.Overlays->ActiveView(), nullptr);
        s.Overlays->Close();
        Step(kFixedStepFrames + 1);
        s.Overlays->Close();
        Step(kFixedStepFrames + 1);
        const std::vector<std::string> expected =
            second == NavigationType::Queue ? std::vector<std::string>{"ConsentOverlay", "LoadingOverlay"}
                                            : std::vector<std::string>{"LoadingOverlay", "ConsentOverlay"};
        EXPECT_EQ(OverlayOpenings(Trace()), expected);
        EXPECT_THAT(Trace().Lines(),
                    Contains(At(closed + kFixedStepFrames + 1, "overlay.Opening(" + expected[0] + ")")));
        // The last close leaves nothing waiting, so the report comes in the fourth frame after it,
        // which is the frame just stepped.
        EXPECT_EQ(Trace().Lines().back(), At(Frame(), "overlay.AllOverlaysClosed"));
        // The previous view is still known after the manager has run empty.
        EXPECT_EQ(s.Overlays->PreviousOverlayView(), s.View(expected[1]));
    }
}

TEST_F(NavigationTest, OpenByContentTypeRefusesWhileAnOverlayIsShown) {
    auto& s = Load();
    ASSERT_NE(s.Overlays->Open("ConsentOverlay"), nullptr);
    Trace().Clear();
    // Opening by name while something is shown gives null and is not kept for later.
    EXPECT_EQ(s.Overlays->Open("NoInternetOverlay"), nullptr);
    // Given parameters do not help when no view is bound to the type, and no event is raised for
    // it.
    EXPECT_EQ(s.Overlays->Open(Still("UnboundOverlay")), nullptr);
    EXPECT_THAT(Trace().Lines(), IsEmpty());
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("ConsentOverlay"));
}

TEST_F(NavigationTest, OpenWithParametersOverAShownOverlayKeepsTheManagerOnTheNewOne) {
    auto& s = Load();
    s.Overlays->Open(Still("ConsentOverlay"));
    auto* consent = s.View<OverlayView>("ConsentOverlay");
    ASSERT_NE(s.Overlays->Open(Still("NoInternetOverlay")), nullptr);
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));
    // Replacing only moves the manager's attention: the old view is not closed and has to be
    // closed by itself.
    EXPECT_TRUE(consent->Object().ActiveSelf());  // the old one stays on screen

    Trace().Clear();
    consent->CloseOverlay();  // the replaced overlay closing itself is none of the manager's business
    EXPECT_THAT(Trace().Lines(), IsEmpty());
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));
    s.Overlays->Close();
    EXPECT_THAT(Trace().Events(),
                ElementsAre("overlay.Closing(NoInternetOverlay)", "overlay.Closed(NoInternetOverlay)"));
}

TEST_F(NavigationTest, ALoadingOverlayWithoutAnimationReportsOpenedWithinTheCall) {
    auto& s = Load();
    // The content type is left out here; the parameter class fills in LoadingOverlay, the
    // background image and the stack type, as checked below.
    s.Overlays->Open(std::make_shared<LoadingOverlayParams>(false));
    EXPECT_THAT(Trace().Events(), Contains("overlay.Opened(LoadingOverlay)"));
    EXPECT_TRUE(s.LoadingCloseButton->Object().ActiveSelf());
    auto* view = s.View<OverlayView>("LoadingOverlay");
    EXPECT_EQ(view->OverlayParams()->ContentType(), "LoadingOverlay");
    EXPECT_TRUE(view->OverlayParams()->ShowBackgroundImage());
    EXPECT_EQ(view->OverlayParams()->NavigationType(), NavigationType::Stack);

    // The button accepts the click and, with no animation, the manager has no active view by the
    // time Click returns.
    EXPECT_TRUE(s.LoadingCloseButton->Click());
    EXPECT_EQ(s.Overlays->ActiveView(), nullptr);
}

TEST_F(NavigationTest, OverlayAnimationsPlayAtTimeScaleZero) {
    auto& s = Load();
    engine::Time::SetTimeScale(0.0f);
    const long opened = Frame();
    s.Overlays->Open("ConsentOverlay");
    Step(kOpeningFrames);
    s.Overlays->Close();
    Step(kClosingFrames);
    // Close is called in the frame in which the opening ended, after its tween update, so Opened
    // and Closing carry the same frame number.
    const long closing = opened + kOpeningFrames;
    EXPECT_THAT(Trace().Lines(), ElementsAre(At(opened, "overlay.Opening(ConsentOverlay)"),
                                             At(opened, "overlay.ActiveViewChanged(ConsentOverlay)"),
                                             At(opened, "active(ConsentOverlay)"),
                                             At(closing, "overlay.Opened(ConsentOverlay)"),
                                             At(closing, "overlay.Closing(ConsentOverlay)"),
                                             At(closing + kClosingFrames, "overlay.Closed(ConsentOverlay)")));
}

TEST_F(NavigationTest, ABarredOverlayIsForcedToTheFrontButOpensOnceTheShownOneCloses) {
    auto& s = Load([](NavigationScene& scene) {
        // While ConsentOverlay is shown, LoadingOverlay is barred; the next line allows
        // NoInternetOverlay to wait only once.
        scene.Overlays->OverlayBlackList().Add("ConsentOverlay", ListContainer{"LoadingOverlay"});
        scene.Overlays->NoDuplicateList().List = {"NoInternetOverlay"};
    });
    s.Overlays->Open(Still("ConsentOverlay"));
    s.Overlays->Register("NoInternetOverlay", NavigationType::Queue);
    s.Overlays->Register("NoInternetOverlay", NavigationType::Queue);  // dropped: already waiting
    auto barred =
        std::make_shared<OverlayParams>("LoadingOverlay", false, true, false, NavigationType::Queue);
    s.Overlays->Register(barred);
    // The caller's own object is changed: created as queued, it is made stacked so that it goes
    // ahead of the overlay already waiting.
    EXPECT_EQ(barred->NavigationType(), NavigationType::Stack);
    EXPECT_TRUE(s.Overlays->ExistsInQueue("NoInternetOverlay"));
    s.Overlays->Close();
    Step(kFixedStepFrames + 1);
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("LoadingOverlay"));
    s.Overlays->Close();
    Step(kFixedStepFrames + 1);
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));
    s.Overlays->Close();
    Step(kFixedStepFrames + 1);
    // After one showing of NoInternetOverlay nothing is left, which confirms that its second
    // registration was dropped.
    EXPECT_TRUE(s.Overlays->IsQueueStackEmpty());
}

TEST_F(NavigationTest, WithShouldOpenOverlayOffOverlaysWaitAndOpenInTheFirstFrameAfterTheSwitch) {
    auto& s = Load();
    s.Overlays->SetShouldOpenOverlay(false);
    auto consent =
        std::make_shared<OverlayParams>("ConsentOverlay", false, true, false, NavigationType::Queue);
    s.Overlays->Register(consent);
    s.Overlays->Register(
        std::make_shared<OverlayParams>("LoadingOverlay", false, true, false, NavigationType::Queue));
    // With opening switched off, a registered overlay is turned into a stacked one even though it
    // asked for the queue.
    EXPECT_EQ(consent->NavigationType(), NavigationType::Stack);
    Step(50);
    EXPECT_EQ(s.Overlays->ActiveView(), nullptr);
    // The routine stays alive for as long as the switch is off, so turning it on needs no new
    // registration to start things.
    EXPECT_TRUE(ZantraCoroutine::CoroutineController::IsCoroutineRunning("OverlayManagerOpenFromQueue"));
    EXPECT_THAT(Trace().Events(), ::testing::Not(Contains("overlay.AllOverlaysClosed")));

    const long switched = Frame();
    s.Overlays->SetShouldOpenOverlay(true);
    Step();
    // Registered last and moved to the front in its turn, LoadingOverlay comes out before
    // ConsentOverlay.
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("LoadingOverlay"));
    EXPECT_THAT(Trace().Lines(), Contains(At(switched + 1, "overlay.Opening(LoadingOverlay)")));
}

// The dimming layer.

TEST_F(NavigationTest, ThePopupBeingOpenedSetsTheDimmingAlphaAndWhetherItTakesTouches) {
    auto& s = Load([](NavigationScene& scene) {
        scene.Popups->SetPopupsWithTransparentBackground({"FinishPopup"});
        scene.Popups->SetPopupsWithNoRaycastingBackground({"LanguagePopup"});
        scene.Blacken->PopupAlphaOverrides().Add("ShopPopup", ContentAlphaContainer{0.25f});
        // FinishPopup has an override of 0.9 as well as a place in the transparent list; the case
        // below expects 0, so the list wins.
        scene.Blacken->PopupAlphaOverrides().Add("FinishPopup", ContentAlphaContainer{0.9f});
    });
    EXPECT_FLOAT_EQ(s.Blacken->InitialAlphaValue(), 0.6f);
    struct Case {
        const char* popup;
        float alpha;
        bool catchesTouches;
    };
    // Alpha and touches are independent: FinishPopup's layer is fully transparent yet still
    // catches touches, while LanguagePopup's is dimmed and lets them through.
    for (const Case& c : {Case{"SettingsPopup", 0.6f, true}, Case{"ShopPopup", 0.25f, true},
                          Case{"FinishPopup", 0.0f, true}, Case{"LanguagePopup", 0.6f, false}}) {
        SCOPED_TRACE(c.popup);
        s.Popups->Open(c.popup);
        EXPECT_FLOAT_EQ(s.DimImage->GetColor().a, c.alpha);
        EXPECT_EQ(s.DimImage->RaycastTarget(), c.catchesTouches);
        EXPECT_TRUE(s.Dim->Object().ActiveSelf());
        EXPECT_EQ(s.Dim->Parent(), s.PopupRoot);
        // The layer is the first child of the root, behind the popups that share it.
        EXPECT_EQ(s.Dim->GetSiblingIndex(), 0);
        // Closed without animation, so the next case can open its popup in the same frame.
        s.Popups->CloseNow();
    }
}

TEST_F(NavigationTest, TheDimmingLayerFollowsOverlaysOverPopupsAndHidesOnAllPopupsClosed) {
    auto& s = Load([](NavigationScene& scene) {
        scene.Blacken->PopupAlphaOverrides().Add("ShopPopup", ContentAlphaContainer{0.25f});
    });
    // Before anything has been shown the layer is inactive.
    EXPECT_FALSE(s.Dim->Object().ActiveSelf());

    s.Popups->Open("ShopPopup");
    EXPECT_EQ(s.Dim->Parent(), s.PopupRoot);
    s.Overlays->Open(Still("ConsentOverlay"));
    EXPECT_EQ(s.Dim->Parent(), s.OverlayRoot);
    EXPECT_EQ(s.Dim->GetSiblingIndex(), 0);
    EXPECT_FLOAT_EQ(s.DimImage->GetColor().a, 0.25f);  // overlays keep the popup's alpha

    // A popup opening under the overlay sets the alpha but leaves the layer behind the overlay.
    s.Popups->CloseNow();
    s.Popups->Open("SettingsPopup");
    EXPECT_FLOAT_EQ(s.DimImage->GetColor().a, 0.6f);
    EXPECT_EQ(s.Dim->Parent(), s.OverlayRoot);

    // A popup is still open underneath, so the layer returns to the popup root as first child and
    // is not hidden.
    s.Overlays->Close();
    EXPECT_EQ(s.Dim->Parent(), s.PopupRoot);
    EXPECT_EQ(s.Dim->GetSiblingIndex(), 0);
    EXPECT_TRUE(s.Dim->Object().ActiveSelf());

    const long closed = Frame();
    s.Popups->CloseNow();
    // Three frames end the fixed-step wait, but the layer goes only with AllPopupsClosed, one
    // frame later.
    Step(kFixedStepFrames);
    EXPECT_TRUE(s.Dim->Object().ActiveSelf());  // the next waiting popup may follow
    Step();
    EXPECT_FALSE(s.Dim->Object().ActiveSelf());
    EXPECT_EQ(Trace().Lines().back(), At(closed + kFixedStepFrames + 1, "popup.AllPopupsClosed"));

    // An overlay alone shows the layer behind it and hides it when it closes.
    s.Overlays->Open(Still("NoInternetOverlay"));
    EXPECT_TRUE(s.Dim->Object().ActiveSelf());
    EXPECT_EQ(s.Dim->Parent(), s.OverlayRoot);
    // With no popup behind it the layer disappears within the Close call, without the four-frame
    // delay seen after a popup.
    s.Overlays->Close();
    EXPECT_FALSE(s.Dim->Object().ActiveSelf());
}

TEST_F(NavigationTest, NonBlockedObjectsRiseAboveTheLayerWhileTheirScreensAreShown) {
    auto& s = Load();
    engine::Transform* hudBackground = s.Hud->GetChild(0);
    // The counter starts as the second child, which makes its later move to the front visible.
    ASSERT_EQ(s.CoinCounter->GetSiblingIndex(), 1);

    s.Popups->Open("SettingsPopup");  // lifts nothing, yet returns the counter as the first child
    EXPECT_EQ(s.CoinCounter->Parent(), s.Hud);
    EXPECT_EQ(s.CoinCounter->GetSiblingIndex(), 0);
    EXPECT_EQ(hudBackground->GetSiblingIndex(), 1);
    s.Popups->CloseNow();

    s.Popups->Open("RewardPopup");
    // RewardPopup does lift the counter: it becomes a child of the dimming layer and so rises with
    // it.
    EXPECT_EQ(s.CoinCounter->Parent(), s.Dim);
    s.Overlays->Open(Still("ConsentOverlay"));  // an overlay shown: only the overlay's types lift
    EXPECT_EQ(s.CoinCounter->Parent(), s.Hud);
    s.Overlays->Close();
    // Closing the overlay makes the popup's own list count again, so the counter is lifted a
    // second time without the popup being reopened.
    EXPECT_EQ(s.CoinCounter->Parent(), s.Dim);
    s.Popups->CloseNow();
    EXPECT_EQ(s.CoinCounter->Parent(), s.Hud);
    // Coming back puts it first among the HUD's children, not at its starting index 1.
    EXPECT_EQ(s.CoinCounter->GetSiblingIndex(), 0);

    s.Overlays->Open(Still("NoInternetOverlay"));
    // An overlay can lift the counter too, with no popup open; closing it returns the counter
    // within the call.
    EXPECT_EQ(s.CoinCounter->Parent(), s.Dim);
    s.Overlays->Close();
    EXPECT_EQ(s.CoinCounter->Parent(), s.Hud);
}

}  // namespace navtest
