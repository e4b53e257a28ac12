/*
 * Turns the calls that animation clips make by name into events the rest of the game can subscribe
 * to. The constructor connects each name in kClipHandlers to a member function, and the accessors
 * hand out the matching event. The events sit in one static array indexed by ClipEvent, not in the
 * component, so subscribers are not tied to one avatar object. RaiseLocked is the throttled way to
 * raise one of them.
 */
#include "game/world/avatar/AnimationEvents.h"

#include <array>
#include <utility>

#include "engine/core/ProcessState.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

namespace {

// The values are indices into the array in Static, running from 0 to 14. ClipEventCount has to
// stay last, since its value of 15 is the array's size.
enum ClipEvent {
    SportStart,
    Sport,
    SportEnd,
    ThatPointEvent,
    BarbellUpEvent,
    BarbellEndEvent,
    HitEvent,
    TreeHoldEvent,
    TreeShakeEvent,
    WateringEnd,
    JumpedDownEvent,
    GoingDownEvent,
    RopeJumpEndEvent,
    HandsDownEvent,
    RageModeAnimationEnd,
    ClipEventCount
};

// Builds the array on first use and returns a reference into it, so subscribing and raising reach
// the same event. The index is not range-checked.
engine::Event<>& Static(ClipEvent which) {
    static engine::ProcessLocal<std::array<engine::Event<>, ClipEventCount>> events;
    return (*events)[which];
}

// The clip-event names the animation data calls, and the handler each reaches.
using Handler = void (AnimationEvents::*)();
// The strings have to match the names stored in the clips, so renaming a method must leave its
// string as it is. The last two entries, for harvesting and feeding, have no value in ClipEvent.
constexpr std::pair<const char*, Handler> kClipHandlers[] = {
    {"SportStartAnimationEnd", &AnimationEvents::SportStartAnimationEnd},
    {"SportAnimationEnd", &AnimationEvents::SportAnimationEnd},
    {"SportEndAnimationEnd", &AnimationEvents::SportEndAnimationEnd},
    {"OnThatPoint", &AnimationEvents::OnThatPoint},
    {"BarbellUp", &AnimationEvents::BarbellUp},
    {"BarbellEnd", &AnimationEvents::BarbellEnd},
    {"OnHit", &AnimationEvents::OnHit},
    {"OnTreeHold", &AnimationEvents::OnTreeHold},
    {"OnTreeShake", &AnimationEvents::OnTreeShake},
    {"OnWateringEnd", &AnimationEvents::OnWateringEnd},
    {"OnJumpedDown", &AnimationEvents::OnJumpedDown},
    {"OnGoingDown", &AnimationEvents::OnGoingDown},
    {"OnRopeJumpEnd", &AnimationEvents::OnRopeJumpEnd},
    {"OnHandsDown", &AnimationEvents::OnHandsDown},
    {"OnRageModeAnimationEnded", &AnimationEvents::OnRageModeAnimationEnded},
    {"OnHarvestTrailTrigger", &AnimationEvents::OnHarvestTrailTrigger},
    {"OnFeedingAnimTrigger", &AnimationEvents::OnFeedingAnimTrigger},
};

}  // namespace

engine::Event<>& AnimationEvents::SportStartAnimationEnded() {
    return Static(SportStart);
}
engine::Event<>& AnimationEvents::SportAnimationEnded() {
    return Static(Sport);
}
engine::Event<>& AnimationEvents::SportEndAnimationEnded() {
    return Static(SportEnd);
}
engine::Event<>& AnimationEvents::ThatPoint() {
    return Static(ThatPointEvent);
}
engine::Event<>& AnimationEvents::BarbellUpped() {
    return Static(BarbellUpEvent);
}
engine::Event<>& AnimationEvents::BarbellEnded() {
    return Static(BarbellEndEvent);
}
engine::Event<>& AnimationEvents::Hit() {
    return Static(HitEvent);
}
engine::Event<>& AnimationEvents::TreeHold() {
    return Static(TreeHoldEvent);
}
engine::Event<>& AnimationEvents::TreeShake() {
    return Static(TreeShakeEvent);
}
engine::Event<>& AnimationEvents::WateringEnded() {
    return Static(WateringEnd);
}
engine::Event<>& AnimationEvents::JumpedDown() {
    return Static(JumpedDownEvent);
}
engine::Event<>& AnimationEvents::GoingDown() {
    return Static(GoingDownEvent);
}
engine::Event<>& AnimationEvents::RopeJumpEnd() {
    return Static(RopeJumpEndEvent);
}
engine::Event<>& AnimationEvents::HandsDown() {
    return Static(HandsDownEvent);
}
engine::Event<>& AnimationEvents::RageModeAnimationEnded() {
    return Static(RageModeAnimationEnd);
}

AnimationEvents::AnimationEvents() {
    // The handler is copied into the lambda by an init-capture, because C++17 does not let a
    // lambda capture a structured binding directly. The lambda also holds a plain this, so it must
    // not be called after the component is gone.
    for (const auto& [name, handler] : kClipHandlers)
        SetMessageHandler(name,
                          [this, handler = handler](const engine::AnimationEvent&) { (this->*handler)(); });
}

// Raises the event unless another was raised through here within the last LockDuration. A refused
// event is dropped, not queued, and the lock does not look at which event it is, so one event can
// hold back a different one.
void AnimationEvents::RaiseLocked(engine::Event<>& event) {
    if (_lockEvents) return;
    // Set before raising, so a listener that leads back into this method is turned away.
    _lockEvents = true;
    engine::Ref<AnimationEvents> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(LockDuration, [self] {
        if (AnimationEvents* events = self.Get()) events->_lockEvents = false;
    });
    // Comes last: a listener may destroy the component, and nothing after this touches its
    // members.
    event.Raise();
}

}  // namespace game
