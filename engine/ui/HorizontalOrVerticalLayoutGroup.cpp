/*
 * Shares out a row or column among its children. ChildSizes gives one child's wishes, Totals
 * combines them into what the group reports to its own parent, and Arrange turns the same figures
 * into placements. Because both use ChildSizes, what the group asks for and how it spends the room
 * stay consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   int axis) const {
    Sizes s;
    if (control_[axis]) {
        s.Min = LayoutUtility::GetMinSize(child, axis);
        s.Preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.Flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        engine::Rect r = child.GetRect();
        s.Min = s.Preferred = axis == 0 ? r.width : r.height;
    }
    // Applies to uncontrolled children too: their slot grows while they keep their own size.
    if (expand_[axis]) s.Flexible = std::max(s.Flexible, 1.0f);
    return s;
}

// Along the row sizes add up; across it the largest child decides. Padding is counted once in the
// minimum and preferred totals, so an empty group asks for its padding alone.
HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    const float pad = PaddingOn(axis);
    Sizes t{pad, pad, 0.0f};
    const auto children = Children();
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        if (Across(axis)) {
            t.Min = std::max(t.Min, s.Min + pad);
            t.Preferred = std::max(t.Preferred, s.Preferred + pad);
            t.Flexible = std::max(t.Flexible, s.Flexible);
        } else {
            t.Min += s.Min + spacing_;
            t.Preferred += s.Preferred + spacing_;
            t.Flexible += s.Flexible;
        }
    }
    // The loop adds a gap after every child, one more than there are between them.
    if (!Across(axis) && !children.empty()) {
        t.Min -= spacing_;
        t.Preferred -= spacing_;
    }
    t.Preferred = std::max(t.Min, t.Preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis, std::vector<Placement>& out) const {
    const float size = Size(axis);
    const float align = AlignmentOn(axis);
    const bool sized = control_[axis];
    const auto children = Children();
    if (Across(axis)) {
        const float inner = size - PaddingOn(axis);
        for (RectTransform* child : children) {
            Sizes s = ChildSizes(*child, axis);
            // With 200 inside the padding, a child of minimum 50 and preferred 120 gets 120, or
            // all 200 if flexible. A minimum above 200 wins and overflows.
            const float room =
                std::clamp(inner, s.Min, std::max(s.Min, s.Flexible > 0.0f ? size : s.Preferred));
            const float start = StartOffset(axis, room);
            if (sized) {
                out.push_back({child, start, room, true});
            } else {
                engine::Rect r = child->GetRect();
                const float own = axis == 0 ? r.width : r.height;
                out.push_back({child, start + (room - own) * align, 0.0f, false});
            }
        }
        return;
    }
    const Sizes total = Totals(axis);
    float pos = axis == 0 ? Padding().Left : Padding().Top;
    float perFlexible = 0.0f;
    const float surplus = size - total.Preferred;
    if (surplus > 0.0f) {
        // StartOffset is given the content without padding, while the total includes it, hence the
        // subtraction.
        if (total.Flexible == 0.0f)
            pos = StartOffset(axis, total.Preferred - PaddingOn(axis));
        else
            perFlexible = surplus / total.Flexible;
    }
    // Places every child at the same fraction between minimum and preferred: totals of 100 and 300
    // in a size of 200 give 0.5. Below the total minimum it stays 0, and the children overflow
    // rather than shrink further.
    float lerp = 0.0f;
    if (total.Min != total.Preferred)
        lerp = std::clamp((size - total.Min) / (total.Preferred - total.Min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        // A surplus of 100 over flexible weights 1 and 3 adds 25 and 75.
        const float slot = s.Min + (s.Preferred - s.Min) * lerp + s.Flexible * perFlexible;
        if (sized) {
            out.push_back({child, pos, slot, true});
        } else {
            engine::Rect r = child->GetRect();
            const float own = axis == 0 ? r.width : r.height;
            out.push_back({child, pos + (slot - own) * align, 0.0f, false});
        }
        // Advances by the slot, so an uncontrolled child's own size does not shift its neighbours.
        pos += slot + spacing_;
    }
}

}  // namespace engine
