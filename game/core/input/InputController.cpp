/*
 * Turns the polled state of the primary pointer into events and input times. Update opens a press,
 * reports it while it is held and hands the release to PointerUp, which ForcePointerUp also enters
 * to end a press early. inputExists links these steps: a press outside the interface sets it, a
 * release clears it, and the hold and move events need it. Events and times sit in one
 * process-wide InputState, while the press itself is kept in the component.
 */
#include "game/core/input/InputController.h"

#include <cmath>

#include "engine/core/ProcessState.h"
#include "engine/input/Pointer.h"
#include "foundation/helpers/LastInputTimeHelper.h"

namespace game {

namespace {

using Game::Scripts::Helpers::LastInputTimeHelper;

struct InputState {
    engine::Event<engine::Vector3> pressOccured;
    engine::Event<engine::Vector3> pressContinues;
    engine::Event<engine::Vector3> moveOccured;
    engine::Event<engine::Vector3> pressCancelled;
    engine::Event<engine::Vector3> tapped;
    LastInputTimeHelper lastInputTimeHelper;
};

InputState& State() {
    static engine::ProcessLocal<InputState> state;
    return *state;
}

// The engine's vector equality: closer than 0.00001 pixel counts as the same point.
bool SamePoint(engine::Vector3 a, engine::Vector3 b) {
    // The squared length is compared with the squared limit (0.00001 times 0.00001 is about
    // 1e-10), which spares a square root.
    return (a - b).SqrMagnitude() < 9.99999944e-11f;
}

}  // namespace

engine::Event<engine::Vector3>& InputController::PressOccured() {
    return State().pressOccured;
}
engine::Event<engine::Vector3>& InputController::PressContinues() {
    return State().pressContinues;
}
engine::Event<engine::Vector3>& InputController::MoveOccured() {
    return State().moveOccured;
}
engine::Event<engine::Vector3>& InputController::PressCancelled() {
    return State().pressCancelled;
}
engine::Event<engine::Vector3>& InputController::Tapped() {
    return State().tapped;
}

float InputController::LastInputTime() {
    return State().lastInputTimeHelper.LastInputTime();
}
float InputController::TimePassedFromLastInput() {
    return State().lastInputTimeHelper.TimePassedFromLastInput();
}
float InputController::LastTapTime() {
    return State().lastInputTimeHelper.LastTapTime();
}
float InputController::LastUIInputTime() {
    return State().lastInputTimeHelper.LastUIInputTime();
}

void InputController::Update() {
    const engine::Vector3 position = engine::Pointer::Position();
    if (engine::Pointer::GetButtonDown() && IsPointerOverUI()) State().lastInputTimeHelper.RecordUIInput();

    if (engine::Pointer::GetButtonDown() && !IsPointerOverUI()) {
        inputExists = true;
        _firstClickPosition = position;
        PressOccured().Raise(position);
        State().lastInputTimeHelper.RecordInput();
    }

    // A press accepted above in this same call already counts, so its first frame can raise
    // PressContinues right after PressOccured.
    if (engine::Pointer::GetButton() && inputExists) {
        PressContinues().Raise(position);
        const engine::Vector3 delta = position - _firstClickPosition;
        if (!SamePoint(position, _firstClickPosition)) {
            MoveOccured().Raise(delta);
            // The reference point follows the pointer, so each MoveOccured carries one step: a
            // press at x 100, seen at 103 and then at 107, gives 3 and 4, not 3 and 7.
            _firstClickPosition = position;
            State().lastInputTimeHelper.RecordMove();
        }
    }

    if (engine::Pointer::GetButtonUp()) PointerUp(position);
}

// Clearing inputExists silences the hold and move events while the button stays down; the real
// release still passes through PointerUp later.
void InputController::ForcePointerUp() {
    PointerUp(engine::Pointer::Position());
}

void InputController::PointerUp(engine::Vector3 position) {
    inputExists = false;
    _cancelPosition = position;
    PressCancelled().Raise(position);
    State().lastInputTimeHelper.RecordInput();

    // One axis within the threshold is enough.
    if (std::fabs(_cancelPosition.x - _firstClickPosition.x) < _swipeThreshold ||
        std::fabs(_cancelPosition.y - _firstClickPosition.y) < _swipeThreshold) {
        Tapped().Raise(_firstClickPosition);
        State().lastInputTimeHelper.RecordTapInput();
    }
}

bool InputController::IsPointerOverUI() {
    const engine::Vector3 position = engine::Pointer::Position();
    engine::EventSystem::RaycastAll({position.x, position.y}, _raycastResults);
    const bool overUI = !_raycastResults.empty();
    // The hits point at live elements only for the length of this call.
    _raycastResults.clear();
    return overUI;
}

}  // namespace game
