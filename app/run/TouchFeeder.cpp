/*
 * Turns touch events into pointer input at once and into clicks one step later. A press remembers
 * the clickable element under it, a release over that same element only books a click, and
 * AfterFrame delivers the booked click, so it has to run after the frame that saw the release.
 */
#include "app/run/TouchFeeder.h"

#include <vector>

#include "engine/input/Pointer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace app {

engine::SceneObject* TouchFeeder::ClickTarget(engine::Vector2 at) {
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(at, hits);
    if (hits.empty()) return nullptr;
    // Only the topmost hit is followed, up through its parents; an element lying underneath is not
    // tried, even when nothing on the way up handles clicks.
    for (engine::SceneObject* o = &hits.front().Target->Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<engine::PointerClickHandler*>(c.get())) return o;
    return nullptr;
}

void TouchFeeder::Play(const TouchEvent& event) {
    const engine::Vector2 at = event.Point.value_or(last_);
    switch (event.Action) {
        case TouchAction::Press:
            Press(at);
            break;
        case TouchAction::Move:
            engine::Pointer::MoveTo(at);
            break;
        case TouchAction::Release:
            Release(at);
            break;
        case TouchAction::Tap:
            Press(at);
            Release(at);
            break;
    }
    last_ = at;
}

void TouchFeeder::Press(engine::Vector2 at) {
    engine::Pointer::Press(at);
    // A second press without a release keeps the element the first one began on.
    if (held_) return;
    held_ = true;
    pressedOn_ = ClickTarget(at);
}

void TouchFeeder::Release(engine::Vector2 at) {
    engine::Pointer::Release(at);
    if (!held_) return;
    held_ = false;
    if (pressedOn_ && pressedOn_ == ClickTarget(at)) {
        clickOn_ = pressedOn_;
        clickAt_ = at;
    }
    pressedOn_.Reset();
}

void TouchFeeder::AfterFrame() {
    if (!clickOn_) return;
    // An element the frame took away or covered takes no click, and nothing else takes it in its place.
    const bool stillThere = clickOn_ == ClickTarget(clickAt_);
    clickOn_.Reset();
    if (stillThere) engine::EventSystem::Click(clickAt_);
}

}  // namespace app
