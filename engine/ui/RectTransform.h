#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// The placement of an interface element: a rectangle inside its parent's rectangle. Anchors are fractions of
// the parent's rectangle; the anchored position is the pivot's offset from the anchor reference point (the
// anchors blended by the pivot); the size delta is what the rectangle adds to the span of its anchors.
//
// The local position stays the one stored placement (so the plain transform operations keep working); the
// anchored position is read and written through it. Changing anchors, pivot or size keeps the anchored
// position of this element and of the rect transforms below it, as a layout would.
//
// Make an element with SceneObject::CreateWith<RectTransform>(name, parent).
class RectTransform : public Transform {
  public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // Sets both anchors to one point.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Makes the rectangle that wide (axis 0) or high (axis 1) whatever its anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 p);

    // The rectangle in the element's own local space (its lower-left corner relative to the pivot).
    Rect GetRect() const;
    // The rect transform of the parent, or null when the parent is a plain transform or there is none.
    RectTransform* ParentRect() const;
    // The rectangle's corners in world space: lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Whether a world point, seen along the z axis, falls inside the rectangle.
    bool ContainsWorldPoint(Vector3 worldPoint) const;
    // Where a ray (from a camera, say) meets the rectangle's plane inside the rectangle: the distance along
    // the unit direction. False when it meets it outside, behind the origin or not at all.
    bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;

  private:
    Vector2 AnchorReference() const;
    template <class Change>
    void Relayout(Change&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
