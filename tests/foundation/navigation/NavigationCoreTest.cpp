/*
 * Checks what the navigation managers have in common: the waiting list, the binding of content
 * types to views, the order of events, and closing followed by an action. The first test uses the
 * list alone; the others load a scene, act on a manager and compare the trace. Close-and-act has
 * two paths: with nothing shown the action runs within the call, otherwise it is stored, the view
 * closes, and the action runs one fixed step after that. Much of the file pins what happens to the
 * stored action when calls overlap.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "foundation/navigation/StackQueue.h"
#include "tests/foundation/navigation/NavigationFixture.h"

namespace navtest {

using namespace ZantraNavigation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::navigation::TestPanel;

TEST(StackQueueTest, StackedItemsComeOutFirstNewestFirstThenQueuedOldestFirst) {
    StackQueue<std::string> list;
    list.Enqueue("q1");
    list.Enqueue("q2");
    list.Push("s1");
    list.Push("s2");
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.PeekStack(), "s2");
    // Both kinds lie in one sequence, s2 s1 q1 q2. PeekStack reads the front and PeekQueue the
    // back, so the latter gives the newest queued item, not the one due next.
    EXPECT_EQ(list.PeekQueue(), "q2");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()),
              (std::vector<std::string>{"s2", "s1", "q1", "q2"}));
    EXPECT_TRUE(list.CheckIfExists("q1"));
    EXPECT_FALSE(list.CheckIfExists("x"));

    // A copy is taken so that removing from the back leaves the original whole for the pops below.
    StackQueue<std::string> copy = list;
    EXPECT_EQ(copy.Dequeue(), "q2");  // the end Enqueue adds to

    std::vector<std::string> popped;
    while (list.Count() > 0) popped.push_back(list.Pop());
    // Once the stacked items are gone, Pop carries on with the queued ones, oldest first.
    EXPECT_THAT(popped, ElementsAre("s2", "s1", "q1", "q2"));

    // On an empty list, removing and peeking give a null pointer and do not fail.
    StackQueue<std::shared_ptr<int>> empty;
    EXPECT_EQ(empty.Pop(), nullptr);
    EXPECT_EQ(empty.Dequeue(), nullptr);
    EXPECT_EQ(empty.PeekStack(), nullptr);
    EXPECT_EQ(empty.PeekQueue(), nullptr);

    const std::vector<int> seed{1, 2, 3};
    // A list built from a range keeps its order: Pop takes the 1 at the front, Dequeue the 3 at
    // the back.
    StackQueue<int> seeded(seed);
    EXPECT_EQ(seeded.Pop(), 1);
    EXPECT_EQ(seeded.Dequeue(), 3);
}

TEST_F(NavigationTest, InitializeRaisesOpeningThenActiveViewChangedThenTheClassWideEvent) {
    auto& s = Load();
    // Null parameters and an unbound content type both give null and raise no event, so the active
    // view stays as it was.
    EXPECT_EQ(s.Panels->Initialize(nullptr), nullptr);
    EXPECT_EQ(s.Panels->Initialize(std::make_shared<ContentParams>("NoSuchPanel")), nullptr);
    EXPECT_THAT(Trace().Lines(), IsEmpty());

    auto params = std::make_shared<ContentParams>("ShopPanel");
    ContentBase* view = s.Panels->Initialize(params);
    ASSERT_EQ(view, s.View("ShopPanel"));
    EXPECT_EQ(s.Panels->ActiveParams(), params);
    EXPECT_EQ(s.Panels->ActiveView(), view);
    EXPECT_FALSE(view->Object().ActiveSelf());  // making it active is not opening it
    EXPECT_THAT(Trace().Events(), ElementsAre("panel.Opening(ShopPanel)",
                                              "panel.ActiveViewChanged(ShopPanel)", "active(ShopPanel)"));
}

TEST_F(NavigationTest, UpdateContentActsOnlyOnTheContentTypeShown) {
    auto& s = Load();
    auto first = std::make_shared<PanelParams>("ShopPanel");
    s.Panels->Open(first);
    Trace().Clear();

    s.Panels->UpdateContent("InGamePanel");
    EXPECT_THAT(Trace().Lines(), IsEmpty());
    EXPECT_EQ(s.Panels->ActiveParams(), first);

    // Different parameters of the same content type are taken up by the view already shown, with
    // the same three events as a first initialisation.
    auto second = std::make_shared<ContentParams>("ShopPanel");
    s.Panels->UpdateContent(second);
    EXPECT_THAT(Trace().Events(), ElementsAre("panel.Opening(ShopPanel)",
                                              "panel.ActiveViewChanged(ShopPanel)", "active(ShopPanel)"));
    EXPECT_EQ(s.Panels->ActiveParams(), second);
    EXPECT_EQ(s.View("ShopPanel")->Params(), second);

    // Initialised twice, the view still reports its closing to the manager once.
    Trace().Clear();
    // A second subscription to the view's closing would show up here as a repeated event.
    s.Panels->Close();
    EXPECT_THAT(Trace().Events(), ElementsAre("panel.Closing(ShopPanel)", "panel.Closed(ShopPanel)"));
}

TEST_F(NavigationTest, DefinitionsKeepTheFirstBindingAndTheClassTableFindsViewsByExactClass) {
    auto& s = Load();
    ContentBase* shop = s.View("ShopPanel");
    // The content type is already bound, so this call with another view must change nothing.
    s.Panels->AddDefinition("MainMenuPanel", shop);
    EXPECT_EQ(s.Panels->Definitions()["MainMenuPanel"].Get(), s.View("MainMenuPanel"));
    // A third argument files the view under that name among the variations and leaves the
    // definitions alone.
    s.Panels->AddDefinition("ShopPanel", shop, "Winter");
    EXPECT_TRUE(s.Panels->Variations().ContainsKey("Winter"));
    EXPECT_FALSE(s.Panels->Definitions().ContainsKey("Winter"));

    EXPECT_EQ(s.Panels->GetDefinition<TestPanel<1>>(), s.View("InGamePanel"));
    // No view of this class is bound, and the lookup throws instead of returning null.
    EXPECT_THROW(s.Panels->GetDefinition<TestPanel<7>>(), std::out_of_range);
    EXPECT_THROW(s.Panels->GetDefinition<Demo::MyPanel>(), std::out_of_range);  // exact class only
}

TEST_F(NavigationTest, TwoBindingsOfOneClassFailTheStartStep) {
    // The callback adds its binding before Load steps the first frame, in which the class table is
    // built; TestPanel<0> is then in it twice.
    Load([](NavigationScene& s) {
        engine::SceneObject& extra = engine::SceneObject::Create("ExtraPanel", &s.Panels->GetTransform());
        extra.SetActive(false);
        s.Panels->AddDefinition("ExtraPanel", &extra.AddComponent<TestPanel<0>>());
    });
    // The failure surfaces as an exception entry in the log, not as a throw that the test could
    // catch.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "same key"), 1u);
}

TEST_F(NavigationTest, CloseAndDoWithNothingShownRunsTheActionBeforeReturning) {
    auto& s = Load();
    int runs = 0;
    s.Popups->CloseAndDo([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(NavigationTest, CloseAndDoRunsOneFixedStepOfRealTimeAfterClosedEvenAtTimeScaleZero) {
    auto& s = Load();
    // With game time stopped, a wait or animation measured in scaled time would not end.
    engine::Time::SetTimeScale(0.0f);
    s.Popups->Open("SettingsPopup");
    Step(kOpeningFrames + 1);
    Trace().Clear();

    const long start = Frame();
    s.Popups->CloseAndDo([&] { Trace().Add("action"); });
    Step(40);
    // The closing animation takes 0.2 s of unscaled time; the action comes one fixed-step length of real
    // time after the manager's Closed, and the open routine's run finds nothing a frame after that.
    const long closed = start + kClosingFrames;
    EXPECT_THAT(Trace().Lines(), ElementsAre(At(start, "popup.Closing(SettingsPopup)"),
                                             At(closed, "popup.Closed(SettingsPopup)"),
                                             At(closed + kFixedStepFrames, "action"),
                                             At(closed + kFixedStepFrames + 1, "popup.AllPopupsClosed")));
}

TEST_F(NavigationTest, ASecondCloseAndDoDuringOneClosingReplacesTheFirstAction) {
    auto& s = Load();
    s.Popups->Open("SettingsPopup");
    Step(40);
    std::vector<std::string> runs;
    s.Popups->CloseAndDo([&] { runs.push_back("first"); });
    // Five of the 26 closing frames have passed, so the view is still closing and the first action
    // has not run.
    Step(5);
    s.Popups->CloseAndDo([&] { runs.push_back("second"); });
    s.Popups->CloseAndDo(nullptr);  // an empty action keeps the stored one
    // The rest of the closing and the fixed-step wait take fewer than 40 frames.
    Step(40);
    EXPECT_THAT(runs, ElementsAre("second"));
}

TEST_F(NavigationTest, APanelClosesWithinCloseAndDoSoASecondCallRunsAtOnce) {
    auto& s = Load();
    s.Panels->Open("InGamePanel");
    std::vector<std::string> runs;
    // The panel has no closing animation and is gone when this call returns, but its action still
    // waits for the fixed step. The second call finds nothing shown and runs its action at once,
    // ahead of the first.
    s.Panels->CloseAndDo([&] { runs.push_back("first"); });
    s.Panels->CloseAndDo([&] { runs.push_back("second"); });
    EXPECT_THAT(runs, ElementsAre("second"));
    // Two frames are one short of the fixed step; the single step after them completes it.
    Step(kFixedStepFrames - 1);
    EXPECT_THAT(runs, ElementsAre("second"));
    Step();
    EXPECT_THAT(runs, ElementsAre("second", "first"));
}

TEST_F(NavigationTest, ACloseAndDoFromInsideTheActionKeepsItsOwnAction) {
    auto& s = Load();
    s.Overlays->Open("ConsentOverlay");
    Step(40);
    std::vector<std::string> runs;
    // The inner call stores its action while the outer one is still running. If the manager
    // cleared its stored action after running it, the inner one would be lost.
    s.Overlays->CloseAndDo([&] {
        s.Overlays->Open(std::make_shared<OverlayParams>("NoInternetOverlay", false, true, false));
        s.Overlays->CloseAndDo([&] { runs.push_back("inner"); });
    });
    // 26 closing frames and 3 of waiting for the outer action, then 3 more for the inner one,
    // whose overlay closes without animation: 32 in all.
    Step(40);
    EXPECT_THAT(runs, ElementsAre("inner"));
}

TEST_F(NavigationTest, NavFindsTheManagersOfTheLoadedSceneAgainAfterASceneChange) {
    EXPECT_EQ(Nav::Panel(), nullptr);
    EXPECT_EQ(Nav::Popup(), nullptr);
    auto& s = Load();
    EXPECT_EQ(Nav::Panel(), s.Panels);
    EXPECT_EQ(Nav::Popup(), s.Popups);
    EXPECT_EQ(Nav::Overlay(), s.Overlays);

    // A scene without managers shows that the accessors do not keep pointing at those of the scene
    // left behind.
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("Empty");
    Step();
    EXPECT_EQ(Nav::Panel(), nullptr);
    auto& again = testsupport::navigation::LoadNavigationScene();
    // The new managers are found straight after loading, with no frame stepped.
    EXPECT_EQ(Nav::Panel(), again.Panels);
}

}  // namespace navtest
