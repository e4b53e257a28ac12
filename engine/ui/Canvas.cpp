/*
 * Keeps a registry of woken canvases and answers questions about them by walking up the parent
 * chain. Awake adds a canvas once and the destructor takes it out, so registry pointers last only
 * as long as their canvases. Overlay roots are fitted to the screen on waking, on a render mode
 * change and through FitScreenCanvases. The canvas group queries use the same kind of upward walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static ProcessLocal<std::vector<Canvas*>> canvases;
    return *canvases;
}

// Goes from the object upwards and fails at the first enabled group that does not pass. A group
// that ignores its parents must still pass itself, and the other groups on its object are tested
// too before the walk ends.
template <class Pass>
bool GroupsAllow(const SceneObject& object, Pass pass) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!pass(*g)) return false;
            if (g->IgnoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return true;
}
}  // namespace

Canvas::~Canvas() {
    if (!registered_) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Awake() {
    if (!registered_) {
        Registry().push_back(this);
        registered_ = true;
    }
    FitToScreen();
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

// Switching to world space changes no geometry, as FitToScreen returns early, so the canvas keeps
// its last fitted rectangle until something moves it.
void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    FitToScreen();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

// Each canvas found higher up replaces the last, so the outermost one wins, not the nearest.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting_ || IsRootCanvas()) return sortingOrder_;
    return const_cast<Canvas*>(this)->RootCanvas().sortingOrder_;
}

void Canvas::FitToScreen() {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
    auto* rt = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rt) return;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w, h});
    rt->SetLocalRotation(Quaternion::Identity());
    rt->SetLocalScale(Vector3::One());
    // With the pivot in the middle, a 1920 by 1080 screen puts the centre at (960, 540) and the
    // lower-left corner at (0, 0).
    rt->SetPosition({w * 0.5f, h * 0.5f, 0.0f});
}

void Canvas::FitScreenCanvases() {
    // Loops over a copy, so a change to the registry during a fit cannot invalidate the iteration.
    std::vector<Canvas*> snapshot = Registry();
    for (Canvas* c : snapshot) c->FitToScreen();
}

void CanvasGroup::SetAlpha(float a) {
    // The negated test also sends NaN to 0.
    alpha_ = !(a > 0.0f) ? 0.0f : (a > 1.0f ? 1.0f : a);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    return GroupsAllow(object, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    return GroupsAllow(object, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

}  // namespace engine
