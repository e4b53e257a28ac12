#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

struct Walk {
    Vector3 point;
    std::vector<RaycastResult>* out;
    int depth = 0;
};

void Visit(const SceneObject& o, int order, bool raycastsAllowed, Walk& w) {
    if (!o.ActiveInHierarchy() || o.IsPendingDestroy()) return;
    if (Canvas* canvas = o.GetComponent<Canvas>()) {
        // A switched-off canvas draws nothing below it; a nested one may draw in an order of its own.
        if (!canvas->Enabled()) return;
        if (canvas->OverrideSorting()) order = canvas->SortingOrder();
    }
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        if (g->IgnoreParentGroups()) raycastsAllowed = true;
        raycastsAllowed = raycastsAllowed && g->BlocksRaycasts();
    }
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g) continue;
        int depth = w.depth++;
        if (!raycastsAllowed || !g->Enabled() || !g->RaycastTarget()) continue;
        RectTransform* rt = g->GetRectTransform();
        if (!rt || !rt->ContainsWorldPoint(w.point)) continue;
        w.out->push_back({g, order, depth});
    }
    for (const auto& child : o.Children()) Visit(*child, order, raycastsAllowed, w);
}

}  // namespace

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    Walk w{{screenPoint.x, screenPoint.y, 0.0f}, &results};
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->IsActiveAndEnabled() || canvas->GetRenderMode() != RenderMode::ScreenSpaceOverlay ||
            !canvas->IsRootCanvas())
            continue;
        // A canvas group above the root canvas still gates what is below it.
        bool allowed = CanvasGroup::AllowsRaycasts(canvas->Object());
        Visit(canvas->Object(), canvas->SortingOrder(), allowed, w);
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
        return a.Depth > b.Depth;
    });
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) {
    static std::vector<RaycastResult> scratch;
    RaycastAll(screenPoint, scratch);
    bool any = !scratch.empty();
    scratch.clear();
    return any;
}

bool EventSystem::Click(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    RaycastAll(screenPoint, hits);
    if (hits.empty()) return false;
    for (SceneObject* o = &hits.front().Target->Object(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* handler = dynamic_cast<PointerClickHandler*>(c.get())) {
                Ref<Component> alive(c.get());
                PointerEventData data{screenPoint};
                Engine::Guard([&] {
                    if (alive) handler->OnPointerClick(data);
                });
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine
