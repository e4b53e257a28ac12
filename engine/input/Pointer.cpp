#include "engine/input/Pointer.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// What the device has reported since the last input phase, and what that phase made of it.
struct PointerState {
    // The device side.
    Vector2 reportedPosition;
    bool reportedHeld = false;
    bool wentDown = false;
    bool wentUp = false;

    // The frame side.
    Vector2 position;
    Vector2 previousPosition;
    bool down = false;
    bool held = false;
    bool up = false;
    PointerPhase phase = PointerPhase::None;
};

PointerPhase PhaseOf(const PointerState& s) {
    if (s.down) return PointerPhase::Began;
    if (s.up) return PointerPhase::Ended;
    if (!s.held) return PointerPhase::None;
    return s.position == s.previousPosition ? PointerPhase::Stationary : PointerPhase::Moved;
}

// The hook is added with the state on first use, like the keys': no report can be seen before one is made.
PointerState& State() {
    static ProcessLocal<PointerState> state;
    static const bool hooked = [] {
        Engine::AddPhaseHook(FramePhase::Input, [] {
            PointerState& s = *state;
            s.previousPosition = s.position;
            s.position = s.reportedPosition;
            s.down = s.wentDown;
            s.up = s.wentUp;
            s.held = s.reportedHeld;
            s.wentDown = s.wentUp = false;
            s.phase = PhaseOf(s);
        });
        return true;
    }();
    (void)hooked;
    return *state;
}

}  // namespace

Vector3 Pointer::Position() {
    return Vector3(State().position);
}

bool Pointer::GetButtonDown() {
    return State().down;
}

bool Pointer::GetButton() {
    return State().held;
}

bool Pointer::GetButtonUp() {
    return State().up;
}

PointerPhase Pointer::Phase() {
    return State().phase;
}

bool Pointer::IsOverUI() {
    return EventSystem::IsPointerOverUI(State().position);
}

void Pointer::Press(Vector2 screenPoint) {
    PointerState& s = State();
    s.reportedPosition = screenPoint;
    if (s.reportedHeld) return;
    s.reportedHeld = true;
    s.wentDown = true;
}

void Pointer::MoveTo(Vector2 screenPoint) {
    State().reportedPosition = screenPoint;
}

void Pointer::Release() {
    PointerState& s = State();
    if (!s.reportedHeld) return;
    s.reportedHeld = false;
    s.wentUp = true;
}

void Pointer::Release(Vector2 screenPoint) {
    MoveTo(screenPoint);
    Release();
}

}  // namespace engine
