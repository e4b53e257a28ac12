#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// How the primary pointer stands in this frame.
//   None        not pressed, and not released this frame
//   Began       pressed this frame (also when it was released again within the same frame)
//   Moved       held, at another position than in the previous frame
//   Stationary  held where it was in the previous frame
//   Ended       released this frame
enum class PointerPhase { None, Began, Moved, Stationary, Ended };

// The primary pointer: mouse button 0, which a phone drives from its first touch. The device (or a test)
// reports presses, moves and releases as they happen; the next frame's input phase makes everything
// reported since the previous input phase the frame's state, so that a whole frame reads one state.
// Several reports between two frames add up as a device's events do: a press and a release in between give
// a frame in which the button went down and up and is not held; the position is the last one reported.
class Pointer {
  public:
    // The frame's state.
    static Vector3 Position();    // screen pixels, origin at the lower left, z = 0
    static bool GetButtonDown();  // went down this frame
    static bool GetButton();      // held at the end of this frame's reports (true in the frame of the press)
    static bool GetButtonUp();    // went up this frame
    static PointerPhase Phase();
    // Whether the frame's position is over a touch-catching interface element (EventSystem hit test).
    static bool IsOverUI();

    // Reports, seen from the next input phase on. A press moves the pointer to its point first; a press
    // while the button is held, or a release while it is not, only moves the pointer.
    static void Press(Vector2 screenPoint);
    static void MoveTo(Vector2 screenPoint);
    static void Release();
    static void Release(Vector2 screenPoint);
};

}  // namespace engine
