/*
 * Moves tween records to absolute times and ends them. A clock step enters at Advance, and Goto
 * turns the time into a loop and a fraction; Render then has the plugin write the value or, for a
 * sequence, sends the children through Goto with times of their own. Callbacks may kill the tween
 * being played, so liveness is checked again before play goes on. Die only retires a record; the
 * pool recycles it in a pass.
 */
#include "engine/tween/detail/Playback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Guarded.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine::detail {
namespace {

// Completion tolerance: a tween advanced by a fixed step of 0.02 s for 50 steps ends on the 50th, although
// the float step is a hair under 0.02.
constexpr double kEndTolerance = 1e-6;
constexpr double kEndless = std::numeric_limits<double>::infinity();

bool BackwardLoop(const TweenCore& c, int loop) {
    return c.loopType == LoopType::Yoyo && loop % 2 == 1;
}

// The span leaves out p0 and takes in p1, so a callback runs once as the position passes it: from
// 0.2 to 0.5 one at 0.5 runs, and from 0.5 to 0.8 it does not. A p0 of -1 lets one at 0 run.
void Forward(TweenCore& seq, double p0, double p1, bool callbacks) {
    for (std::size_t i = 0; i < seq.items.size(); ++i) {
        TweenItem& it = seq.items[i];
        if (!it.tween) {
            if (callbacks && it.callback && it.start > p0 && it.start <= p1) {
                Guarded(it.callback);
                if (!Alive(seq)) return;
            }
            continue;
        }
        TweenCore& child = *it.tween;
        if (child.completed || it.start > p1) continue;
        // Goto clamps to the child's total, so a child stepped over whole still starts and
        // completes: one placed at 1 and 0.5 long, with p1 at 3, is sent to 2 and ends at 0.5.
        Goto(child, p1 - it.start, callbacks);
        if (!Alive(seq)) return;
    }
}

// Walks from last to first, so where two children write the same value the earlier one writes last
// and its value stands. No callbacks run on the way back, hence no liveness check.
void Backward(TweenCore& seq, double p1) {
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        TweenItem& it = seq.items[i];
        if (!it.tween || !it.tween->started || it.start + it.length <= p1) continue;
        Goto(*it.tween, std::max(0.0, p1 - it.start), false);
    }
}

void Rewind(TweenCore& seq) {
    Backward(seq, -1.0);
    seq.seqLoop = 0;
    seq.seqPos = -1.0;
}

void SequenceMove(TweenCore& seq, int loop, double pos, bool callbacks) {
    const bool before =
        loop < seq.seqLoop ||
        (loop == seq.seqLoop && (BackwardLoop(seq, loop) ? pos > seq.seqPos : pos < seq.seqPos));
    // Only a parent sequence playing backwards moves a sequence back in time: rewind and replay.
    if (before) Rewind(seq);
    const double end = seq.duration;
    // Loops passed over are finished in full, so the callbacks of forward ones still run. In a
    // yoyo of 2 s, going from loop 0 to position 1.5 of loop 1 first plays forward to 2, then back
    // to 1.5.
    while (seq.seqLoop < loop) {
        if (BackwardLoop(seq, seq.seqLoop))
            Backward(seq, 0.0);
        else
            Forward(seq, seq.seqPos, end, callbacks);
        if (!Alive(seq)) return;
        ++seq.seqLoop;
        if (seq.loopType != LoopType::Yoyo) {
            Backward(seq, -1.0);
            seq.seqPos = -1.0;
        } else {
            seq.seqPos = BackwardLoop(seq, seq.seqLoop) ? end : -1.0;
        }
    }
    if (BackwardLoop(seq, loop))
        Backward(seq, pos);
    else
        Forward(seq, seq.seqPos, pos, callbacks);
    seq.seqPos = pos;
}

void StartValues(TweenCore& c) {
    if (c.plugin) c.plugin->Start(c.relative);
}

void Render(TweenCore& c, int loop, double frac, bool callbacks) {
    float eased = Easing::Evaluate(c.ease, static_cast<float>(frac), c.overshoot);
    if (!c.isSequence) {
        const int steps = c.loopType == LoopType::Incremental ? loop : 0;
        if (c.plugin) c.plugin->Apply(eased, steps, c.snapping);
        return;
    }
    double f = eased < 0.0f ? 0.0 : (eased > 1.0f ? 1.0 : static_cast<double>(eased));
    SequenceMove(c, loop, f * c.duration, callbacks);
}

}  // namespace

