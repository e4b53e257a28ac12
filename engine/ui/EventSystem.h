#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Graphic* Target = nullptr;  // valid for the length of the call that found it
    int SortingOrder = 0;
    int Depth = 0;            // draw order within the canvases: higher is drawn later, on top
    bool WorldSpace = false;  // on a world-space canvas
    float Distance = 0.0f;    // world space: from the event camera to the hit, along the ray
    Vector3 WorldPosition;    // where the hit is in the world (screen space: the screen point)
};

// The interface hit test. A screen point hits every touch-catching graphic that is active and enabled, lies
// under an enabled canvas, is not shut off by a canvas group, and whose rectangle holds the point: on a
// screen-space canvas the point itself, on a world-space canvas the ray from its event camera through the
// point (hits behind the camera's near plane do not count).
class EventSystem {
  public:
    // Fills `results` (emptied first, its storage reused) with the hits, topmost first: screen-space
    // canvases above world-space ones; then higher canvas sorting order first; in world space the canvas
    // nearer the camera first; then later drawn first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    // Whether the point is over the interface (any hit, world-space canvases included).
    static bool IsPointerOverUI(Vector2 screenPoint);
    // A click at the point: the topmost hit's object, or its nearest parent, with a click handler takes it.
    // Returns whether a handler was found. An exception from a listener is logged and the frame goes on.
    static bool Click(Vector2 screenPoint);
};

}  // namespace engine
