/*
 * Plays hints through a controller and checks when each one shows, answers its gesture and reports
 * its completion. Play passes a callback that appends a name to completed, so that vector gives
 * the number of completions and their order. Gestures are raised directly on static input events,
 * which the views listen to. A gesture or a stop ends a hint, but its completion is awaited on the
 * next frame, so the tests run a frame between the act and the check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/DragInfinityTutorial.h"
#include "game/screens/guidance/DragInfinityWithoutTextTutorial.h"
#include "game/screens/guidance/DragTutorial.h"
#include "game/screens/guidance/TapToTutorial.h"
#include "game/screens/guidance/TapTutorial.h"
#include "game/screens/guidance/TutorialController.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogType;
using engine::Vector3;
using game::InputController;
using game::TutorialBase;
using game::TutorialController;
using game::TutorialType;

// The interface canvas's tutorial views, each with its hand and text, in the controller's table.
class TutorialControllerTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& root = engine::SceneObject::Create("Tutorials");
        controller = &root.AddComponent<TutorialController>();
        tap = &AddView<game::TapTutorial>(root, TutorialType::Tap);
        drag = &AddView<game::DragTutorial>(root, TutorialType::Drag);
        tapTo = &AddView<game::TapToTutorial>(root, TutorialType::TapTo);
        // DragInfinityWithoutText gets no entry in this table; the refusal test relies on that for
        // its missing type.
        loop = &AddView<game::DragInfinityTutorial>(root, TutorialType::DragInifinity);
        engine::SceneObject& path = engine::SceneObject::Create("Path", &root.GetTransform());
        // Two legs of 100 units each, first along x and then along y, so the corner (100, 0) is
        // the middle of the path.
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{100, 0, 0}, Vector3{100, 100, 0}}) {
            engine::SceneObject& point = engine::SceneObject::Create("Point", &path.GetTransform());
            point.GetTransform().SetPosition(p);
        }
        loop->PathParent = &path.GetTransform();
    }

    template <class View>
    View& AddView(engine::SceneObject& root, TutorialType type) {
        engine::SceneObject& object = engine::SceneObject::Create("View", &root.GetTransform());
        View& view = object.AddComponent<View>();
        auto& hand = engine::SceneObject::CreateWith<engine::RectTransform>("Hand", &object.GetTransform());
        view.HandImage = &static_cast<engine::RectTransform&>(hand.GetTransform());
        view.Text = &engine::SceneObject::Create("Text", &object.GetTransform()).AddComponent<engine::Text>();
        view.Text->SetText("initial");
        // Views start hidden; the controller shows one when it plays or resumes it, which the
        // tests read through ActiveSelf.
        object.SetActive(false);
        controller->_tutorialDictionary.Set(type, engine::Ref<TutorialBase>(&view));
        return view;
    }

    std::function<void()> Record(const std::string& name) {
        // The name is captured by value because the callback runs frames later, when the caller's
        // string may be gone.
        return [this, name] { completed.push_back(name); };
    }
    void Play(TutorialType type, const std::string& name, const std::string& text = "",
              std::shared_ptr<game::TutorialParam> param = nullptr) {
        controller->Play(type, Record(name), text, 1.0f, std::move(param));
    }
    // Listeners run inside Raise, so a hint's direct reactions can be checked right after the
    // call, with no frame in between.
    static void Press() { InputController::PressOccured().Raise(Vector3{10, 10, 0}); }
    static void Drag() { InputController::MoveOccured().Raise(Vector3{5, 0, 0}); }

    TutorialController* controller = nullptr;
    game::TapTutorial* tap = nullptr;
    game::DragTutorial* drag = nullptr;
    game::TapToTutorial* tapTo = nullptr;
    game::DragInfinityTutorial* loop = nullptr;
    std::vector<std::string> completed;
};

TEST_F(TutorialControllerTest, RefusesWhatItCannotPlayAndKeepsTheRunningOne) {
    Play(TutorialType::DragInfinityWithoutText, "missing");
    EXPECT_EQ(
        engine::Log::Count(LogType::Warning, "There is not a tutorial with type: DragInfinityWithoutText"),
        1u);
    EXPECT_EQ(controller->ActiveTutorial(), nullptr);

    // Stop and pause share one warning when nothing runs, hence the count of 2 below. Resume has a
    // message of its own.
    controller->StopActiveTutorial();
    controller->PauseActiveTutorial();
    EXPECT_EQ(engine::Log::Count(LogType::Warning, "There is not an active tutorial!"), 2u);
    controller->ResumeActiveTutorial();
    EXPECT_EQ(engine::Log::Count(LogType::Warning, "There is not a paused tutorial!"), 1u);

    Play(TutorialType::Tap, "tap");
    Play(TutorialType::Drag, "drag");
    EXPECT_EQ(engine::Log::Count(LogType::Warning, "There is a tutorial which is currently running!"), 1u);
    EXPECT_EQ(controller->ActiveTutorial(), tap);
    EXPECT_FALSE(drag->Object().ActiveSelf());
    // The drag comes first on purpose of the check: had the refused drag hint subscribed anyway,
    // "drag" would be in completed as well.
    Drag();
    Press();
    RunFrames(2);
    EXPECT_EQ(completed, (std::vector<std::string>{"tap"})) << "only the running one completes";
    EXPECT_EQ(controller->ActiveTutorial(), nullptr);
}

TEST_F(TutorialControllerTest, ATapEndsTheTapHintOnTheNextFrame) {
    Play(TutorialType::Tap, "tap");
    EXPECT_TRUE(tap->Object().ActiveSelf());
    RunFor(0.2);
    EXPECT_LT(tap->HandImage->LocalScale().x, 1.0f) << "the hand pulses";
    Press();
    EXPECT_TRUE(completed.empty()) << "the completion waits for the next frame";
    // The press itself restores the hand's size and removes the listener; only the completion is
    // left for the next frame. With the listener gone, the later press cannot complete the hint
    // twice.
    EXPECT_EQ(tap->HandImage->LocalScale(), Vector3::One());
    EXPECT_TRUE(InputController::PressOccured().Empty());
    RunFrames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"tap"}));
    EXPECT_FALSE(tap->Object().ActiveSelf());
    EXPECT_EQ(controller->ActiveTutorial(), nullptr);
    Press();
    RunFrames(2);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(TutorialControllerTest, AnEmptyTextKeepsTheShownTextAndASpaceBlanksIt) {
    struct Row {
        const char* given;
        const char* shown;
    } rows[] = {{"", "initial"}, {" ", " "}, {"Drag to play", "Drag to play"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        // Reset for each row, because the rows with a space and with a real text leave their own
        // text on the view.
        tap->Text->SetText("initial");
        Play(TutorialType::Tap, "tap", row.given);
        EXPECT_EQ(tap->Text->GetText(), row.shown);
        controller->StopActiveTutorial();
        RunFrames(1);
    }
    loop->Text->SetText("initial");
    controller->_tutorialDictionary.Set(TutorialType::DragInfinityWithoutText,
                                        engine::Ref<TutorialBase>(loop));
    // This view sits on the loop view's object and shares its text component, so a text written by
    // either would show there. Played with a real text, it must still leave "initial" in place.
    auto& plain = loop->Object().AddComponent<game::DragInfinityWithoutTextTutorial>();
    plain.Text = loop->Text;
    controller->_tutorialDictionary.Set(TutorialType::DragInfinityWithoutText,
                                        engine::Ref<TutorialBase>(&plain));
    Play(TutorialType::DragInfinityWithoutText, "plain", "Drag to play");
    EXPECT_EQ(loop->Text->GetText(), "initial");
}

TEST_F(TutorialControllerTest, APausedHintIgnoresTheGestureUntilResumed) {
    Play(TutorialType::Tap, "tap");
    controller->PauseActiveTutorial();
    EXPECT_FALSE(tap->Object().ActiveSelf());
    Press();
    RunFrames(2);
    EXPECT_TRUE(completed.empty());
    // Refused as if the tap hint were running: pausing hides a hint but does not free the
    // controller for another one.
    Play(TutorialType::Drag, "drag");
    EXPECT_EQ(controller->ActiveTutorial(), tap) << "a paused hint still holds the controller";
    controller->ResumeActiveTutorial();
    EXPECT_TRUE(tap->Object().ActiveSelf());
    Press();
    RunFrames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"tap"}));
    controller->ResumeActiveTutorial();
    EXPECT_FALSE(tap->Object().ActiveSelf()) << "resuming an ended hint shows nothing";
}

TEST_F(TutorialControllerTest, APausedHintCanBeStoppedAndTheNextOnePlays) {
    Play(TutorialType::Tap, "tap");
    controller->PauseActiveTutorial();
    controller->StopActiveTutorial();
    RunFrames(1);
    // A stop counts as a completion, even for a hint that is paused and hidden: its callback still
    // runs.
    EXPECT_EQ(completed, (std::vector<std::string>{"tap"}));
    EXPECT_EQ(controller->ActiveTutorial(), nullptr);
    Play(TutorialType::Drag, "drag");
    EXPECT_EQ(controller->ActiveTutorial(), drag);
    // The paused state must have gone with the stop; otherwise this call would bring the old tap
    // view back while the drag hint is running.
    controller->ResumeActiveTutorial();
    EXPECT_FALSE(tap->Object().ActiveSelf()) << "the stopped hint stays hidden";
}

TEST_F(TutorialControllerTest, APlayInTheFrameOfAStopCompletesTheStoppedHintFirst) {
    Play(TutorialType::Tap, "tap");
    controller->StopActiveTutorial();
    Play(TutorialType::Tap, "again");
    // No frame has run since the stop, yet "tap" must already be recorded when the second Play
    // returns. The same view is reused, so the first run has to be finished before the second one
    // takes over.
    EXPECT_EQ(completed, (std::vector<std::string>{"tap"}));
    EXPECT_EQ(controller->ActiveTutorial(), tap);
    EXPECT_TRUE(tap->Object().ActiveSelf());
    RunFrames(3);
    EXPECT_EQ(completed.size(), 1u) << "the first run's watcher does not end the second";
    Press();
    RunFrames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"tap", "again"}));
}

TEST_F(TutorialControllerTest, TheDragHandSwingsToBothSidesUntilADrag) {
    Play(TutorialType::Drag, "drag");
    engine::RectTransform& hand = *drag->HandImage;
    struct Row {
        double at;
        // One swing takes 2 s: out to 120 at 0.5 s, through the middle at 1 s, to -120 at 1.5 s
        // and back at 2 s. The row at 2.5 s repeats the first one and so shows that the swing
        // loops.
        float x;
    } rows[] = {{0.5, 120}, {1.0, 0}, {1.5, -120}, {2.0, 0}, {2.5, 120}};
    double now = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        // Runs only the time since the previous row; for the row at 1.5 that is 1.5 - 1.0 = 0.5 s.
        RunFor(row.at - now, 1.0 / 100);
        now = row.at;
        // At 0.01 s a frame the hand covers 2.4 units on average (120 in 50 frames), so a
        // tolerance of 4 allows for being about one frame off.
        EXPECT_NEAR(hand.AnchoredPosition().x, row.x, 4.0f);
    }
    Drag();
    RunFrames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"drag"}));
    const float stopped = hand.AnchoredPosition().x;
    RunFor(1.0);
    EXPECT_FLOAT_EQ(hand.AnchoredPosition().x, stopped) << "no swing behind the hidden view";
}

TEST_F(TutorialControllerTest, TheLoopHandWalksThePathAndGoesHomeOnADrag) {
    // Set before Play, as this is the place the hand must return to. It lies off the path, so it
    // cannot be mistaken for a point of the walk.
    loop->HandImage->SetPosition(Vector3{500, 500, 0});
    Play(TutorialType::DragInifinity, "loop");
    RunFor(1.0, 1.0 / 100);
    const Vector3 halfway = loop->HandImage->Position();
    // After 1 s the hand has walked the first of the two legs and stands at the corner.
    EXPECT_NEAR(halfway.x, 100.0f, 2.0f);
    EXPECT_NEAR(halfway.y, 0.0f, 2.0f);
    Drag();
    // Checked before any frame runs: the drag handler itself puts the hand back, while the
    // completion comes a frame later.
    EXPECT_EQ(loop->HandImage->Position(), (Vector3{500, 500, 0}));
    RunFrames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"loop"}));
}

TEST_F(TutorialControllerTest, TheTapHereHandStandsBelowItsButtonAndEndsOnItsClick) {
    auto& buttonObject = engine::SceneObject::CreateWith<engine::RectTransform>("Button");
    buttonObject.GetTransform().SetPosition(Vector3{300, 600, 0});
    auto& button = buttonObject.AddComponent<engine::Button>();
    std::vector<std::string> calls;
    // Added before the hint is played, so the button's own listener runs ahead of the hint's. The
    // order "button", "success" below depends on it.
    button.OnClick().AddListener(engine::Delegate<>::Wrap([&] { calls.push_back("button"); }));
    auto param = std::make_shared<game::TapToTutorialParam>();
    param->TargetButton = &button;
    param->OnSuccess = [&] { calls.push_back("success"); };
    tapTo->HandImage->SetSizeDelta(engine::Vector2{90, 90});

    Play(TutorialType::TapTo, "tapTo", "", param);
    // The hand is not shown at once on Play, but within the next 0.1 s. Its place is the button's
    // x and 30 units below the button's y: 600 - 30 = 570.
    EXPECT_FALSE(tapTo->HandImage->Object().ActiveSelf());
    RunFor(0.1);
    EXPECT_TRUE(tapTo->HandImage->Object().ActiveSelf());
    EXPECT_EQ(tapTo->HandImage->Position(), (Vector3{300, 570, 0}));
    Press();
    RunFrames(1);
    EXPECT_TRUE(completed.empty()) << "a press elsewhere is no tap on the button";

    ASSERT_TRUE(button.Click());
    // OnSuccess runs inside the click, whereas the controller's completion still waits for the
    // next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"button", "success"}));
    RunFrames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"tapTo"}));
    // The one listener left is the test's own, so the hint has taken its listener off the button
    // again.
    EXPECT_EQ(button.OnClick().ListenerCount(), 1u);

    Play(TutorialType::TapTo, "stopped", "", param);
    controller->StopActiveTutorial();
    RunFrames(1);
    button.Click();
    // The last entry before this click was "success". Finding "button" at the end proves both that
    // the click was heard and that no new "success" followed it.
    EXPECT_EQ(calls.back(), "button") << "a stopped hint no longer answers its button";
}

TEST_F(TutorialControllerTest, ViewsLeaveTheInputEventsWhenTheyGo) {
    Play(TutorialType::Tap, "tap");
    controller->PauseActiveTutorial();
    Press();
    // A paused hint ignores presses but stays subscribed, so destroying it in this state is the
    // case where a listener could be left behind.
    EXPECT_FALSE(InputController::PressOccured().Empty());
    // The views are children of the controller's object and go with it. The events are static and
    // live on, so a remaining listener would refer to a destroyed view.
    engine::SceneObject::Destroy(controller->Object());
    RunFrames(1);
    EXPECT_TRUE(InputController::PressOccured().Empty());
    EXPECT_TRUE(InputController::MoveOccured().Empty());
    RunFrames(2);
    // Being destroyed is not a completion: the callback is dropped, unlike after a stop.
    EXPECT_TRUE(completed.empty());
}

}  // namespace
