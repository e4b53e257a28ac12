/*
 * Follows popups from registration through the wait list to opening and closing, and checks the
 * frame in which each step is reported. Registered popups wait in one list, stacked ones ahead of
 * queued ones, and a routine opens the front one when ShouldOpen allows it. A switch, the black
 * list of the shown panel or that panel's own animations can hold the list back. Open() and
 * CloseNow() take effect within the call, so tests use them to set up a state, and Step() lets the
 * routine and the animations run. The last test compares parameter objects without a scene.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/navigation/AsyncPopupParams.h"
#include "foundation/navigation/IPanelAnimationsHandler.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/foundation/navigation/NavigationFixture.h"

namespace navtest {

using namespace ZantraNavigation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// The prefix "popup.Opening(" is 14 characters long, and 15 also counts the closing bracket. For
// "popup.Opening(ShopPopup)", 24 characters, substr(14, 9) leaves "ShopPopup".
std::vector<std::string> OpeningOrder(const NavigationTrace& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.Events())
        if (e.rfind("popup.Opening(", 0) == 0) out.push_back(e.substr(14, e.size() - 15));
    return out;
}
long Count(const NavigationTrace& trace, const std::string& event) {
    // Kept in a local so that both iterators below belong to the same list.
    const auto events = trace.Events();
    return std::count(events.begin(), events.end(), event);
}
// Lists the content types from the front of the wait list, so the first one is the next to open.
std::vector<std::string> Waiting(PopupManager& popups) {
    std::vector<std::string> out;
    for (const auto& entry : popups.WaitList()) out.push_back(entry->Params->ContentType());
    return out;
}
}  // namespace

// The popups that InGamePanel bars.
void BarRewardUnderInGame(NavigationScene& s) {
    s.Popups->PanelBlackList().Add("InGamePanel", ListContainer{"RewardPopup", "SettingsPopup"});
}

// Each row fixes one step of the decision. The switch being off refuses even a force-show popup; a
// force-show front then wins over the black list; after that a barred popup, shown or at the
// front, refuses. The argument never changes a refusal, it only decides whether the manager also
// starts listening for the next panel.
TEST_F(NavigationTest, ShouldOpenDecidesInItsFixedOrder) {
    struct Case {
        const char* name;
        bool switchOn;
        const char* shownPopup;                             // opened directly, or none
        std::vector<std::pair<const char*, bool>> waiting;  // content type, force-show; front first
        // Passed to ShouldOpen as its argument: true asks as the open routine does, false as a
        // registration does.
        bool registerForPanelOpen;
        bool expected;
        // True when the call must add exactly one listener to the panel manager's Opening event.
        bool waitsForPanel;
    };
    const std::vector<Case> cases = {
        {"empty list follows the switch", true, nullptr, {}, false, true, false},
        {"empty list, switch off", false, nullptr, {}, false, false, false},
        {"force-show front wins over a barred shown popup",
         true,
         "SettingsPopup",
         {{"RewardPopup", true}},
         true,
         true,
         false},
        {"force-show needs the switch", false, nullptr, {{"RewardPopup", true}}, false, false, false},
        {"barred shown popup, asked by a registration", true, "SettingsPopup", {}, false, false, false},
        {"barred shown popup, asked by the routine", true, "SettingsPopup", {}, true, false, true},
        {"barred front, asked by a registration",
         true,
         nullptr,
         {{"RewardPopup", false}},
         false,
         false,
         false},
        {"barred front, asked by the routine", true, nullptr, {{"RewardPopup", false}}, true, false, true},
        {"free front", true, nullptr, {{"LanguagePopup", false}}, true, true, false},
        {"a shown popup that is not barred does not hold back",
         true,
         "LanguagePopup",
         {{"ShopPopup", false}},
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows run inside one test, so the engine is reset before each new scene; otherwise
        // state from the previous row could reach the next.
        engine::Engine::ResetProcessState();
        auto& s = Load(BarRewardUnderInGame);
        s.Panels->Open("InGamePanel");
        // Open() does not consult the black list, which is how a barred popup such as
        // SettingsPopup can be the shown one under InGamePanel.
        if (c.shownPopup) s.Popups->Open(c.shownPopup);
        // A stacked popup goes to the front, so registering from the last entry to the first
        // leaves the list in the order of the row. No frame passes before the check, so the popups
        // are still waiting when ShouldOpen is asked.
        for (auto it = c.waiting.rbegin(); it != c.waiting.rend(); ++it)
            s.Popups->Register(std::make_shared<PopupParams>(it->first, NavigationType::Stack, it->second));
        s.Popups->SetShouldOpenPopup(c.switchOn);
        // Compared as a difference, since the event may already have listeners from loading the
        // scene or from the registrations.
        const std::size_t panelListeners = s.Panels->Opening.Count();
        EXPECT_EQ(s.Popups->ShouldOpen(c.registerForPanelOpen), c.expected);
        EXPECT_EQ(s.Panels->Opening.Count() - panelListeners, c.waitsForPanel ? 1u : 0u);
        // Once the manager listens for a panel, the event will restart the opening, so the routine
        // must not go on running beside it.
        if (c.waitsForPanel) {
            EXPECT_FALSE(
                ZantraCoroutine::CoroutineController::IsCoroutineRunning("PopupManagerOpenFromQueue"));
        }
    }
}

TEST_F(NavigationTest, StackedPopupsOpenBeforeQueuedOnesEachAFixedStepAfterThePreviousClosed) {
    auto& s = Load();
    s.Popups->Open("SettingsPopup");
    s.Popups->Register("RewardPopup", NavigationType::Queue);
    s.Popups->Register("LanguagePopup", NavigationType::Queue);
    s.Popups->Register("FinishPopup", NavigationType::Stack);
    // FinishPopup was registered last, but stacking puts it ahead of the two queued popups, which
    // keep their own order.
    EXPECT_THAT(Waiting(*s.Popups), ElementsAre("FinishPopup", "RewardPopup", "LanguagePopup"));
    Step(40);
    Trace().Clear();

    std::vector<long> closedAt;
    // Each round closes the shown popup and steps exactly to the frame in which the next one
    // opens, so the next round closes that one in its opening frame. If the first close is in
    // frame f, the second is in f + kFixedStepFrames + 1.
    for (int i = 0; i < 3; ++i) {
        closedAt.push_back(Frame());
        s.Popups->CloseNow();  // reports closed within the call
        Step(kFixedStepFrames + 1);
    }
    // Closes LanguagePopup, the last one. The list is now empty, so the same wait ends in
    // AllPopupsClosed instead of an opening.
    s.Popups->CloseNow();
    Step(kFixedStepFrames + 1);
    EXPECT_THAT(OpeningOrder(Trace()), ElementsAre("FinishPopup", "RewardPopup", "LanguagePopup"));
    // Closed, one fixed-step length of real time, then the open routine's frame.
    const int gap = kFixedStepFrames + 1;
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(closedAt[0] + gap, "popup.Opening(FinishPopup)")));
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(closedAt[1] + gap, "popup.Opening(RewardPopup)")));
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(closedAt[2] + gap, "popup.Opening(LanguagePopup)")));
    EXPECT_EQ(Trace().Lines().back(), At(Frame(), "popup.AllPopupsClosed"));
}

TEST_F(NavigationTest, RegisterOpensAtTheEndOfTheNextFrameAndStampsTheSortingOrder) {
    auto& s = Load();
    auto params = std::make_shared<PopupParams>("LanguagePopup");
    const long start = Frame();
    s.Popups->Register(params);
    // Register() only announces the popup, in the frame of the call; the view appears when the
    // routine runs in the next frame.
    EXPECT_EQ(s.Popups->ActiveView(), nullptr);
    Step();
    EXPECT_THAT(Trace().Lines(), ElementsAre(At(start, "popup.IncomingPopupScreen"),
                                             At(start + 1, "popup.Opening(LanguagePopup)"),
                                             At(start + 1, "popup.ActiveViewChanged(LanguagePopup)"),
                                             At(start + 1, "active(LanguagePopup)")));
    EXPECT_EQ(params->SortingOrder(), 15);  // the popup canvas's order 10, plus 5
    EXPECT_EQ(s.Popups->CurrentOrder(), 15);
}

TEST_F(NavigationTest, ABarredPopupGoesToTheFrontAndWaitsWithEverythingBehindItForTheNextPanel) {
    auto& s = Load(BarRewardUnderInGame);
    s.Panels->Open("InGamePanel");
    s.Popups->Open("ShopPopup");
    s.Popups->Register("LanguagePopup", NavigationType::Queue);
    auto barred = std::make_shared<PopupParams>("RewardPopup", NavigationType::Queue);
    // Although it asks for the queue, a barred popup is turned into a stacked one, and so
    // overtakes the LanguagePopup already waiting.
    s.Popups->Register(barred);
    EXPECT_EQ(barred->NavigationType(), NavigationType::Stack);  // on the caller's own object
    EXPECT_THAT(Waiting(*s.Popups), ElementsAre("RewardPopup", "LanguagePopup"));

    // With ShopPopup gone nothing is shown, yet LanguagePopup, which is not barred, stays behind
    // the barred front. AllPopupsClosed is not reported either while popups still wait.
    s.Popups->CloseNow();
    Step(100);
    EXPECT_EQ(s.Popups->ActiveView(), nullptr);
    EXPECT_THAT(Waiting(*s.Popups), ElementsAre("RewardPopup", "LanguagePopup"));
    EXPECT_THAT(Trace().Events(), ::testing::Not(::testing::Contains("popup.AllPopupsClosed")));

    Trace().Clear();
    s.Panels->ChangePanel("ShopPanel");
    // ChangePanel opens the new panel after exactly this many frames, so Frame() is now the
    // panel's opening frame. The popup follows one frame later, as ShopPanel has no black list
    // entry.
    Step(kFixedStepFrames);
    const long panelOpened = Frame();
    Step();
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(panelOpened, "panel.Opening(ShopPanel)")));
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(panelOpened + 1, "popup.Opening(RewardPopup)")));
}

TEST_F(NavigationTest, AForceShowPopupOpensOverThePanelThatBarsIt) {
    auto& s = Load(BarRewardUnderInGame);
    s.Panels->Open("InGamePanel");
    s.Popups->Register(std::make_shared<PopupParams>("RewardPopup", NavigationType::Queue, true));
    Step();
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("RewardPopup"));
    // Asked with parameters that lack force-show: the popup is still barred, and only the flag let
    // the other one through.
    EXPECT_TRUE(s.Popups->IsBlacklisted(std::make_shared<PopupParams>("RewardPopup")));
}

TEST_F(NavigationTest, ANoDuplicateContentTypeIsNotRegisteredWhileShownOrWaiting) {
    auto& s = Load([](NavigationScene& scene) { scene.Popups->NoDuplicateList().List = {"RewardPopup"}; });
    s.Popups->Open("SettingsPopup");
    s.Popups->Register("RewardPopup", NavigationType::Queue);
    s.Popups->Register("RewardPopup", NavigationType::Queue);
    s.Popups->Register("LanguagePopup", NavigationType::Queue);
    s.Popups->Register("LanguagePopup", NavigationType::Queue);  // not on the list: both stay
    EXPECT_THAT(Waiting(*s.Popups), ElementsAre("RewardPopup", "LanguagePopup", "LanguagePopup"));
    // Four registrations, three announcements: the refused second RewardPopup is dropped without
    // an event.
    EXPECT_EQ(Count(Trace(), "popup.IncomingPopupScreen"), 3);

    // Empties the wait list first, so the refusal below can come only from the RewardPopup being
    // shown.
    s.Popups->EmptyQueue();
    s.Popups->CloseNow();
    s.Popups->Open("RewardPopup");
    s.Popups->Register("RewardPopup");
    EXPECT_TRUE(s.Popups->IsQueueStackEmpty());
}

TEST_F(NavigationTest, WithShouldOpenPopupOffRegistrationsStackUpAndNothingOpens) {
    auto& s = Load();
    s.Popups->SetShouldOpenPopup(false);
    auto first = std::make_shared<PopupParams>("RewardPopup", NavigationType::Queue);
    auto second = std::make_shared<PopupParams>("LanguagePopup", NavigationType::Queue);
    // With the switch off, each registration is stacked whatever it asked for. The later
    // LanguagePopup therefore ends up in front of RewardPopup, the reverse of the order of the
    // calls.
    s.Popups->Register(first);
    s.Popups->Register(second);
    EXPECT_EQ(first->NavigationType(), NavigationType::Stack);
    EXPECT_THAT(Waiting(*s.Popups), ElementsAre("LanguagePopup", "RewardPopup"));
    Step(50);
    EXPECT_EQ(s.Popups->ActiveView(), nullptr);
    // Unlike the wait for a panel, which ends the routine, a switched-off manager keeps it running
    // and checks again each frame.
    EXPECT_TRUE(ZantraCoroutine::CoroutineController::IsCoroutineRunning("PopupManagerOpenFromQueue"));
    EXPECT_THAT(Trace().Events(), ::testing::Not(::testing::Contains("popup.AllPopupsClosed")));

    // The routine checks in each frame's routine step and acts on the answer at the end of that frame, so
    // the front popup opens in the first frame after the switch.
    const long switched = Frame();
    s.Popups->SetShouldOpenPopup(true);
    Step();
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("LanguagePopup"));
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(switched + 1, "popup.Opening(LanguagePopup)")));
}

TEST_F(NavigationTest, PopupAnimationsPlayOnUnscaledTimeWithTheCloseButtonHiddenUntilOpened) {
    auto& s = Load();
    // Scaled time stands still at 0, so any animation that ran on it would never reach its end and
    // the frame checks below would fail.
    engine::Time::SetTimeScale(0.0f);
    auto* view = s.View<PopupView>("SettingsPopup");
    auto params = std::make_shared<PopupParams>("SettingsPopup");
    params->SetOpenCallback([&] { Trace().Add("open callback"); });
    params->SetCloseCallback(
        [&](bool ok) { Trace().Add(std::string("close callback ") + (ok ? "true" : "false")); });
    s.Popups->Register(params);
    Step();
    const long opened = Frame();
    EXPECT_FLOAT_EQ(view->GetTransform().LocalScale().x, 0.3f);
    EXPECT_FALSE(s.SettingsCloseButton->Object().ActiveSelf());
    EXPECT_FALSE(s.SettingsCloseElement->ActiveSelf());
    // One frame before the animation ends the button must still be hidden; the next Step() is the
    // frame that shows it and adds its listener.
    Step(kOpeningFrames - 1);
    EXPECT_FALSE(s.SettingsCloseButton->Object().ActiveSelf());
    Step();
    EXPECT_TRUE(s.SettingsCloseButton->Object().ActiveSelf());
    EXPECT_TRUE(s.SettingsCloseElement->ActiveSelf());
    EXPECT_EQ(s.SettingsCloseButton->OnClick().ListenerCount(), 1u);
    EXPECT_FLOAT_EQ(view->GetTransform().LocalScale().x, 1.0f);

    Trace().Clear();
    const long closing = Frame();
    EXPECT_TRUE(s.SettingsCloseButton->Click());  // the close button asks the manager to close
    // The button is hidden and its listener removed as soon as closing starts, so a second click
    // during the animation cannot ask for another close.
    EXPECT_FALSE(s.SettingsCloseButton->Object().ActiveSelf());
    EXPECT_EQ(s.SettingsCloseButton->OnClick().ListenerCount(), 0u);
    Step(kClosingFrames - 1);
    EXPECT_TRUE(view->Object().ActiveSelf());
    // Together with the kClosingFrames - 1 frames above this makes kClosingFrames +
    // kFixedStepFrames + 1, exactly the frame in which AllPopupsClosed is due.
    Step(kFixedStepFrames + 2);
    EXPECT_FALSE(view->Object().ActiveSelf());
    // Back at the starting scale, ready for the next opening.
    EXPECT_FLOAT_EQ(view->GetTransform().LocalScale().x, 0.3f);
    EXPECT_THAT(Trace().Lines(),
                ElementsAre(At(closing, "popup.Closing(SettingsPopup)"),
                            At(closing + kClosingFrames, "popup.Closed(SettingsPopup)"),
                            At(closing + kClosingFrames, "close callback false"),
                            At(closing + kClosingFrames + kFixedStepFrames + 1, "popup.AllPopupsClosed")));
    // Ties the two animations together: the close button worked exactly kOpeningFrames after the
    // popup opened.
    EXPECT_EQ(opened + kOpeningFrames, closing);
}

TEST_F(NavigationTest, AClosingDuringTheOpeningAnimationSkipsTheOpenedReport) {
    auto& s = Load();
    auto params = std::make_shared<PopupParams>("RewardPopup");
    int openCallbacks = 0;
    params->SetOpenCallback([&] { ++openCallbacks; });
    s.Popups->Register(params);
    // The popup opens in the first of these frames, so Close() comes 9 frames into the opening
    // animation.
    Step(10);
    s.Popups->Close();
    // Long enough for both the closing and the rest of the interrupted opening, so a late opened
    // report would show up.
    Step(60);
    EXPECT_EQ(openCallbacks, 0);
    EXPECT_THAT(Trace().Events(), ::testing::Not(::testing::Contains("popup.Opened(RewardPopup)")));

    // Its next opening reports opened once.
    Trace().Clear();
    s.Popups->Register("RewardPopup");
    Step(40);
    EXPECT_EQ(Count(Trace(), "popup.Opened(RewardPopup)"), 1);
}

TEST_F(NavigationTest, CloseByContentTypeAndCloseNow) {
    auto& s = Load();
    s.Popups->Open("SettingsPopup");
    Step(40);
    Trace().Clear();
    // The shown popup is SettingsPopup, so closing by another content type must do nothing,
    // neither at once nor in the frames after.
    s.Popups->Close("RewardPopup");
    s.Popups->CloseNow("RewardPopup");
    Step(30);
    EXPECT_THAT(Trace().Lines(), IsEmpty());

    s.Popups->CloseNow("SettingsPopup");
    // No Step() comes between the call and this check: CloseNow() reports closing and closed and
    // hides the view before it returns.
    EXPECT_THAT(Trace().Events(), ElementsAre("popup.Closing(SettingsPopup)", "popup.Closed(SettingsPopup)"));
    EXPECT_FALSE(s.View("SettingsPopup")->Object().ActiveSelf());
}

TEST_F(NavigationTest, CloseNowDuringAnAnimationIsNotReportedAgainWhenTheAnimationWouldHaveEnded) {
    auto& s = Load();
    auto params = std::make_shared<PopupParams>("SettingsPopup");
    int closes = 0;
    params->SetCloseCallback([&](bool) { ++closes; });
    s.Popups->Open(params);
    Step(40);
    s.Popups->Close();
    Step(5);
    s.Popups->CloseNow();
    EXPECT_EQ(closes, 1);
    s.Popups->Register("SettingsPopup");  // open again before the stale animation would end
    // The interrupted animation began 5 frames before CloseNow(), so this runs 5 frames past its
    // planned end. A leftover report would raise closes to 2 or close the popup that has just been
    // reopened.
    Step(kClosingFrames);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("SettingsPopup"));
}

TEST_F(NavigationTest, AnUnboundPopupInTheWaitListDoesNotHoldBackTheOnesBehindIt) {
    auto& s = Load();
    const long start = Frame();
    s.Popups->Register("UnboundPopup", NavigationType::Queue);
    s.Popups->Register("RewardPopup", NavigationType::Queue);
    Step(3);
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("RewardPopup"));
    // The unbound front uses up frame start + 1 without opening anything, and RewardPopup follows
    // in start + 2, without the fixed-step wait that comes after a real close.
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(start + 2, "popup.Opening(RewardPopup)")));
}

TEST_F(NavigationTest, RestoreReopensAPopupWithTheParametersOfItsLastOpening) {
    auto& s = Load();
    // A bound popup without an earlier opening gives false and leaves the list empty, while a
    // content type with no binding throws.
    EXPECT_FALSE(s.Popups->Restore("ShopPopup"));  // never opened
    EXPECT_TRUE(s.Popups->IsQueueStackEmpty());
    EXPECT_THROW(s.Popups->Restore("UnboundPopup"), std::out_of_range);

    auto params = std::make_shared<PopupParams>("ShopPopup");
    s.Popups->Open(params);
    s.Popups->CloseNow();
    Step(5);
    s.Popups->Open("SettingsPopup");
    s.Popups->Register("RewardPopup", NavigationType::Stack);
    // Restore puts the popup at the very front, ahead of the RewardPopup stacked just before. The
    // checks compare pointers, so the parameters must be the same object as in the first opening,
    // not a copy.
    EXPECT_TRUE(s.Popups->Restore("ShopPopup", std::string("page 2")));
    EXPECT_EQ(s.Popups->WaitList().PeekStack()->Params, params);
    s.Popups->CloseNow();
    Step(kFixedStepFrames + 1);
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("ShopPopup"));
    EXPECT_EQ(s.Popups->ActiveParams(), params);
}

}  // namespace navtest

namespace navtest {

// A panel that holds popups back while its own animations play.
class AnimatedPanel : public PanelView, public IPanelAnimationsHandler {
  public:
    engine::Event<bool>& AllAnimationsFinished() override { return finished_; }
    bool IsAnimationsFinished() const override { return done_; }
    void Finish() {
        // Set before the event is raised, so that a listener asking IsAnimationsFinished() from
        // inside its handler already gets true. Nothing sets it back, so a panel finishes once.
        done_ = true;
        finished_.Raise(false);
    }

  private:
    engine::Event<bool> finished_;
    bool done_ = false;
};

TEST_F(NavigationTest, WaitingPopupsAndOverlaysWaitForThePanelsOwnAnimations) {
    AnimatedPanel* panel = nullptr;
    auto& s = Load([&](NavigationScene& scene) {
        engine::SceneObject& o = engine::SceneObject::Create("AnimatedPanel", &scene.Panels->GetTransform());
        o.SetActive(false);
        panel = &o.AddComponent<AnimatedPanel>();
        scene.Panels->AddDefinition("AnimatedPanel", panel);
    });
    s.Panels->Open("AnimatedPanel");
    s.Popups->Register("RewardPopup");
    s.Overlays->Register(std::make_shared<OverlayParams>("ConsentOverlay", false, true, false));
    // A registered popup normally opens after a single frame, so 20 frames without one show that
    // the panel is holding it back.
    Step(20);
    EXPECT_EQ(s.Popups->ActiveView(), nullptr);
    // The overlay manager only waits for no overlay to be shown, which there is none.
    EXPECT_EQ(s.Overlays->ActiveOverlayView(), s.View("ConsentOverlay"));

    const long finished = Frame();
    panel->Finish();
    Step(2);
    EXPECT_EQ(s.Popups->ActivePopupView(), s.View("RewardPopup"));
    EXPECT_THAT(Trace().Lines(), ::testing::Contains(At(finished + 1, "popup.Opening(RewardPopup)")));
    // The manager must take its listener off again after the event, or a later one would reach it
    // a second time.
    EXPECT_EQ(panel->AllAnimationsFinished().Count(), 0u);
}

TEST(PopupParamsTest, PopupParametersAreEqualByContentTypeOthersByIdentity) {
    PopupParams a("RewardPopup"), b("RewardPopup", NavigationType::Stack, true), c("ShopPopup");
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    // The cast chooses the overload for popup parameters; comparing with null gives false.
    EXPECT_FALSE(a.Equals(static_cast<const PopupParams*>(nullptr)));
    // Equal objects need equal hash codes, so navigation type and force-show, in which a and b
    // differ, must not enter the hash.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    AsyncPopupParams async("RewardPopup");
    // The static type of the argument picks the comparison. As popup parameters only the content
    // type counts, so an AsyncPopupParams can equal a PopupParams.
    EXPECT_TRUE(a.Equals(static_cast<const PopupParams*>(&async)));
    EXPECT_FALSE(a.Equals(static_cast<const ContentParams*>(&async)));  // as objects, the classes must match
    EXPECT_EQ(a.NavigationType(), NavigationType::Queue);
    EXPECT_FALSE(a.ForceShow());

    // These are the defaults when only a content type is given; the last check shows that a named
    // overlay replaces the default one.
    EXPECT_EQ(async.LoadingOverlayContentType(), "LoadingOverlay");
    EXPECT_EQ(async.WaitTimeInSeconds(), -1);
    EXPECT_TRUE(async.ShowLoadingOverlay());
    EXPECT_EQ(AsyncPopupParams("X", 3, false, "Spinner").LoadingOverlayContentType(), "Spinner");
}

}  // namespace navtest
