#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Graphic* Target = nullptr;  // valid for the length of the call that found it
    int SortingOrder = 0;
    int Depth = 0;  // draw order within the canvases: higher is drawn later, on top
};

// The interface hit test. A screen point hits every touch-catching graphic that is active and enabled, lies
// under an enabled screen-space canvas, is not shut off by a canvas group, and whose rectangle holds the
// point. World-space canvases are not hit-tested.
class EventSystem {
  public:
    // Fills `results` (emptied first, its storage reused) with the hits, topmost first: higher canvas sorting
    // order first, then later drawn first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    // Whether the point is over the interface (any hit).
    static bool IsPointerOverUI(Vector2 screenPoint);
    // A click at the point: the topmost hit's object, or its nearest parent, with a click handler takes it.
    // Returns whether a handler was found. An exception from a listener is logged and the frame goes on.
    static bool Click(Vector2 screenPoint);
};

}  // namespace engine
