/*
 * Builds a timeline in a sequence's TweenCore: items with start and length, the total duration,
 * and the start used by the next Join. A placing call first asks Building whether the sequence may
 * still change, has Adopt take over the tween if there is one, and lets Place file the item. A
 * refused call leaves the timeline as it was and still returns the sequence, so a chain goes on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/detail/NewTween.h"
#include "engine/tween/detail/TweenAccess.h"

namespace engine {

using namespace detail;

namespace {
// A sequence takes items only while it is being built.
TweenCore* Building(const Tween& seq, TweenCore* c) {
    (void)seq;
    if (!c || !c->isSequence) return nullptr;
    if (c->started || c->parent || c->state != TweenState::Pending) {
        Log::Warning("A sequence can only be built before it starts.");
        return nullptr;
    }
    return c;
}

// Takes a tween over for a sequence; null when the tween cannot be placed.
TweenCore* Adopt(TweenCore& seq, const Tween& t, TweenCore* child) {
    (void)t;
    if (!child || child->started || child->parent || child->state != TweenState::Pending || child == &seq) {
        Log::Warning("Only a new tween that is not in a sequence yet can be placed in a sequence.");
        return nullptr;
    }
    child->parent = &seq;
    // Parent and state mark the tween as taken, so a second sequence will refuse it.
    child->state = TweenState::Nested;
    // A negative count means endless loops and would give LengthOf a negative length.
    if (child->loops < 0) child->loops = 1;
    return child;
}

double LengthOf(const TweenCore& child) {
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5.
    return child.delay + child.duration * child.loops;
}

void Place(TweenCore& seq, TweenCore* child, double start, std::function<void()> callback) {
    double length = child ? LengthOf(*child) : 0.0;
    seq.items.push_back({start, length, child, std::move(callback)});
    // Keep the timeline ordered by start time (stable: equal starts play in the order they were placed).
    std::stable_sort(seq.items.begin(), seq.items.end(),
                     [](const TweenItem& a, const TweenItem& b) { return a.start < b.start; });
    seq.lastStart = start;
    // An item inside the timeline must not shorten it: with a duration of 5, a length of 2 placed
    // at 1 leaves 5, while placed at 4 it gives 6.
    seq.duration = std::max(seq.duration, start + length);
}

void ShiftAll(TweenCore& seq, double by) {
    // lastStart is not moved here; both callers set it to 0 afterwards.
    for (TweenItem& it : seq.items) it.start += by;
    seq.duration += by;
}
}  // namespace

Sequence Sequence::Append(Tween tween) {
    if (TweenCore* s = Building(*this, Live()))
        if (TweenCore* c = Adopt(*s, tween, TweenAccess::Of(tween))) Place(*s, c, s->duration, nullptr);
    return *this;
}

Sequence Sequence::Join(Tween tween) {
    if (TweenCore* s = Building(*this, Live()))
        if (TweenCore* c = Adopt(*s, tween, TweenAccess::Of(tween))) Place(*s, c, s->lastStart, nullptr);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) {
    if (TweenCore* s = Building(*this, Live()))
        if (TweenCore* c = Adopt(*s, tween, TweenAccess::Of(tween)))
            Place(*s, c, CheckedSeconds(atSeconds, "insert time"), nullptr);
    return *this;
}

Sequence Sequence::Prepend(Tween tween) {
    if (TweenCore* s = Building(*this, Live()))
        if (TweenCore* c = Adopt(*s, tween, TweenAccess::Of(tween))) {
            // Shifting comes first, or the new tween would be moved as well. With a duration of 3
            // and a tween of length 2, the others start 2 later and the total is 5.
            ShiftAll(*s, LengthOf(*c));
            Place(*s, c, 0.0, nullptr);
        }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (TweenCore* s = Building(*this, Live())) {
        // Set before the duration grows, so a following Join starts together with the gap and not
        // after it.
        s->lastStart = s->duration;
        s->duration += CheckedSeconds(seconds, "interval");
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (TweenCore* s = Building(*this, Live())) {
        ShiftAll(*s, CheckedSeconds(seconds, "interval"));
        s->lastStart = 0.0;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    // A callback has no length, so the next Append gets the same start time and stays behind it
    // through the stable sort.
    if (TweenCore* s = Building(*this, Live())) Place(*s, nullptr, s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenCore* s = Building(*this, Live()))
        Place(*s, nullptr, CheckedSeconds(atSeconds, "insert time"), std::move(callback));
    return *this;
}

Sequence Sequence::SetEase(Ease ease, float overshoot) {
    // The Tween:: prefix is needed, as the plain name would call this method again. AsSequence
    // turns the result back into a Sequence, so Append and the like can follow in the chain. The
    // setters below work the same way.
    return TweenAccess::AsSequence(Tween::SetEase(ease, overshoot));
}
Sequence Sequence::SetDelay(float seconds) {
    return TweenAccess::AsSequence(Tween::SetDelay(seconds));
}
Sequence Sequence::SetLoops(int loops, LoopType type) {
    return TweenAccess::AsSequence(Tween::SetLoops(loops, type));
}
Sequence Sequence::SetUpdate(UpdateType type) {
    return TweenAccess::AsSequence(Tween::SetUpdate(type));
}
Sequence Sequence::SetTarget(const Object& target) {
    return TweenAccess::AsSequence(Tween::SetTarget(target));
}
Sequence Sequence::SetTarget(const void* id) {
    return TweenAccess::AsSequence(Tween::SetTarget(id));
}
Sequence Sequence::OnStart(std::function<void()> cb) {
    return TweenAccess::AsSequence(Tween::OnStart(std::move(cb)));
}
Sequence Sequence::OnUpdate(std::function<void()> cb) {
    return TweenAccess::AsSequence(Tween::OnUpdate(std::move(cb)));
}
Sequence Sequence::OnComplete(std::function<void()> cb) {
    return TweenAccess::AsSequence(Tween::OnComplete(std::move(cb)));
}
Sequence Sequence::OnKill(std::function<void()> cb) {
    return TweenAccess::AsSequence(Tween::OnKill(std::move(cb)));
}

}  // namespace engine
