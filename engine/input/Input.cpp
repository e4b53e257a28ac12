/*
 * Turns key presses into per-frame state with two bitsets: PressKey marks a key in pending, and a
 * hook on the input phase moves pending to down, which GetKeyDown reads. The mouse position comes
 * from Pointer.
 */
#include "engine/input/Input.h"

#include <bitset>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Pointer.h"

namespace engine {

namespace {
// Z must stay the last enumerator: a key placed after it would make test and set throw
// std::out_of_range.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Z) + 1;

// The input-phase hook is added with the state on first use: no press can be seen before a PressKey.
struct InputState {
    std::bitset<kKeyCount> pending;
    std::bitset<kKeyCount> down;
    bool multiTouch = true;
};

InputState& State() {
    static ProcessLocal<InputState> state;
    static const bool hooked = [] {
        Engine::AddPhaseHook(FramePhase::Input, [] {
            // Overwriting down ends the previous frame's presses, and clearing pending keeps a
            // press from showing twice.
            state->down = state->pending;
            state->pending.reset();
        });
        return true;
    }();
    (void)hooked;
    return *state;
}

std::size_t Index(KeyCode key) {
    return static_cast<std::size_t>(key);
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return State().down.test(Index(key));
}

void Input::PressKey(KeyCode key) {
    State().pending.set(Index(key));
}

Vector3 Input::MousePosition() {
    return Pointer::Position();
}

bool Input::MultiTouchEnabled() {
    return State().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    State().multiTouch = enabled;
}

}  // namespace engine
