/*
 * Drives the panel manager through opening, changing and closing panels, and compares the views'
 * state with a trace of events stamped with frame numbers. Every test loads a scene through
 * Load(), which can take a callback that binds extra panels. Time moves only through Step(), so a
 * check placed straight after a call sees what the call did by itself. Where earlier openings
 * would clutter the expected events, the trace is cleared just before the call under test.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/foundation/navigation/NavigationFixture.h"

namespace navtest {

using namespace ZantraNavigation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A panel that reports its own closing, as the game's panels do.
class SelfReportingPanel : public PanelView {
  public:
    // The base Close() has already reported the closing once, so OnClosed() here makes a second
    // report for the same close.
    void Close() override {
        PanelView::Close();
        OnClosed();
    }
};

TEST_F(NavigationTest, ChangePanelToThePanelShownDoesNothingAtAll) {
    auto& s = Load();
    s.Panels->Open("InGamePanel");
    Trace().Clear();
    s.Panels->ChangePanel("InGamePanel");
    Step(5);
    EXPECT_THAT(Trace().Lines(), IsEmpty());
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("InGamePanel"));
}

TEST_F(NavigationTest, ChangePanelWithNoPanelShownOpensBeforeReturning) {
    auto& s = Load();
    s.Panels->ChangePanel("ShopPanel");
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("ShopPanel"));
    EXPECT_TRUE(s.View("ShopPanel")->Object().ActiveSelf());
    EXPECT_EQ(s.View<PanelView>("ShopPanel")->Parameters()->ContentType(), "ShopPanel");
}

TEST_F(NavigationTest, ChangePanelClosesTheOldPanelAtOnceAndOpensTheNewOneAFixedStepLater) {
    auto& s = Load();
    s.Panels->Open("InGamePanel");
    Step();
    Trace().Clear();

    const long start = Frame();
    s.Panels->ChangePanel("ShopPanel");
    EXPECT_EQ(s.Panels->ActiveView(), nullptr);
    EXPECT_EQ(s.Panels->PreviousPanelView(), s.View("InGamePanel"));
    EXPECT_FALSE(s.View("InGamePanel")->Object().ActiveSelf());
    // Stops one frame short of the delay, so the single Step() after the check is the very frame
    // in which ShopPanel must appear.
    Step(kFixedStepFrames - 1);
    EXPECT_EQ(s.Panels->ActiveView(), nullptr);  // for one fixed step no panel is shown
    Step();
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("ShopPanel"));
    const long opened = start + kFixedStepFrames;
    EXPECT_THAT(
        Trace().Lines(),
        ElementsAre(At(start, "panel.Closing(InGamePanel)"), At(start, "panel.Closed(InGamePanel)"),
                    At(opened, "panel.Opening(ShopPanel)"), At(opened, "panel.ActiveViewChanged(ShopPanel)"),
                    At(opened, "active(ShopPanel)")));
}

TEST_F(NavigationTest, OpenRefusesWhileAPanelIsShownAndForUnboundContentTypes) {
    auto& s = Load();
    // Asked while no panel is shown, so the null can only come from the missing binding.
    EXPECT_EQ(s.Panels->Open("NoSuchPanel"), nullptr);
    EXPECT_EQ(s.Panels->Open("InGamePanel"), s.View("InGamePanel"));
    Trace().Clear();
    EXPECT_EQ(s.Panels->Open("ShopPanel"), nullptr);
    EXPECT_THAT(Trace().Lines(), IsEmpty());
    EXPECT_EQ(s.Panels->ActivePanelView(), s.View("InGamePanel"));

    // Changing to an unbound panel still closes the old one and leaves none.
    s.Panels->ChangePanel("NoSuchPanel");
    // One frame longer than the delay between closing and opening, so a late opening would be seen
    // here.
    Step(kFixedStepFrames + 1);
    EXPECT_EQ(s.Panels->ActiveView(), nullptr);
}

TEST_F(NavigationTest, GetPanelViewNamesTheUnknownContentType) {
    // OddPanel is bound to a popup's view. The lookup finds the definition but returns null
    // because the view is no PanelView, while a name without a definition throws.
    auto& s = Load(
        [](NavigationScene& scene) { scene.Panels->AddDefinition("OddPanel", scene.View("SettingsPopup")); });
    EXPECT_EQ(s.Panels->GetPanelView("ShopPanel"), s.View("ShopPanel"));
    EXPECT_EQ(s.Panels->GetPanelView("OddPanel"), nullptr);
    try {
        s.Panels->GetPanelView("Nowhere");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Content type Nowhere is not defined as a panel!");
    }
}

TEST_F(NavigationTest, GetParametersHandsOutAFreshShallowCopy) {
    auto& s = Load();
    auto params = std::make_shared<PanelParams>("ShopPanel");
    int closes = 0;
    params->SetCloseCallback([&](bool) { ++closes; });
    s.Panels->Open(params);
    auto* view = s.View<PanelView>("ShopPanel");
    auto a = view->GetParameters();
    auto b = view->GetParameters();
    EXPECT_NE(a, b);
    EXPECT_NE(a, params);
    // Changing the copy must leave the view's own parameters alone, though the callback called
    // below is the one set on the original.
    a->SetContentType("Changed");
    EXPECT_EQ(view->Parameters()->ContentType(), "ShopPanel");
    a->CloseCallback()(true);  // the callbacks are shared
    EXPECT_EQ(closes, 1);
}

TEST_F(NavigationTest, APanelReportingItsOwnCloseRunsItsCallbacksTwiceButTheManagerReportsOnce) {
    SelfReportingPanel* panel = nullptr;
    auto& s = Load([&](NavigationScene& scene) {
        engine::SceneObject& o = engine::SceneObject::Create("ReportingPanel", &scene.Panels->GetTransform());
        o.SetActive(false);
        panel = &o.AddComponent<SelfReportingPanel>();
        scene.Panels->AddDefinition("ReportingPanel", panel);
    });
    auto params = std::make_shared<PanelParams>("ReportingPanel");
    int callbacks = 0, viewClosed = 0;
    params->SetCloseCallback([&](bool) { ++callbacks; });
    // This counts the view's own event, whereas the trace records the manager's: one close gives 2
    // here and a single panel.Closed there.
    panel->Closed.Subscribe(engine::Delegate<bool>::Wrap([&](bool) { ++viewClosed; }));
    s.Panels->Open(params);
    Trace().Clear();
    s.Panels->Close();
    EXPECT_THAT(Trace().Events(),
                ElementsAre("panel.Closing(ReportingPanel)", "panel.Closed(ReportingPanel)"));
    EXPECT_EQ(viewClosed, 2);
    EXPECT_EQ(callbacks, 2);
}

}  // namespace navtest
