/*
 * Asks LayoutUtility for the minimum or preferred size of its own object on one axis and resizes
 * the rectangle to it, leaving objects with a plain transform alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis, bool /*force*/) {
    auto* rt = dynamic_cast<RectTransform*>(&GetTransform());
    const FitMode mode = fit_[axis & 1];
    if (!rt || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    const Rect r = rt->GetRect();
    // Writes only on a difference, so a settled rectangle is not touched again.
    if ((axis == 0 ? r.width : r.height) != size) rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
