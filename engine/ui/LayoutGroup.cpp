/*
 * Turns the placements a derived group computes into changes on its children's rect transforms.
 * SetLayout asks Arrange for one axis, compares the answer with the last one kept for that axis
 * and hands each placement to Apply. The remaining helpers supply the children, sizes and offsets
 * an Arrange can build on.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::Rect() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (const auto& child : Object().Children()) {
        if (!child->ActiveInHierarchy() || child->IsPendingDestroy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&child->GetTransform());
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::Size(int axis) const {
    const RectTransform* rt = Rect();
    if (!rt) return 0.0f;
    engine::Rect r = rt->GetRect();
    return axis == 0 ? r.width : r.height;
}

float LayoutGroup::AlignmentOn(int axis) const {
    // The values run row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1 across and
    // 5 / 3 = 1 gives 0.5 down.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    // With width 200, padding 10 on each side and a centred block of 100, 80 is left over and the
    // block starts at 10 + 40 = 50. An oversized block makes the surplus negative.
    const float surplus = Size(axis) - (required + PaddingOn(axis));
    return (axis == 0 ? padding_.Left : padding_.Top) + surplus * AlignmentOn(axis);
}

void LayoutGroup::SetLayout(int axis, bool force) {
    if (!Rect()) return;
    scratch_.clear();
    Arrange(axis, scratch_);
    std::vector<Placement>& last = applied_[axis & 1];
    if (!force && scratch_ == last) return;
    for (const Placement& p : scratch_) Apply(p, axis);
    last = scratch_;
}

void LayoutGroup::Apply(const Placement& p, int axis) {
    RectTransform& rt = *p.Child;
    // Read before the anchors collapse to one edge, because an unsized child keeps the size its
    // anchor span helped to make.
    const engine::Rect before = rt.GetRect();
    const float size = p.Sized ? p.Size : (axis == 0 ? before.width : before.height);
    // Anchored to the parent's left edge (width) or top edge (height), so the position is an inset.
    Vector2 min = rt.AnchorMin(), max = rt.AnchorMax();
    if (axis == 0)
        min.x = max.x = 0.0f;
    else
        min.y = max.y = 1.0f;
    if (!(min == rt.AnchorMin() && max == rt.AnchorMax())) rt.SetAnchors(min, max);
    Vector2 delta = rt.SizeDelta();
    (axis == 0 ? delta.x : delta.y) = size;
    if (!(delta == rt.SizeDelta())) rt.SetSizeDelta(delta);
    Vector2 at = rt.AnchoredPosition();
    const Vector2 pivot = rt.Pivot();
    if (axis == 0)
        at.x = p.Position + size * pivot.x;
    else
        at.y = -p.Position - size * (1.0f - pivot.y);
    rt.SetAnchoredPosition(at);
}

}  // namespace engine
