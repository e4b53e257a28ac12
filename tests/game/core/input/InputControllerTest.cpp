#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/core/input/InputController.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace game;
using engine::Pointer;
using engine::Vector3;

struct Raised {
    std::string event;
    Vector3 value;
    bool operator==(const Raised&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Raised& r) {
    return os << r.event << "(" << r.value.x << ", " << r.value.y << ")";
}

class InputControllerTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1000, 2000);
        input = &engine::SceneObject::Create("Input").AddComponent<InputController>();
        Record(InputController::PressOccured(), "press");
        Record(InputController::PressContinues(), "hold");
        Record(InputController::MoveOccured(), "move");
        Record(InputController::PressCancelled(), "release");
        Record(InputController::Tapped(), "tap");
        RunFrames(1);  // the controller starts
    }

    void Record(engine::Event<Vector3>& e, std::string name) {
        e.Subscribe(engine::Delegate<Vector3>::Wrap([this, name](Vector3 v) {
            raised.push_back({name, v});
        }));
    }

    // One frame; what it raised.
    std::vector<Raised> Frame() {
        raised.clear();
        RunFrames(1);
        return raised;
    }

    // A touch-catching button in the middle of the screen: 200 x 100 around (500, 1000).
    void AddButton() {
        auto& canvas = engine::SceneObject::CreateWith<engine::RectTransform>("canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& button =
            engine::SceneObject::CreateWith<engine::RectTransform>("button", &canvas.GetTransform());
        static_cast<engine::RectTransform&>(button.GetTransform()).SetSizeDelta({200, 100});
        button.AddComponent<engine::Image>();
    }

    InputController* input = nullptr;
    std::vector<Raised> raised;
};

using R = std::vector<Raised>;

TEST_F(InputControllerTest, PressHoldMoveAndReleaseFrameByFrame) {
    Pointer::Press({100, 100});
    EXPECT_EQ(Frame(), (R{{"press", {100, 100, 0}}, {"hold", {100, 100, 0}}}));
    EXPECT_EQ(Frame(), (R{{"hold", {100, 100, 0}}}));

    // Each move carries only the movement since the previous one.
    Pointer::MoveTo({130, 90});
    EXPECT_EQ(Frame(), (R{{"hold", {130, 90, 0}}, {"move", {30, -10, 0}}}));
    Pointer::MoveTo({140, 90});
    EXPECT_EQ(Frame(), (R{{"hold", {140, 90, 0}}, {"move", {10, 0, 0}}}));
    // Less than 0.00001 pixel is no move.
    Pointer::MoveTo({140.000001f, 90});
    EXPECT_EQ(Frame(), (R{{"hold", {140.000001f, 90, 0}}}));

    // The drag came to rest before the release: a tap at the last held position.
    Pointer::Release({140, 90});
    EXPECT_EQ(Frame(), (R{{"release", {140, 90, 0}}, {"tap", {140.000001f, 90, 0}}}));
    EXPECT_EQ(Frame(), R{});

    // A press and release inside one frame.
    Pointer::Press({300, 300});
    Pointer::Release({300, 300});
    EXPECT_EQ(Frame(), (R{{"press", {300, 300, 0}}, {"release", {300, 300, 0}}, {"tap", {300, 300, 0}}}));
}

TEST_F(InputControllerTest, APressOverTheInterfaceRaisesOnlyItsReleaseAndTheTapTest) {
    AddButton();
    // A first press outside leaves its reference point behind.
    Pointer::Press({500, 1500});
    Frame();
    Pointer::Release({520, 1500});
    Frame();

    Clock();  // the clock moves by one frame per Frame()
    Pointer::Press({500, 1000});
    EXPECT_EQ(Frame(), R{});
    const float uiPress = InputController::LastUIInputTime();
    EXPECT_FLOAT_EQ(uiPress, static_cast<float>(engine::Time::GameTime()));
    EXPECT_LT(InputController::LastInputTime(), uiPress);
    // Dragging off the button changes nothing: the press began over it.
    Pointer::MoveTo({400, 1500});
    EXPECT_EQ(Frame(), R{});
    // The release is tested against the old reference point (500, 1500): y is within the threshold.
    Pointer::Release({900, 1502});
    EXPECT_EQ(Frame(), (R{{"release", {900, 1502, 0}}, {"tap", {500, 1500, 0}}}));
    EXPECT_FLOAT_EQ(InputController::LastInputTime(), static_cast<float>(engine::Time::GameTime()));

    // A press over the button that is released away from the old reference point on both axes is no tap.
    Pointer::Press({500, 1000});
    Frame();
    Pointer::Release({480, 990});
    EXPECT_EQ(Frame(), (R{{"release", {480, 990, 0}}}));
}