TweenCore& Root(TweenCore& c) {
    TweenCore* r = &c;
    while (r->parent) r = r->parent;
    return *r;
}

bool Alive(TweenCore& c) {
    TweenState s = Root(c).state;
    return s == TweenState::Pending || s == TweenState::Running;
}

double Total(const TweenCore& c) {
    return c.loops < 0 ? kEndless : c.delay + c.duration * c.loops;
}

bool TargetsAlive(const TweenCore& c) {
    if (c.targetLife && !c.targetLife->Alive) return false;
    if (c.ownerLife && !c.ownerLife->Alive) return false;
    for (const TweenItem& it : c.items)
        if (it.tween && !TargetsAlive(*it.tween)) return false;
    return true;
}

void Goto(TweenCore& c, double t, bool callbacks) {
    const double total = Total(c);
    if (!(t > 0.0)) t = 0.0;
    if (t >= total - kEndTolerance) t = total;
    if (t < c.delay) {
        // Rewound into the delay (by a sequence): back to the start value.
        if (c.started && t < c.elapsed) Render(c, 0, 0.0, false);
        c.elapsed = t;
        c.completed = false;
        return;
    }
    if (!c.started) {
        c.started = true;
        StartValues(c);
        if (callbacks && c.onStart) {
            Guarded(c.onStart);
            if (!Alive(c)) return;
        }
    }
    // With delay 0.5, duration 2, three loops and t = 3, p is 2.5, so loop is 1 and frac 0.25; a
    // yoyo plays that loop backwards and renders 0.75.
    const double p = t - c.delay;
    bool end = t >= total;
    int loop = 0;
    double frac = 1.0;
    if (c.duration <= 0.0) {
        end = true;  // nothing to play: even an endless tween is done at once
        loop = c.loops > 0 ? c.loops - 1 : 0;
    } else if (end) {
        loop = c.loops - 1;
    } else {
        double k = std::floor(p / c.duration);
        loop = k > 2e9 ? 2000000000 : static_cast<int>(k);
        frac = (p - k * c.duration) / c.duration;
    }
    if (BackwardLoop(c, loop)) frac = 1.0 - frac;
    Render(c, loop, frac, callbacks);
    if (!Alive(c)) return;
    c.elapsed = t;
    if (!end) c.completed = false;
    if (callbacks && c.onUpdate) {
        Guarded(c.onUpdate);
        if (!Alive(c)) return;
    }
    if (end && !c.completed) {
        c.completed = true;
        if (callbacks && c.onComplete) Guarded(c.onComplete);
    }
}

void Advance(TweenCore& c, double dt) {
    // A frozen clock (scaled time at time scale 0) moves nothing and calls nothing.
    if (!(dt > 0.0)) return;
    Goto(c, c.elapsed + dt, true);
    if (c.state == TweenState::Running && c.completed) Die(c, true);
}

void CompleteCore(TweenCore& c) {
    if (c.loops < 0 || !TargetsAlive(c)) return;
    Goto(c, Total(c), true);
}

// Retiring comes before the callback, so a kill from within onKill finds the record Dead and
// returns at once.
void Die(TweenCore& c, bool runKillCallback) {
    if (c.state == TweenState::Dead || c.state == TweenState::Free) return;
    TweenPool::Instance().Retire(c);
    // The callback stays stored until the record is recycled, so a kill from inside it is safe.
    if (runKillCallback && c.onKill) Guarded(c.onKill);
}

// Retiring a record changes its generation, so a mismatch with the one noted up front shows a
// tween that an earlier callback killed, even if its record is in use again. Such a tween is not
// counted here; one killed during its own completion is.
int KillRoots(const std::vector<TweenCore*>& roots, bool complete) {
    int killed = 0;
    std::vector<std::uint64_t> generations;
    generations.reserve(roots.size());
    for (TweenCore* c : roots) generations.push_back(c->generation);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        TweenCore& c = *roots[i];
        if (c.generation != generations[i] || !Alive(c)) continue;
        if (complete) CompleteCore(c);
        if (c.generation != generations[i] || !Alive(c)) {
            ++killed;
            continue;
        }
        Die(c, true);
        ++killed;
    }
    return killed;
}

}  // namespace engine::detail
