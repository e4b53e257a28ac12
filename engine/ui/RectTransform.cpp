/*
 * Computes an element's rectangle from its parent's size, its anchors and its size delta, and
 * converts between the stored local position and the anchored position. Sizes are worked out
 * afresh on each call by walking up the parents; nothing is cached. Setters of anchors, pivot and
 * size go through Relayout, which restores the anchored positions that the change would otherwise
 * shift. The world-space queries build on the same local rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}

// Goes down through rect transforms only. Under a plain transform the walk stops, because a rect
// transform there has no parent rectangle and its anchor reference stays zero whatever changes
// above.
void CollectRects(const RectTransform& rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (const auto& child : rt.Object().Children())
        if (auto* c = dynamic_cast<RectTransform*>(&child->GetTransform())) {
            out.emplace_back(c, c->AnchoredPosition());
            CollectRects(*c, out);
        }
}
}  // namespace

template <class Change>
void RectTransform::Relayout(Change&& change) {
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    // Anchored positions are derived from the local position and the current anchor reference, so
    // they must be read before the change; afterwards the same local positions would yield
    // different values.
    kept.emplace_back(this, AnchoredPosition());
    CollectRects(*this, kept);
    change();
    for (auto& [rt, anchored] : kept) rt->SetAnchoredPosition(anchored);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = Parent();
    return p ? dynamic_cast<RectTransform*>(p) : nullptr;
}

Rect RectTransform::GetRect() const {
    Vector2 parentSize;
    if (const RectTransform* p = ParentRect()) parentSize = p->GetRect().Size();
    // In a parent 400 wide, anchors 0 and 1 with a size delta of -20 give 380, and a pivot of 0.5
    // puts the left edge at -190. Without a parent rectangle the size delta alone is the size.
    float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = ParentRect();
    if (!p) return {};
    Rect pr = p->GetRect();
    // For a parent 400 wide whose left edge is at -200, anchors 0 and 1 blended by a pivot of 0.25
    // give -200 + 100 = -100.
    return {pr.x + pr.width * Blend(anchorMin_.x, anchorMax_.x, pivot_.x),
            pr.y + pr.height * Blend(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
    Vector3 lp = LocalPosition();
    Vector2 ref = AnchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference();
    SetLocalPosition({ref.x + p.x, ref.y + p.y, LocalPosition().z});
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Vector2 a = AnchoredPosition();
    return {a.x, a.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    Vector2 ref = AnchorReference();
    SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Relayout([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Relayout([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors change inside one Relayout, so the subtree is walked once and is never
    // repositioned for a half-changed pair.
    Relayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    Relayout([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Relayout([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* p = ParentRect()) parentSize = p->GetRect().Size();
    Vector2 delta = sizeDelta_;
    // In a parent 400 wide with anchors spanning half of it, a width of 300 needs a delta of 300 -
    // 200 = 100. The result holds for the parent's present size; a later resize of the parent
    // changes it again.
    if (axis == 0)
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    Rect r = GetRect();
    corners[0] = TransformPoint({r.XMin(), r.YMin(), 0.0f});
    corners[1] = TransformPoint({r.XMin(), r.YMax(), 0.0f});
    corners[2] = TransformPoint({r.XMax(), r.YMax(), 0.0f});
    corners[3] = TransformPoint({r.XMax(), r.YMin(), 0.0f});
}

bool RectTransform::ContainsWorldPoint(Vector3 worldPoint) const {
    // A rectangle squashed to nothing on either axis (a popup scaled to zero) covers no point.
    Vector3 s = LossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    // The point takes the element's own z first, so its depth has no influence on the answer.
    Vector3 onPlane{worldPoint.x, worldPoint.y, Position().z};
    Vector3 local = InverseTransformPoint(onPlane);
    return GetRect().Contains({local.x, local.y});
}

bool RectTransform::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
    Vector3 s = LossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    const Vector3 normal = Rotation() * Vector3::Forward();
    const float facing = Vector3::Dot(direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;  // along the plane
    // The normal's sign cancels out in this division, so the rectangle can be hit from either
    // side. The result is a distance only if the direction has unit length.
    const float t = Vector3::Dot(Position() - origin, normal) / facing;
    if (!(t >= 0.0f)) return false;
    Vector3 local = InverseTransformPoint(origin + direction * t);
    if (!GetRect().Contains({local.x, local.y})) return false;
    // Written only on a hit; on every false return the caller's value is left untouched.
    distance = t;
    return true;
}

}  // namespace engine
