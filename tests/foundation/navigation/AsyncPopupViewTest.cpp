/*
 * Follows a popup that must wait for its content: it is registered, its conditions are checked, a
 * loading overlay may cover the wait, and then it either shows or closes unseen. The tests drive
 * the popup and overlay managers frame by frame, switch the content to ready by hand and read the
 * trace to see in which frame each event fell. They cover the deadline, closing during loading,
 * failed conditions and overlays that the popup did not open itself. Content and deadline are
 * looked at about every 0.1 s, so many expectations are ranges and the steps leave room for one
 * more look.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/foundation/navigation/NavigationFixture.h"

namespace navtest {

using namespace ZantraNavigation;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {
// A trace line is the frame number, a blank and the event. The first line whose event matches
// exactly gives the number, so "57 popup.Opening(X)" yields 57; -1 means the event did not happen,
// and callers that subtract or compare need to keep that in mind.
long FrameOf(const NavigationTrace& trace, const std::string& event) {
    for (const auto& line : trace.Lines())
        if (line.substr(line.find(' ') + 1) == event) return std::stol(line.substr(0, line.find(' ')));
    return -1;
}
}  // namespace

TEST_F(NavigationTest, AnAsyncPopupPastItsDeadlineClosesItselfAndItsLoadingOverlayUnseen) {
    auto& s = Load();
    auto* view = s.Async();
    s.Popups->Register(std::make_shared<AsyncPopupParams>("AsyncPopup", 2));
    bool everShown = false;
    // 400 frames are 3.125 s, enough for the 2 s deadline, one late check and the closing
    // animation.
    for (int i = 0; i < 400; ++i) {
        Step();
        // Looked at after each frame, because a popup shown for a moment and hidden again would
        // escape a check at the end.
        everShown = everShown || view->Object().ActiveSelf();
        if (i == 5) {
            EXPECT_EQ(s.Popups->ActiveView(), view);
            EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("LoadingOverlay"));
        }
    }
    EXPECT_FALSE(everShown);
    const long opened = FrameOf(Trace(), "popup.Opening(AsyncPopup)");
    const long overlayClosed = FrameOf(Trace(), "overlay.Closed(LoadingOverlay)");
    // Two seconds are 256 frames; the deadline is checked every 0.1 s of real time (13 frames).
    EXPECT_GT(overlayClosed - opened, 256);
    // The upper bound allows one full check interval of 13 frames after the deadline, plus one
    // frame for the closing itself.
    EXPECT_LE(overlayClosed - opened, 256 + 14);
    // Started from a routine, the closing animation already plays in that frame's tween update.
    EXPECT_EQ(FrameOf(Trace(), "popup.Closed(AsyncPopup)"), overlayClosed + kClosingFrames - 1);
    EXPECT_EQ(s.Popups->ActiveView(), nullptr);
    EXPECT_THAT(Trace().Events(), Contains("popup.AllPopupsClosed"));
}

TEST_F(NavigationTest, AnAsyncPopupShowsOnceItsContentIsReadyAndTheLoadingOverlayHasClosed) {
    auto& s = Load();
    auto* view = s.Async();
    auto params = std::make_shared<AsyncPopupParams>("AsyncPopup");
    params->SetOpenCallback([&] { Trace().Add("open callback"); });
    s.Popups->Register(params);
    // 50 frames are about 0.39 s, so the content has been looked at several times and found not
    // ready.
    Step(50);
    EXPECT_FALSE(view->Object().ActiveSelf());
    // The object registered is handed on as it is, both to the condition check and to the view;
    // plain PopupParams are treated differently.
    EXPECT_EQ(view->LastCheckedParams, params);
    EXPECT_EQ(view->PopupParams(), params);
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("LoadingOverlay"));
    auto* loading = s.View<OverlayView>("LoadingOverlay");
    EXPECT_FALSE(loading->OverlayParams()->AnimationEnabled());
    EXPECT_FALSE(loading->OverlayParams()->ShowBackgroundImage());

    s.Popups->CloseButtonClicked();  // nothing while loading
    view->SetContentReady(true);
    const long ready = Frame();
    // 14 frames are about 0.109 s, just over one interval, so at least one content check falls
    // inside them.
    Step(14);
    const long overlayClosed = FrameOf(Trace(), "overlay.Closed(LoadingOverlay)");
    ASSERT_GT(overlayClosed, ready);
    EXPECT_LE(overlayClosed, ready + 13);  // the content routine looks every 0.1 s
    EXPECT_TRUE(view->Object().ActiveSelf());
    EXPECT_EQ(s.Overlays->ActiveView(), nullptr);

    s.Popups->CloseButtonClicked();  // nothing during the opening animation
    Step(kOpeningFrames + 10);
    // Started from a routine, the opening animation already plays in that frame's tween update.
    EXPECT_EQ(FrameOf(Trace(), "popup.Opened(AsyncPopup)"), overlayClosed + kOpeningFrames - 1);
    EXPECT_EQ(FrameOf(Trace(), "open callback"), overlayClosed + kOpeningFrames - 1);
    EXPECT_TRUE(s.AsyncCloseButton->Object().ActiveSelf());
    s.Popups->CloseButtonClicked();
    EXPECT_THAT(Trace().Events(), Contains("popup.Closing(AsyncPopup)"));
}

TEST_F(NavigationTest, PlainPopupParametersGiveAnAsyncPopupNoDeadlineTheLoadingOverlayAndKeepTheirCallbacks) {
    auto& s = Load();
    auto* view = s.Async();
    // These are parameters of the plain popup class, which lack the waiting settings; the view has
    // to supply its own for those.
    auto params = std::make_shared<PopupParams>("AsyncPopup", NavigationType::Stack, true);
    std::vector<std::string> calls;
    params->SetOpenCallback([&] { calls.push_back("open"); });
    params->SetCloseCallback([&](bool ok) { calls.push_back(ok ? "close true" : "close false"); });
    s.Popups->Register(params);
    Step(640);  // five seconds without content: no deadline
    EXPECT_EQ(s.Popups->ActiveView(), view);
    // The conditions are checked once for the opening, not again on each look at the content.
    EXPECT_EQ(view->ConditionChecks, 1);
    // Plain parameters reach the condition check as null, while PopupParams() below returns an
    // asynchronous set that carries over the navigation type, the force flag and both callbacks.
    EXPECT_EQ(view->LastCheckedParams, nullptr);
    ASSERT_NE(view->PopupParams(), nullptr);
    EXPECT_EQ(view->PopupParams()->WaitTimeInSeconds(), -1);
    EXPECT_TRUE(view->PopupParams()->ShowLoadingOverlay());
    EXPECT_EQ(view->PopupParams()->LoadingOverlayContentType(), "LoadingOverlay");
    EXPECT_EQ(view->PopupParams()->NavigationType(), NavigationType::Stack);
    EXPECT_TRUE(view->PopupParams()->ForceShow());

    view->SetContentReady(true);
    // Up to 13 frames until the content is noticed and 39 of opening animation fit into 60, so the
    // popup is fully open before Close.
    Step(60);
    s.Popups->Close();
    Step(kClosingFrames + 1);
    // Closing through the manager reports false to the close callback, and each callback runs
    // once.
    EXPECT_THAT(calls, ElementsAre("open", "close false"));
}

TEST_F(NavigationTest, AnAsyncPopupClosedWithoutAnimationWhileLoadingStopsLoadingForGood) {
    auto& s = Load();
    // The deadline of 1 s is 128 frames, so the 200 frames stepped later would reveal a deadline
    // or content routine that was still alive.
    auto params = std::make_shared<AsyncPopupParams>("AsyncPopup", 1);
    int closes = 0;
    params->SetCloseCallback([&](bool) { ++closes; });
    s.Popups->Register(params);
    Step(5);
    s.Popups->CloseNow();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(s.Overlays->ActiveView(), nullptr);  // its loading overlay went with it
    // Content turning ready after the close must not bring the popup back.
    s.Async()->SetContentReady(true);
    Step(200);  // past the deadline and past a content check
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(s.Async()->Object().ActiveSelf());
    EXPECT_EQ(s.Popups->ActiveView(), nullptr);
}

TEST_F(NavigationTest, AnAsyncPopupWhoseConditionsFailClosesUnseenAndTheNextPopupFollows) {
    auto& s = Load();
    s.Async()->AllowOpen = false;
    s.Popups->Register("AsyncPopup", NavigationType::Queue);
    s.Popups->Register("RewardPopup", NavigationType::Queue);
    // One frame for the manager to open, 26 for the closing animation, 3 for the fixed-step wait
    // and 1 to open the next popup: 31 frames.
    Step(1 + kClosingFrames + kFixedStepFrames + 1);
    EXPECT_FALSE(s.Async()->Object().ActiveSelf());
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("RewardPopup"));
    // The conditions are judged before loading starts, so a refused popup does not even flash its
    // overlay.
    EXPECT_THAT(Trace().Events(), Not(Contains("overlay.Opening(LoadingOverlay)")));
    EXPECT_THAT(Trace().Events(), Contains("popup.Closed(AsyncPopup)"));
}

TEST_F(NavigationTest, WithoutALoadingOverlayAnAsyncPopupOpensWhenItsContentRoutineEnds) {
    auto& s = Load();
    const long start = Frame();
    // The arguments are no deadline (-1) and no loading overlay.
    s.Popups->Register(std::make_shared<AsyncPopupParams>("QuickAsyncPopup", -1, false));
    Step(5);
    // Opened by the manager at the end of the next frame; its content routine is first stepped a frame
    // later and waits one frame.
    EXPECT_EQ(FrameOf(Trace(), "popup.Opening(QuickAsyncPopup)"), start + 1);
    EXPECT_TRUE(s.View("QuickAsyncPopup")->Object().ActiveSelf());
    // A scale below 1 shows that the opening animation is still under way after five frames.
    EXPECT_EQ(s.View("QuickAsyncPopup")->GetTransform().LocalScale().x < 1.0f, true);
    EXPECT_THAT(Trace().Events(), Not(Contains("overlay.Opening(LoadingOverlay)")));
}

TEST_F(NavigationTest, AnAsyncPopupLeavesOverlaysItDidNotOpenAloneAndStillShows) {
    // Another overlay already up: no loading overlay over it, and it is not closed when the content is ready.
    {
        auto& s = Load();
        s.Overlays->Open(std::make_shared<OverlayParams>("ConsentOverlay", false, true, false));
        s.Popups->Register("AsyncPopup");
        Step(5);
        EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("ConsentOverlay"));
        s.Async()->SetContentReady(true);
        Step(20);
        EXPECT_TRUE(s.Async()->Object().ActiveSelf());
        EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("ConsentOverlay"));
    }
    // The loading overlay replaced by another screen while loading: that one stays, the popup still shows.
    engine::Engine::ResetProcessState();
    {
        auto& s = Load();
        s.Popups->Register("AsyncPopup");
        Step(5);
        ASSERT_EQ(s.Overlays->ActiveOverlayView(), s.View("LoadingOverlay"));
        // The loading overlay closes without animation, so the action opens its replacement after
        // the fixed-step wait of 3 frames, inside the 5 stepped next.
        s.Overlays->CloseAndDo([&] { s.Overlays->Open("NoInternetOverlay"); });
        Step(5);
        ASSERT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));
        s.Async()->SetContentReady(true);
        // 20 frames exceed the 13 of one content check.
        Step(20);
        EXPECT_TRUE(s.Async()->Object().ActiveSelf());
        EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));

        // Closed while loading, it closes only its own loading overlay.
        Step(40);
        s.Popups->CloseNow();
        Step(5);
        // With the content unready again, the second registration goes back into loading while the
        // foreign overlay is still up.
        s.Async()->SetContentReady(false);
        s.Popups->Register("AsyncPopup");
        Step(5);
        s.Popups->Close();
        EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("NoInternetOverlay"));
    }
}

}  // namespace navtest
