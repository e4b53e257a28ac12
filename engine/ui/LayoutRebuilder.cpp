/*
 * Keeps the list of enabled layout controllers and runs them in a fixed order. Controllers join in
 * OnEnable and leave in OnDisable or on destruction; an end-of-frame hook runs the list unforced,
 * while an immediate rebuild collects the controllers under one root and forces them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<LayoutController*>& Registry() {
    static ProcessLocal<std::vector<LayoutController*>> controllers;
    // The static initialiser runs once, so the first use of the registry installs the hook and
    // later calls add no second one.
    static const bool hooked = [] {
        Engine::AddPhaseHook(FramePhase::EndOfFrame, [] { LayoutRebuilder::RebuildChanged(); });
        return true;
    }();
    (void)hooked;
    return *controllers;
}

int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}

void Run(std::vector<LayoutController*> controllers, bool force) {
    std::vector<std::pair<int, LayoutController*>> ordered;
    ordered.reserve(controllers.size());
    // Depth dominates the key as long as Order stays within 0 to 3: depth 2 with order 1 gives 9,
    // depth 3 with order 0 gives 12.
    for (LayoutController* c : controllers)
        if (c->IsActiveAndEnabled()) ordered.emplace_back(Depth(c->Object()) * 4 + c->Order(), c);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // All widths are settled before the first height, so a height that depends on a width sees the
    // final one.
    for (int axis = 0; axis < 2; ++axis)
        for (auto& [key, c] : ordered) c->SetLayout(axis, force);
}
}  // namespace

void LayoutRebuilder::Register(LayoutController& c) {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), &c) == r.end()) r.push_back(&c);
}

void LayoutRebuilder::Forget(LayoutController& c) {
    std::erase(Registry(), &c);
}

void LayoutRebuilder::RebuildChanged() {
    if (!Registry().empty()) Run(Registry(), false);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Run(root.Object().GetComponentsInChildren<LayoutController>(), true);
}

LayoutController::~LayoutController() {
    LayoutRebuilder::Forget(*this);
}

void LayoutController::OnEnable() {
    LayoutRebuilder::Register(*this);
}

void LayoutController::OnDisable() {
    LayoutRebuilder::Forget(*this);
}

}  // namespace engine
