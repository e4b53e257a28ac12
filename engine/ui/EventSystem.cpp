/*
 * Finds the graphics under a screen point and sends clicks to them. RaycastAll prepares a Probe
 * for each active root canvas, lets Visit collect hits down its hierarchy, then sorts them topmost
 * first. IsPointerOverUI and Click both build on that list, so what blocks the pointer and what
 * takes a click follow the same rules.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// How one canvas is hit: a screen point, or a ray from its event camera.
struct Probe {
    // Selects the fields in use: point when false, the ray and its distances when true.
    bool world = false;
    Vector3 point;  // screen space
    Vector3 origin, direction;
    float nearClip = 0.0f;
    float canvasDistance = 0.0f;
};

// Shared by all canvases of one RaycastAll call, so depth numbers keep rising from canvas to
// canvas and no two graphics get the same one.
struct Walk {
    std::vector<RaycastResult>* out;
    int depth = 0;
};

// Visits an object's own graphics before its children, so children get higher depths and count as
// on top. The order and the raycast permission are passed by value: a change made here reaches the
// subtree but not the siblings.
void Visit(const SceneObject& o, int order, bool raycastsAllowed, const Probe& p, Walk& w) {
    if (!o.ActiveInHierarchy() || o.IsPendingDestroy()) return;
    if (Canvas* canvas = o.GetComponent<Canvas>()) {
        // A switched-off canvas draws nothing below it; a nested one may draw in an order of its own.
        if (!canvas->Enabled()) return;
        if (canvas->OverrideSorting()) order = canvas->SortingOrder();
    }
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Drops whatever the parents decided before applying this group's own setting, so an
        // ignoring group can still block.
        if (g->IgnoreParentGroups()) raycastsAllowed = true;
        raycastsAllowed = raycastsAllowed && g->BlocksRaycasts();
    }
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g) continue;
        // Counted before the graphic can be rejected, so turning off its raycast target does not
        // renumber the others.
        int depth = w.depth++;
        if (!raycastsAllowed || !g->Enabled() || !g->RaycastTarget()) continue;
        RectTransform* rt = g->GetRectTransform();
        if (!rt) continue;
        if (!p.world) {
            if (rt->ContainsWorldPoint(p.point)) w.out->push_back({g, order, depth, false, 0.0f, p.point});
            continue;
        }
        float t = 0.0f;
        // Here t is a length along the unit ray. With a near plane of 0.3 and a ray 60 degrees off
        // the forward axis, nearClip is 0.3 / 0.5 = 0.6. The result's distance is the canvas's,
        // not t.
        if (rt->IntersectRay(p.origin, p.direction, t) && t >= p.nearClip)
            w.out->push_back({g, order, depth, true, p.canvasDistance, p.origin + p.direction * t});
    }
    for (const auto& child : o.Children()) Visit(*child, order, raycastsAllowed, p, w);
}

// The ray from the canvas's event camera through the screen point; false without a camera.
bool WorldProbe(const Canvas& canvas, Vector2 screenPoint, Probe& p) {
    const Camera* cam = canvas.WorldCamera();
    if (!cam || !cam->IsActiveAndEnabled()) cam = Camera::Main();
    if (!cam) return false;
    const Transform& t = cam->GetTransform();
    p.world = true;
    p.origin = t.Position();
    // Any positive depth gives the same direction, so 1 is enough.
    p.direction = (cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f}) - p.origin).Normalized();
    if (p.direction == Vector3::Zero()) return false;
    // The ray starts at the camera; the near plane is measured along its forward axis.
    p.nearClip = cam->NearClipPlane() / std::max(1e-6f, Vector3::Dot(p.direction, t.Forward()));
    // Measured to the root canvas's position along the forward axis, so all hits under one root
    // tie on distance and are ordered by depth.
    p.canvasDistance = Vector3::Dot(canvas.GetTransform().Position() - p.origin, t.Forward());
    return true;
}

}  // namespace

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    Walk w{&results};
    for (Canvas* canvas : Canvas::All()) {
        // Nested canvases are skipped because Visit reaches them from their root; starting from
        // them as well would report their graphics twice.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        Probe p;
        if (canvas->GetRenderMode() == RenderMode::WorldSpace) {
            if (!WorldProbe(*canvas, screenPoint, p)) continue;
        } else {
            p.point = {screenPoint.x, screenPoint.y, 0.0f};
        }
        // A canvas group above the root canvas still gates what is below it.
        bool allowed = CanvasGroup::AllowsRaycasts(canvas->Object());
        Visit(canvas->Object(), canvas->SortingOrder(), allowed, p, w);
    }
    // Screen-space hits all have distance 0, so with equal sorting orders they are decided by
    // depth alone.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.WorldSpace != b.WorldSpace) return !a.WorldSpace;
        if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return a.Depth > b.Depth;
    });
}

bool EventSystem::IsPointerOverUI(Vector2 screenPoint) {
    // Kept between calls to reuse its storage, and emptied before returning so that no Graphic
    // pointers stay behind.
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
    // Only the topmost hit is followed. If nothing on its parent chain handles clicks, the click
    // ends there and does not fall through to the graphics beneath.
    for (SceneObject* o = &hits.front().Target->Object(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* handler = dynamic_cast<PointerClickHandler*>(c.get())) {
                // The reference is tested just before the call, so the handler runs only while its
                // component still exists. The result is true even if the handler throws.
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
