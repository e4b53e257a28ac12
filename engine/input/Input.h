#pragma once

namespace engine {

// The device keys the game reads. Escape is also what the device's back key reports.
enum class KeyCode {
    Escape,
};

// Key presses, frame by frame. The device (or a test) reports a press with PressKey; the next frame's input
// phase makes it the frame's state, so GetKeyDown is true from that input phase to the next one.
class Input {
  public:
    // Pressed in this frame.
    static bool GetKeyDown(KeyCode key);
    // A press, seen from the next frame's input phase on (for that one frame).
    static void PressKey(KeyCode key);
};

}  // namespace engine
