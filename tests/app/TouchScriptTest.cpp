/*
 * Checks the text form of touch events and their playback through the feeder. The script tests are
 * pure text work: a string is parsed into a list of events, or a list is written out and parsed
 * again. The feeder tests put one button on a canvas and send events to it in a fixed order: play
 * the events, run a frame, then call AfterFrame, which is where a click arrives. A shared counter
 * records the clicks, so each test compares totals that build up over its steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/run/TouchFeeder.h"
#include "app/run/TouchScript.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

namespace {

using app::TouchAction;
using app::TouchEvent;
using app::TouchScript;

// Parse gives either an error text or the events. An error is reported without stopping the test,
// and the empty list returned in its place then fails a caller's comparison with expected events
// too.
std::vector<TouchEvent> Events(std::string_view text) {
    auto parsed = TouchScript::Parse(text);
    if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
    return std::holds_alternative<std::vector<TouchEvent>>(parsed) ? std::get<std::vector<TouchEvent>>(parsed)
                                                                   : std::vector<TouchEvent>{};
}

TEST(TouchScriptTest, ReadsEveryActionAroundCommentsAndBlankLines) {
    // The layout is uneven on purpose: a comment after an event, a CRLF ending, tabs, a line of
    // spaces and no newline at the end. Two events share the time 0.5, so times may repeat, though
    // they may not go back.
    const auto events = Events(
        "# a drag and a tap\n"
        "\n"
        "0.5 press 540 960   # the finger goes down\r\n"
        "\t0.5\tmove 540.25 1060\n"
        "   \n"
        "3 release\n"
        "3.5 release 10 20\n"
        "1e1 tap 0 1919");
    // A release without a point is kept as nullopt, apart from one that names its place. Exact
    // comparison works because values such as 540.25 have an exact binary form.
    const std::vector<TouchEvent> expected{
        {0.5, TouchAction::Press, engine::Vector2{540, 960}},
        {0.5, TouchAction::Move, engine::Vector2{540.25f, 1060}},
        {3.0, TouchAction::Release, std::nullopt},
        {3.5, TouchAction::Release, engine::Vector2{10, 20}},
        {10.0, TouchAction::Tap, engine::Vector2{0, 1919}},
    };
    EXPECT_EQ(events, expected);
}

TEST(TouchScriptTest, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# only\n1 tap 5 5\nsoon tap 5 5", "line 3: 'soon' is not a time"},
        {"-1 tap 5 5", "line 1: '-1' is not a time"},
        {"nan tap 5 5", "line 1: 'nan' is not a time"},
        {"1s tap 5 5", "line 1: '1s' is not a time"},
        {"1", "line 1: an action"},
        {"\n1 swipe 5 5", "line 2: unknown action 'swipe'"},
        {"1 press", "line 1: press takes a screen point"},
        {"1 move 5", "line 1: move takes a screen point"},
        {"1 release 5", "line 1: release takes a screen point, x and y (or nothing)"},
        {"1 tap 5 5 5", "line 1: tap takes a screen point"},
        {"1 tap 5 inf", "line 1: '5 inf' is not a screen point"},
        {"1 tap 5 1e99", "line 1: '5 1e99' is not a screen point"},
        {"2 tap 5 5\n1 tap 5 5", "line 2: the time 1 is earlier than the line before's"},
    };
    for (const Case& c : cases) {
        const auto parsed = TouchScript::Parse(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        // rfind from position 0 can match only at the start, so an entry may give just the
        // beginning of the message.
        EXPECT_EQ(std::get<std::string>(parsed).rfind(c.error, 0), 0u)
            << c.text << " gave: " << std::get<std::string>(parsed);
    }
}

// A recorded session replays only when every time and point reads back to the very value it was played at.
TEST(TouchScriptTest, WrittenScriptsReadBackExactly) {
    // Sixtieths and thirds have no short decimal form, so rounded output would show up here. The
    // later times, from frame 216000 or 3600 seconds on, need digits both before and after the
    // point.
    const double frame = 1.0 / 60.0;
    const std::vector<TouchEvent> events{
        {0.0, TouchAction::Tap, engine::Vector2{540, 960}},
        {frame * 7, TouchAction::Press, engine::Vector2{1.0f / 3.0f, 1919.9999f}},
        {frame * 8, TouchAction::Move, engine::Vector2{-12.5f, 1e-7f}},
        {frame * 216000, TouchAction::Release, std::nullopt},
        {frame * 216001, TouchAction::Release, engine::Vector2{3, 4}},
    };
    const std::string text = TouchScript::Write(events);
    EXPECT_EQ(Events(text), events) << text;
    EXPECT_EQ(TouchScript::Write(Events(text)), text);
}

class TouchFeederTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& canvas = engine::SceneObject::CreateWith<engine::RectTransform>("canvas");
        canvas.AddComponent<engine::Canvas>();
        // 200 x 100 around the screen's middle (540, 960).
        auto& object =
            engine::SceneObject::CreateWith<engine::RectTransform>("button", &canvas.GetTransform());
        // The button covers x 440 to 640 and y 910 to 1010. The tests rely on these edges: (450,
        // 930) and (630, 1000) are on it, (540, 1100) and (100, 100) are off it.
        object.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
        object.AddComponent<engine::Image>();
        button = &object;
        object.AddComponent<engine::Button>().OnClick().AddListener(
            engine::Delegate<>::Wrap([this] { ++clicks; }));
    }

    // Plays the events before one frame, then delivers what the frame's release made.
    void Frame(const std::vector<TouchEvent>& events) {
        // The whole list goes in ahead of a single frame, so a press and a release in one list
        // fall within the same frame. Separate calls spread them over several.
        for (const TouchEvent& event : events) feeder.Play(event);
        RunFrames(1);
        feeder.AfterFrame();
    }

    app::TouchFeeder feeder;
    engine::SceneObject* button = nullptr;
    int clicks = 0;
};

TEST_F(TouchFeederTest, ATapOrAPressAndReleaseOnOneButtonClicksItAfterTheFrame) {
    // The steps of Frame are written out here so that the pointer can be checked between the frame
    // and the click.
    feeder.Play({0, TouchAction::Tap, engine::Vector2{540, 960}});
    RunFrames(1);
    // The frame saw the finger go down and up over the button; the click comes after it.
    EXPECT_TRUE(engine::Pointer::GetButtonDown());
    EXPECT_TRUE(engine::Pointer::GetButtonUp());
    EXPECT_TRUE(engine::Pointer::IsOverUI());
    EXPECT_EQ(clicks, 0);
    feeder.AfterFrame();
    EXPECT_EQ(clicks, 1);
    // A release is good for one click: calling AfterFrame again without a new one leaves the count
    // at 1.
    feeder.AfterFrame();
    EXPECT_EQ(clicks, 1);

    // The finger goes down near one corner, leaves the button for a frame and comes up near the
    // opposite corner. Only the two ends decide the click, not the path between them.
    Frame({{0, TouchAction::Press, engine::Vector2{450, 930}}});
    Frame({{0, TouchAction::Move, engine::Vector2{2000, 2000}}});
    EXPECT_EQ(engine::Pointer::Position(), (engine::Vector3{2000, 2000, 0}));
    // Back on the button; the release lifts where the finger last was.
    Frame({{0, TouchAction::Move, engine::Vector2{630, 1000}}, {0, TouchAction::Release, std::nullopt}});
    EXPECT_EQ(clicks, 2);
}

TEST_F(TouchFeederTest, NoClickOffTheButtonOrOnAButtonThatWentDuringTheFrame) {
    // Pressed off it, released on it; pressed on it, released off it.
    Frame({{0, TouchAction::Press, engine::Vector2{100, 100}},
           {0, TouchAction::Release, engine::Vector2{540, 960}}});
    Frame({{0, TouchAction::Press, engine::Vector2{540, 960}}});
    Frame({{0, TouchAction::Release, engine::Vector2{540, 1100}}});
    EXPECT_EQ(clicks, 0);

    // A button gone between the release and the click takes none, and nothing takes it in its place.
    feeder.Play({0, TouchAction::Tap, engine::Vector2{540, 960}});
    // The button must go after the tap is played and before AfterFrame. Switched off any earlier,
    // it would not have been there to be touched at all.
    button->SetActive(false);
    RunFrames(1);
    feeder.AfterFrame();
    EXPECT_EQ(clicks, 0);
    // A second press while held, and a release while not, only move the finger.
    button->SetActive(true);
    // If the second press counted as a new one, the release at (540, 960) would click. The touch
    // still belongs to the press at (100, 100), off the button, so the count stays 0.
    Frame({{0, TouchAction::Press, engine::Vector2{100, 100}},
           {0, TouchAction::Press, engine::Vector2{540, 960}}});
    Frame({{0, TouchAction::Release, std::nullopt}, {0, TouchAction::Release, engine::Vector2{540, 960}}});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
