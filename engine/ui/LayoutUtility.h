#pragma once

namespace engine {

class RectTransform;

// What the layout sources on an element's object (images, texts, layout groups, layout elements) say about
// its size; axis 0 is the width, 1 the height. Disabled sources have no say; with none, sizes are 0. The
// preferred size is never below the minimum.
class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    // Whether a layout group leaves the element alone (an enabled layout element that ignores layout).
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
