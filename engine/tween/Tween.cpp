/*
 * Turns calls on a handle into reads and changes of a pooled tween. Each method looks its core up
 * anew through Live(), and a null result makes the call do nothing or answer zero or false.
 * Setters write straight into the core, while Kill and Complete hand over to the playback
 * functions. Pausing, killing and completing are refused for a tween with a parent, because its
 * sequence plays it.
 */
#include "engine/tween/Tween.h"

#include <cstdint>
#include <utility>

#include "engine/tween/detail/NewTween.h"
#include "engine/tween/detail/Playback.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine {

using namespace detail;

TweenCore* Tween::Live() const {
    return detail::TweenPool::Instance().Find(index_, generation_);
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    TweenCore* c = Live();
    if (!c) return false;
    // The root is asked and not the tween itself: Pause skips a tween with a parent, so only the
    // outermost sequence carries the pause that holds its children.
    TweenCore& r = Root(*c);
    return (r.state == TweenState::Pending || r.state == TweenState::Running) && !r.paused && !r.completed;
}

float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Live();
    if (!c) return 0.0f;
    if (!includeLoops) return static_cast<float>(c->duration);
    return c->loops < 0 ? -1.0f : static_cast<float>(Total(*c));
}

void Tween::Kill(bool complete) {
    TweenCore* c = Live();
    if (!c || c->parent) return;
    KillRoots({c}, complete);
}

void Tween::Complete() {
    TweenCore* c = Live();
    if (!c || c->parent || c->loops < 0) return;
    // Completing runs user callbacks, which may kill this tween and let its slot go to a new one.
    // The generation noted here and compared afterwards keeps Die from hitting that newcomer.
    std::uint64_t gen = c->generation;
    CompleteCore(*c);
    if (c->generation == gen && Alive(*c) && c->completed) Die(*c, true);
}

void Tween::Pause() {
    if (TweenCore* c = Live(); c && !c->parent) c->paused = true;
}

void Tween::Play() {
    if (TweenCore* c = Live(); c && !c->parent) c->paused = false;
}

namespace {
// Timing settings apply only before the tween starts and outside a sequence.
TweenCore* Unstarted(const Tween& t, TweenCore* c) {
    (void)t;
    return c && !c->started && !c->parent && c->state == TweenState::Pending ? c : nullptr;
}
}  // namespace

Tween Tween::SetEase(Ease ease, float overshoot) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    if (TweenCore* c = Unstarted(*this, Live())) c->delay = CheckedSeconds(seconds, "delay");
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Unstarted(*this, Live())) {
        // Zero is never stored: -5 becomes -1, 0 becomes 1 and 3 stays 3.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(UpdateType type) {
    if (TweenCore* c = Unstarted(*this, Live())) c->update = type;
    return *this;
}

Tween Tween::SetSnapping(bool snapping) {
    if (TweenCore* c = Live()) c->snapping = snapping;
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    // Tweens inside a sequence are accepted too. After the start the flag would come too late,
    // since the plugin works out its end value in Start.
    if (TweenCore* c = Live(); c && !c->started) c->relative = relative;
    return *this;
}

Tween Tween::SetTarget(const Object& target) {
    if (TweenCore* c = Live()) BindTarget(*c, target);
    return *this;
}

Tween Tween::SetTarget(const void* id) {
    if (TweenCore* c = Live()) {
        c->targetId = id;
        // A bare id has no lifetime to follow, so the link to an engine object bound earlier is
        // dropped.
        c->targetLife.reset();
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Live()) c->onStart = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Live()) c->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Live()) c->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Live()) c->onKill = std::move(callback);
    return *this;
}

}  // namespace engine
