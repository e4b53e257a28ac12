/*
 * Feeds press, move and release reports to Pointer and checks the state it shows after each frame.
 * Reports made between two frames are gathered and applied together by the next one, which sets
 * the phase, the down and up edges, the held flag and the position. Most tests therefore report,
 * call RunFrames(1) and compare a snapshot; the hit test against the interface uses the same frame
 * position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Pointer;
using engine::PointerPhase;
using engine::Vector2;
using engine::Vector3;

class PointerTest : public testsupport::EngineTest {};

// One frame's pointer state taken together; down and up are edges, while held is the state at the
// end of the frame.
struct FrameState {
    PointerPhase phase;
    bool down, held, up;
    Vector3 position;
};

FrameState Read() {
    return {Pointer::Phase(), Pointer::GetButtonDown(), Pointer::GetButton(), Pointer::GetButtonUp(),
            Pointer::Position()};
}

void ExpectFrame(const FrameState& s, PointerPhase phase, bool down, bool held, bool up, Vector3 position) {
    EXPECT_EQ(s.phase, phase);
    EXPECT_EQ(s.down, down);
    EXPECT_EQ(s.held, held);
    EXPECT_EQ(s.up, up);
    EXPECT_EQ(s.position, position);
}

TEST_F(PointerTest, TimelineOfPressMoveAndReleaseFrameByFrame) {
    ExpectFrame(Read(), PointerPhase::None, false, false, false, {0, 0, 0});

    Pointer::Press({100, 200});
    // A report waits for the next input phase.
    ExpectFrame(Read(), PointerPhase::None, false, false, false, {0, 0, 0});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Began, true, true, false, {100, 200, 0});
    // With no new report the down edge goes away after its one frame and the phase falls to
    // Stationary, while the button stays held.
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Stationary, false, true, false, {100, 200, 0});

    Pointer::MoveTo({110, 190});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Moved, false, true, false, {110, 190, 0});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Stationary, false, true, false, {110, 190, 0});

    // A release carries its own position, so the pointer moves to x 120 in the frame in which it
    // ends.
    Pointer::Release({120, 190});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Ended, false, false, true, {120, 190, 0});
    RunFrames(1);
    // The position outlasts the press; only the phase and the up edge are cleared.
    ExpectFrame(Read(), PointerPhase::None, false, false, false, {120, 190, 0});

    // Hovering moves the pointer without a press.
    Pointer::MoveTo({5, 5});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::None, false, false, false, {5, 5, 0});
}

TEST_F(PointerTest, ReportsBetweenTwoFramesAddUp) {
    // A tap within one frame: down and up in the same frame, not held.
    Pointer::Press({10, 10});
    Pointer::Release({12, 10});
    RunFrames(1);
    // Began wins over Ended when both edges fall in one frame, and the position is that of the
    // last report, (12, 10).
    ExpectFrame(Read(), PointerPhase::Began, true, false, true, {12, 10, 0});

    // A second press while held only moves the pointer; a release while not held likewise.
    Pointer::Press({20, 20});
    // Puts the first press in a frame of its own, so that the second one arrives while the button
    // is already held.
    RunFrames(1);
    Pointer::Press({30, 30});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Moved, false, true, false, {30, 30, 0});
    Pointer::Release();
    // The button is already up here, so this adds no second edge and only carries the position to
    // (40, 40).
    Pointer::Release({40, 40});
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::Ended, false, false, true, {40, 40, 0});

    // Release and press again between two frames: both edges, held at the end.
    Pointer::Press({50, 50});
    RunFrames(1);
    Pointer::Release();
    Pointer::Press({60, 60});
    RunFrames(1);
    // Same phase as for the tap, but held is true because the press came last.
    ExpectFrame(Read(), PointerPhase::Began, true, true, true, {60, 60, 0});
}

TEST_F(PointerTest, OverTheInterfaceFollowsTheHitTestAtTheFramePosition) {
    // The press at (500, 1000) is the middle of this screen, where the 200 by 100 button sits. The
    // later move to y 1200 is 200 away from the middle, well past the button's half height of 50.
    engine::Screen::SetResolution(1000, 2000);
    auto& canvas = engine::SceneObject::CreateWith<engine::RectTransform>("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& button = engine::SceneObject::CreateWith<engine::RectTransform>("button", &canvas.GetTransform());
    static_cast<engine::RectTransform&>(button.GetTransform()).SetSizeDelta({200, 100});
    auto& image = button.AddComponent<engine::Image>();

    Pointer::Press({500, 1000});
    EXPECT_FALSE(Pointer::IsOverUI());  // still at the old frame position
    RunFrames(1);
    EXPECT_TRUE(Pointer::IsOverUI());
    image.SetRaycastTarget(false);
    // No frame runs in between: the hit test looks at the graphics as they are at the call, and
    // only the position waits for a frame.
    EXPECT_FALSE(Pointer::IsOverUI());
    image.SetRaycastTarget(true);
    Pointer::MoveTo({500, 1200});
    RunFrames(1);
    EXPECT_FALSE(Pointer::IsOverUI());
}

TEST_F(PointerTest, AProcessResetForgetsHeldState) {
    Pointer::Press({10, 10});
    RunFrames(1);
    ASSERT_TRUE(Pointer::GetButton());
    engine::Engine::ResetProcessState();
    ExpectFrame(Read(), PointerPhase::None, false, false, false, {0, 0, 0});
    // A further frame shows that no report from before the reset comes through late.
    RunFrames(1);
    ExpectFrame(Read(), PointerPhase::None, false, false, false, {0, 0, 0});
}

}  // namespace
