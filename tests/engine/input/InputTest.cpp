/*
 * Reports key presses and mouse moves, steps the engine with RunFrames and reads what the game
 * would see in that frame. Reports take effect only when a frame runs, while the cursor and
 * multi-touch switches hold until they are set again or the process state is reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Input;
using engine::KeyCode;

class InputTest : public testsupport::EngineTest {};

TEST_F(InputTest, EachKeyIsDownForTheOneFrameAfterItsPressAndNoOther) {
    const std::vector<KeyCode> pressed = {KeyCode::Alpha3, KeyCode::A, KeyCode::K, KeyCode::Space};
    // Alpha2 and L are the neighbours of the pressed Alpha3 and K, so a key lookup that is off by
    // one would be caught.
    const std::vector<KeyCode> others = {KeyCode::Alpha2, KeyCode::L, KeyCode::Escape, KeyCode::Z};
    for (KeyCode k : pressed) Input::PressKey(k);
    // No frame has run since the presses, so they are still pending.
    for (KeyCode k : pressed) EXPECT_FALSE(Input::GetKeyDown(k));
    RunFrames(1);
    for (KeyCode k : pressed) EXPECT_TRUE(Input::GetKeyDown(k)) << static_cast<int>(k);
    for (KeyCode k : others) EXPECT_FALSE(Input::GetKeyDown(k)) << static_cast<int>(k);
    RunFrames(1);
    for (KeyCode k : pressed) EXPECT_FALSE(Input::GetKeyDown(k)) << static_cast<int>(k);
}

TEST_F(InputTest, TheMouseMovesWithoutAPressAndThePointerAndTouchSwitchesHold) {
    engine::Pointer::MoveTo({120, 340});
    RunFrames(1);
    EXPECT_EQ(Input::MousePosition(), (engine::Vector3{120, 340, 0}));
    EXPECT_FALSE(engine::Pointer::GetButton());

    EXPECT_TRUE(engine::Cursor::Visible());
    EXPECT_TRUE(Input::MultiTouchEnabled());
    engine::Cursor::SetVisible(false);
    Input::SetMultiTouchEnabled(false);
    // A frame passes to show that the switches, unlike key presses, are not cleared by it.
    RunFrames(1);
    EXPECT_FALSE(engine::Cursor::Visible());
    EXPECT_FALSE(Input::MultiTouchEnabled());
    engine::Engine::ResetProcessState();
    EXPECT_TRUE(engine::Cursor::Visible());
    EXPECT_TRUE(Input::MultiTouchEnabled());
}

}  // namespace