TEST_F(InputControllerTest, TapTestPassesWhenEitherAxisIsWithinTheThreshold) {
    struct Case {
        Vector3 release;
        bool tap;
    };
    const Vector3 reference{500, 500, 0};
    const std::vector<Case> cases = {
        {{600, 502, 0}, true},   // 100 to the right, 2 above
        {{502, 600, 0}, true},   // the other axis
        {{506, 506, 0}, false},  // 6 away on both
        {{505, 505, 0}, false},  // exactly the threshold is outside it
        {{504.9f, 900, 0}, true}, {{494, 494, 0}, false}, {{500, 500, 0}, true},
    };
    for (const Case& c : cases) {
        Pointer::Press({reference.x, reference.y});
        Frame();
        Pointer::Release({c.release.x, c.release.y});
        // The release step itself moves the pointer: the held frames saw only the press point.
        R expected{{"release", c.release}};
        if (c.tap) expected.push_back({"tap", reference});
        EXPECT_EQ(Frame(), expected) << c.release.x << ", " << c.release.y;
    }

    // The threshold is a component setting.
    input->SetSwipeThreshold(10);
    Pointer::Press({500, 500});
    Frame();
    Pointer::Release({509, 509});
    EXPECT_EQ(Frame(), (R{{"release", {509, 509, 0}}, {"tap", {500, 500, 0}}}));
}

TEST_F(InputControllerTest, ForcePointerUpEndsThePressAtTheCurrentPosition) {
    // Nothing pressed: still a release, and a tap against the reference point (the origin).
    Pointer::MoveTo({3, 800});
    Frame();
    raised.clear();
    input->ForcePointerUp();
    EXPECT_EQ(raised, (R{{"release", {3, 800, 0}}, {"tap", {0, 0, 0}}}));

    // During a press: the hold ends at once, and the real release later is one more release.
    Pointer::Press({200, 200});
    Frame();
    Pointer::MoveTo({260, 260});
    Frame();
    raised.clear();
    input->ForcePointerUp();
    EXPECT_EQ(raised, (R{{"release", {260, 260, 0}}, {"tap", {260, 260, 0}}}));
    Pointer::MoveTo({300, 300});
    EXPECT_EQ(Frame(), R{});
    Pointer::Release();
    EXPECT_EQ(Frame(), (R{{"release", {300, 300, 0}}}));
}

TEST_F(InputControllerTest, InputTimesFollowPressesMovesReleasesAndTaps) {
    auto now = [] { return static_cast<float>(engine::Time::GameTime()); };
    RunFrames(3);
    EXPECT_FLOAT_EQ(InputController::LastInputTime(), 0.0f);
    Pointer::Press({100, 100});
    Frame();
    const float pressed = now();
    EXPECT_FLOAT_EQ(InputController::LastInputTime(), pressed);
    // Held without moving: no input.
    RunFrames(5);
    EXPECT_FLOAT_EQ(InputController::LastInputTime(), pressed);
    EXPECT_NEAR(InputController::TimePassedFromLastInput(), 5 * kFrame, 1e-5);
    Pointer::MoveTo({200, 200});
    Frame();
    EXPECT_FLOAT_EQ(InputController::LastInputTime(), now());
    RunFrames(2);
    Pointer::Release();
    Frame();
    EXPECT_FLOAT_EQ(InputController::LastInputTime(), now());
    EXPECT_FLOAT_EQ(InputController::LastTapTime(), now());
    EXPECT_FLOAT_EQ(InputController::LastUIInputTime(), 0.0f);
}

}  // namespace
