#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The device keys the game reads: Escape (also what the device's back key reports), Space, the top-row
// digits and the letters.
enum class KeyCode {
    Escape,
    Space,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// Key presses, frame by frame. The device (or a test) reports a press with PressKey; the next frame's input
// phase makes it the frame's state, so GetKeyDown is true from that input phase to the next one.
class Input {
  public:
    // Pressed in this frame.
    static bool GetKeyDown(KeyCode key);
    // A press, seen from the next frame's input phase on (for that one frame).
    static void PressKey(KeyCode key);

    // The mouse, which is the primary pointer (Pointer): its position in this frame, in screen pixels.
    static Vector3 MousePosition();

    // Whether the device reports more than the first touch. Only the first touch drives the pointer either
    // way; the switch is kept for the game to set and read. On by default.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
