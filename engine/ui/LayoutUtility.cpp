/*
 * Answers how big an element wants to be by polling the layout sources among its object's
 * components. The three size queries share one selection rule and differ only in the value they
 * read from a source.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A source at priority 1 saying 50 beats one at priority 0 saying 80, while two at the same
// priority saying 30 and 80 give 80.
template <class Get>
float Decide(const RectTransform& rect, Get get) {
    int priority = std::numeric_limits<int>::min();
    float value = -1.0f;
    for (const auto& c : rect.Object().Components()) {
        auto* source = dynamic_cast<ILayoutElement*>(c.get());
        if (!source) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->Enabled()) continue;
        float v = get(*source);
        // Written as a negated test so that NaN is skipped along with negative values. A skipped
        // source doesn't raise the priority, so a lower one can still decide.
        if (!(v >= 0.0f)) continue;
        int p = source->LayoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
    return value < 0.0f ? 0.0f : value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Decide(rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // Minimum and preferred may be decided by different sources, so the larger is taken here.
    return std::max(GetMinSize(rect, axis),
                    Decide(rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Decide(rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (LayoutElement* e : rect.Object().GetComponents<LayoutElement>())
        if (e->Enabled() && e->IgnoreLayout()) return true;
    return false;
}

}  // namespace engine
