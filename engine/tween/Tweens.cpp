#include "engine/tween/Tweens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace tweendetail {

// Completion tolerance: a tween advanced by a fixed step of 0.02 s for 50 steps ends on the 50th, although
// the float step is a hair under 0.02.
constexpr double kEndTolerance = 1e-6;
constexpr double kEndless = std::numeric_limits<double>::infinity();

enum class State : std::uint8_t { Free, Pending, Running, Nested, Dead };

struct Plugin {
    virtual ~Plugin() = default;
    // Reads the start value (and resolves a relative end).
    virtual void Start(bool relative) = 0;
    // Writes the value at the eased fraction t.
    virtual void Apply(float t, bool snapping) = 0;
};

struct Item {
    double start = 0.0;
    double length = 0.0;
    Core* tween = nullptr;  // null: a callback
    std::function<void()> callback;
};

struct Core {
    std::uint32_t index = 0;
    std::uint64_t generation = 0;
    std::uint64_t serial = 0;  // creation order, for kills that run callbacks
    State state = State::Free;
    bool isSequence = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool snapping = false;
    bool relative = false;
    UpdateType update = UpdateType::Scaled;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    double duration = 0.0;  // one loop
    double delay = 0.0;
    double elapsed = 0.0;  // played time, delay included
    const void* targetId = nullptr;
    std::shared_ptr<LifeToken> targetLife;
    // The object whose members the tween writes: kept whatever target is set later, so that a destroyed
    // owner is never written to.
    std::shared_ptr<LifeToken> ownerLife;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::unique_ptr<Plugin> plugin;
    Core* parent = nullptr;
    // Sequences: the timeline, the start of the item placed last, and where the children stand.
    std::vector<Item> items;
    double lastStart = 0.0;
    int seqLoop = 0;
    double seqPos = -1.0;
};

namespace {

std::uint64_t NextGeneration() {
    // Never reset: a handle kept across a process-state reset must not match a new tween.
    static std::uint64_t counter = 0;
    return ++counter;
}

struct Manager {
    std::vector<std::unique_ptr<Core>> records;
    std::vector<std::uint32_t> freeList;
    std::vector<Core*> pending;
    std::array<std::vector<Core*>, 3> lists;
    std::array<bool, 3> dirty{};
};

void RunPass(UpdateType type, double dt);

Manager& M() {
    static Manager* m = new Manager();
    static const bool registered = ProcessState::RegisterReset([] {
        Manager* fresh = new Manager();
        std::swap(m, fresh);
        delete fresh;
    });
    (void)registered;
    return *m;
}

// Hooks are code and persist across resets; they are registered once, before any frame can run them.
[[maybe_unused]] const bool kHooksRegistered = [] {
    Engine::AddPhaseHook(FramePhase::FixedStep, [] { RunPass(UpdateType::Fixed, Time::FixedDeltaTime()); });
    Engine::AddPhaseHook(FramePhase::Tweens, [] {
        RunPass(UpdateType::Scaled, Time::DeltaTime());
        RunPass(UpdateType::Unscaled, Time::UnscaledDeltaTime());
    });
    return true;
}();

std::size_t ListIndex(UpdateType t) {
    return static_cast<std::size_t>(t);
}

template <class F>
void Call(F& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception");
    }
}

Core& Root(Core& c) {
    Core* r = &c;
    while (r->parent) r = r->parent;
    return *r;
}

bool Alive(Core& c) {
    State s = Root(c).state;
    return s == State::Pending || s == State::Running;
}

double Total(const Core& c) {
    return c.loops < 0 ? kEndless : c.delay + c.duration * c.loops;
}

bool TargetsAlive(const Core& c) {
    if (c.targetLife && !c.targetLife->Alive) return false;
    if (c.ownerLife && !c.ownerLife->Alive) return false;
    for (const Item& it : c.items)
        if (it.tween && !TargetsAlive(*it.tween)) return false;
    return true;
}

Core& NewCore() {
    Manager& m = M();
    Core* c;
    if (!m.freeList.empty()) {
        c = m.records[m.freeList.back()].get();
        m.freeList.pop_back();
    } else {
        m.records.push_back(std::make_unique<Core>());
        c = m.records.back().get();
        c->index = static_cast<std::uint32_t>(m.records.size() - 1);
    }
    c->generation = NextGeneration();
    c->serial = c->generation;
    c->state = State::Pending;
    m.pending.push_back(c);
    return *c;
}

void Recycle(Core& c) {
    for (Item& it : c.items)
        if (it.tween) Recycle(*it.tween);
    std::uint32_t index = c.index;
    std::vector<Item> items = std::move(c.items);
    items.clear();
    c = Core();
    c.index = index;
    c.items = std::move(items);  // keeps its storage for the next sequence
    M().freeList.push_back(index);
}

void MarkDead(Core& c) {
    c.state = State::Dead;
    c.generation = NextGeneration();
    for (Item& it : c.items)
        if (it.tween && it.tween->state != State::Dead) MarkDead(*it.tween);
    if (!c.parent) M().dirty[ListIndex(c.update)] = true;
}

void Die(Core& c, bool runKillCallback) {
    if (c.state == State::Dead || c.state == State::Free) return;
    MarkDead(c);
    // The callback stays stored until the record is recycled, so a kill from inside it is safe.
    if (runKillCallback && c.onKill) Call(c.onKill);
}

void Goto(Core& c, double t, bool callbacks);

bool BackwardLoop(const Core& c, int loop) {
    return c.loopType == LoopType::Yoyo && loop % 2 == 1;
}

void Forward(Core& seq, double p0, double p1, bool callbacks) {
    for (std::size_t i = 0; i < seq.items.size(); ++i) {
        Item& it = seq.items[i];
        if (!it.tween) {
            if (callbacks && it.callback && it.start > p0 && it.start <= p1) {
                Call(it.callback);
                if (!Alive(seq)) return;
            }
            continue;
        }
        Core& child = *it.tween;
        if (child.completed || it.start > p1) continue;
        Goto(child, p1 - it.start, callbacks);
        if (!Alive(seq)) return;
    }
}

void Backward(Core& seq, double p1) {
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        Item& it = seq.items[i];
        if (!it.tween || !it.tween->started || it.start + it.length <= p1) continue;
        Goto(*it.tween, std::max(0.0, p1 - it.start), false);
    }
}

void Rewind(Core& seq) {
    Backward(seq, -1.0);
    seq.seqLoop = 0;
    seq.seqPos = -1.0;
}

void SequenceMove(Core& seq, int loop, double pos, bool callbacks) {
    const bool before =
        loop < seq.seqLoop ||
        (loop == seq.seqLoop && (BackwardLoop(seq, loop) ? pos > seq.seqPos : pos < seq.seqPos));
    // Only a parent sequence playing backwards moves a sequence back in time: rewind and replay.
    if (before) Rewind(seq);
    const double end = seq.duration;
    while (seq.seqLoop < loop) {
        if (BackwardLoop(seq, seq.seqLoop))
            Backward(seq, 0.0);
        else
            Forward(seq, seq.seqPos, end, callbacks);
        if (!Alive(seq)) return;
        ++seq.seqLoop;
        if (seq.loopType == LoopType::Restart) {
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

void StartValues(Core& c) {
    if (c.plugin) c.plugin->Start(c.relative);
}

void Render(Core& c, int loop, double frac, bool callbacks) {
    float eased = Easing::Evaluate(c.ease, static_cast<float>(frac), c.overshoot);
    if (!c.isSequence) {
        if (c.plugin) c.plugin->Apply(eased, c.snapping);
        return;
    }
    double f = eased < 0.0f ? 0.0 : (eased > 1.0f ? 1.0 : static_cast<double>(eased));
    SequenceMove(c, loop, f * c.duration, callbacks);
}

void Goto(Core& c, double t, bool callbacks) {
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
            Call(c.onStart);
            if (!Alive(c)) return;
        }
    }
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
        Call(c.onUpdate);
        if (!Alive(c)) return;
    }
    if (end && !c.completed) {
        c.completed = true;
        if (callbacks && c.onComplete) Call(c.onComplete);
    }
}

void MergePending(Manager& m) {
    if (m.pending.empty()) return;
    std::vector<Core*> pending;
    pending.swap(m.pending);
    for (Core* c : pending) {
        if (c->parent) continue;  // taken over by a sequence
        if (c->state == State::Pending) {
            c->state = State::Running;
            m.lists[ListIndex(c->update)].push_back(c);
        } else if (c->state == State::Dead) {
            Recycle(*c);
        }
    }
    // Keep the storage for the next frame's new tweens.
    pending.clear();
    if (m.pending.empty()) m.pending.swap(pending);
}

void Compact(Manager& m, UpdateType type) {
    std::size_t li = ListIndex(type);
    if (!m.dirty[li]) return;
    auto& list = m.lists[li];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        Core* c = list[r];
        if (c->state == State::Dead)
            Recycle(*c);
        else
            list[w++] = c;
    }
    list.resize(w);
    m.dirty[li] = false;
}

void Advance(Core& c, double dt) {
    // A frozen clock (scaled time at time scale 0) moves nothing and calls nothing.
    if (!(dt > 0.0)) return;
    Goto(c, c.elapsed + dt, true);
    if (c.state == State::Running && c.completed) Die(c, true);
}

void RunPass(UpdateType type, double dt) {
    Manager& m = M();
    MergePending(m);
    auto& list = m.lists[ListIndex(type)];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = *list[i];
        if (c.state != State::Running || c.paused) continue;
        if (!TargetsAlive(c)) {
            Die(c, false);
            continue;
        }
        Advance(c, dt);
    }
    Compact(m, type);
}

// Finishes a tween as a kill with completion does. Endless tweens have no end and are left where they are.
void CompleteCore(Core& c) {
    if (c.loops < 0 || !TargetsAlive(c)) return;
    Goto(c, Total(c), true);
}

template <class F>
std::vector<Core*> RootsWhere(F&& match) {
    Manager& m = M();
    std::vector<Core*> out;
    auto consider = [&](Core* c) {
        if (!c->parent && (c->state == State::Pending || c->state == State::Running) && match(*c))
            out.push_back(c);
    };
    for (auto& list : m.lists)
        for (Core* c : list) consider(c);
    for (Core* c : m.pending) consider(c);
    std::sort(out.begin(), out.end(), [](Core* a, Core* b) { return a->serial < b->serial; });
    return out;
}

// Kills the given roots, each re-checked first, since a callback of one may have killed another.
int KillRoots(const std::vector<Core*>& roots, bool complete) {
    int killed = 0;
    std::vector<std::uint64_t> generations;
    generations.reserve(roots.size());
    for (Core* c : roots) generations.push_back(c->generation);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Core& c = *roots[i];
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

// ---------------------------------------------------------------- value plugins

template <class T>
T Interp(T a, T b, float t) {
    return a + (b - a) * t;
}
template <>
int Interp<int>(int a, int b, float t) {
    return Mathf::SaturatingToInt(std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
std::int64_t SaturatingToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}
template <>
std::int64_t Interp<std::int64_t>(std::int64_t a, std::int64_t b, float t) {
    return SaturatingToInt64(
        std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t));
}

template <class T>
T Add(T a, T b) {
    return a + b;
}
template <>
int Add<int>(int a, int b) {
    int r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return r;
}
template <>
std::int64_t Add<std::int64_t>(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

float Snap(float v) {
    return std::nearbyint(v);
}
Vector2 Snap(Vector2 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y)};
}
Vector3 Snap(Vector3 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}
Color Snap(Color c) {
    return c;
}
int Snap(int v) {
    return v;
}
std::int64_t Snap(std::int64_t v) {
    return v;
}

template <class T>
struct AccessorPlugin final : Plugin {
    AccessorPlugin(TweenAccessor<T> a, T e) : acc(a), end(e) {}
    void Start(bool relative) override {
        from = acc.Get(acc.Owner);
        to = relative ? Add(from, end) : end;
    }
    void Apply(float t, bool snapping) override {
        T v = Interp(from, to, t);
        acc.Set(acc.Owner, snapping ? Snap(v) : v);
    }
    TweenAccessor<T> acc;
    T end, from{}, to{};
};

template <class T>
struct FunctionPlugin final : Plugin {
    FunctionPlugin(std::function<T()> g, std::function<void(T)> s, T e)
        : getter(std::move(g)), setter(std::move(s)), end(e) {}
    void Start(bool relative) override {
        from = getter ? getter() : T{};
        to = relative ? Add(from, end) : end;
    }
    void Apply(float t, bool snapping) override {
        T v = Interp(from, to, t);
        if (setter) setter(snapping ? Snap(v) : v);
    }
    std::function<T()> getter;
    std::function<void(T)> setter;
    T end, from{}, to{};
};

struct RotationPlugin final : Plugin {
    RotationPlugin(TweenAccessor<Quaternion> a, Vector3 e) : acc(a), endEuler(e) {}
    void Start(bool relative) override {
        from = acc.Get(acc.Owner);
        Quaternion end = Quaternion::Euler(endEuler);
        to = relative ? (from * end).Normalized() : end;
    }
    void Apply(float t, bool) override { acc.Set(acc.Owner, Quaternion::SlerpUnclamped(from, to, t)); }
    TweenAccessor<Quaternion> acc;
    Vector3 endEuler;
    Quaternion from, to;
};

double CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Warning(std::string("Tween ") + what + " " + std::to_string(seconds) + " is not valid; 0 is used.");
    return 0.0;
}

Core& NewTweener(std::unique_ptr<Plugin> plugin, float duration) {
    Core& c = NewCore();
    c.plugin = std::move(plugin);
    c.duration = CheckedSeconds(duration, "duration");
    return c;
}

void BindTarget(Core& c, const Object& target) {
    c.targetId = static_cast<const void*>(&target);
    c.targetLife = target.Life();
}

void BindOwner(Core& c, const Object& owner) {
    BindTarget(c, owner);
    c.ownerLife = owner.Life();
}

}  // namespace

// The handles' private constructors and lookup, for this file.
struct Access {
    static Tween Make(const Core& c) { return Tween(c.index, c.generation); }
    static Sequence MakeSequence(const Core& c) { return Sequence(c.index, c.generation); }
    static Sequence AsSequence(Tween t) { return Sequence(t); }
    static Core* Of(const Tween& t) { return t.Live(); }
};

namespace {
Tween Handle(const Core& c) {
    return Access::Make(c);
}
}  // namespace
}  // namespace tweendetail

using namespace tweendetail;

// ---------------------------------------------------------------- handles

Core* Tween::Live() const {
    if (generation_ == 0) return nullptr;
    Manager& m = M();
    if (index_ >= m.records.size()) return nullptr;
    Core* c = m.records[index_].get();
    if (c->generation != generation_) return nullptr;
    if (c->state == State::Pending || c->state == State::Running || c->state == State::Nested) return c;
    return nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    Core* c = Live();
    if (!c) return false;
    Core& r = Root(*c);
    return (r.state == State::Pending || r.state == State::Running) && !r.paused && !r.completed;
}

float Tween::Duration(bool includeLoops) const {
    Core* c = Live();
    if (!c) return 0.0f;
    if (!includeLoops) return static_cast<float>(c->duration);
    return c->loops < 0 ? -1.0f : static_cast<float>(Total(*c));
}

void Tween::Kill(bool complete) {
    Core* c = Live();
    if (!c || c->parent) return;
    KillRoots({c}, complete);
}

void Tween::Complete() {
    Core* c = Live();
    if (!c || c->parent || c->loops < 0) return;
    std::uint64_t gen = c->generation;
    CompleteCore(*c);
    if (c->generation == gen && Alive(*c) && c->completed) Die(*c, true);
}

void Tween::Pause() {
    if (Core* c = Live(); c && !c->parent) c->paused = true;
}

void Tween::Play() {
    if (Core* c = Live(); c && !c->parent) c->paused = false;
}

namespace {
// Timing settings apply only before the tween starts and outside a sequence.
Core* Unstarted(const Tween& t, Core* c) {
    (void)t;
    return c && !c->started && !c->parent && c->state == State::Pending ? c : nullptr;
}
}  // namespace

Tween Tween::SetEase(Ease ease, float overshoot) {
    if (Core* c = Live()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    if (Core* c = Unstarted(*this, Live())) c->delay = CheckedSeconds(seconds, "delay");
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = Unstarted(*this, Live())) {
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(UpdateType type) {
    if (Core* c = Unstarted(*this, Live())) c->update = type;
    return *this;
}

Tween Tween::SetSnapping(bool snapping) {
    if (Core* c = Live()) c->snapping = snapping;
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    if (Core* c = Live(); c && !c->started) c->relative = relative;
    return *this;
}

Tween Tween::SetTarget(const Object& target) {
    if (Core* c = Live()) BindTarget(*c, target);
    return *this;
}

Tween Tween::SetTarget(const void* id) {
    if (Core* c = Live()) {
        c->targetId = id;
        c->targetLife.reset();
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) {
    if (Core* c = Live()) c->onStart = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) {
    if (Core* c = Live()) c->onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
    if (Core* c = Live()) c->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) {
    if (Core* c = Live()) c->onKill = std::move(callback);
    return *this;
}

// ---------------------------------------------------------------- sequences

namespace {
// A sequence takes items only while it is being built.
Core* Building(const Tween& seq, Core* c) {
    (void)seq;
    if (!c || !c->isSequence) return nullptr;
    if (c->started || c->parent || c->state != State::Pending) {
        Log::Warning("A sequence can only be built before it starts.");
        return nullptr;
    }
    return c;
}

// Takes a tween over for a sequence; null when the tween cannot be placed.
Core* Adopt(Core& seq, const Tween& t, Core* child) {
    (void)t;
    if (!child || child->started || child->parent || child->state != State::Pending || child == &seq) {
        Log::Warning("Only a new tween that is not in a sequence yet can be placed in a sequence.");
        return nullptr;
    }
    child->parent = &seq;
    child->state = State::Nested;
    if (child->loops < 0) child->loops = 1;
    return child;
}

double LengthOf(const Core& child) {
    return child.delay + child.duration * child.loops;
}

void Place(Core& seq, Core* child, double start, std::function<void()> callback) {
    double length = child ? LengthOf(*child) : 0.0;
    seq.items.push_back({start, length, child, std::move(callback)});
    // Keep the timeline ordered by start time (stable: equal starts play in the order they were placed).
    std::stable_sort(seq.items.begin(), seq.items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    seq.lastStart = start;
    seq.duration = std::max(seq.duration, start + length);
}

void ShiftAll(Core& seq, double by) {
    for (Item& it : seq.items) it.start += by;
    seq.duration += by;
}
}  // namespace

Sequence Sequence::Append(Tween tween) {
    if (Core* s = Building(*this, Live()))
        if (Core* c = Adopt(*s, tween, Access::Of(tween))) Place(*s, c, s->duration, nullptr);
    return *this;
}

Sequence Sequence::Join(Tween tween) {
    if (Core* s = Building(*this, Live()))
        if (Core* c = Adopt(*s, tween, Access::Of(tween))) Place(*s, c, s->lastStart, nullptr);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) {
    if (Core* s = Building(*this, Live()))
        if (Core* c = Adopt(*s, tween, Access::Of(tween)))
            Place(*s, c, CheckedSeconds(atSeconds, "insert time"), nullptr);
    return *this;
}

Sequence Sequence::Prepend(Tween tween) {
    if (Core* s = Building(*this, Live()))
        if (Core* c = Adopt(*s, tween, Access::Of(tween))) {
            ShiftAll(*s, LengthOf(*c));
            Place(*s, c, 0.0, nullptr);
        }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (Core* s = Building(*this, Live())) {
        s->lastStart = s->duration;
        s->duration += CheckedSeconds(seconds, "interval");
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (Core* s = Building(*this, Live())) {
        ShiftAll(*s, CheckedSeconds(seconds, "interval"));
        s->lastStart = 0.0;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (Core* s = Building(*this, Live())) Place(*s, nullptr, s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (Core* s = Building(*this, Live()))
        Place(*s, nullptr, CheckedSeconds(atSeconds, "insert time"), std::move(callback));
    return *this;
}

Sequence Sequence::SetEase(Ease ease, float overshoot) {
    return Access::AsSequence(Tween::SetEase(ease, overshoot));
}
Sequence Sequence::SetDelay(float seconds) {
    return Access::AsSequence(Tween::SetDelay(seconds));
}
Sequence Sequence::SetLoops(int loops, LoopType type) {
    return Access::AsSequence(Tween::SetLoops(loops, type));
}
Sequence Sequence::SetUpdate(UpdateType type) {
    return Access::AsSequence(Tween::SetUpdate(type));
}
Sequence Sequence::SetTarget(const Object& target) {
    return Access::AsSequence(Tween::SetTarget(target));
}
Sequence Sequence::SetTarget(const void* id) {
    return Access::AsSequence(Tween::SetTarget(id));
}
Sequence Sequence::OnStart(std::function<void()> cb) {
    return Access::AsSequence(Tween::OnStart(std::move(cb)));
}
Sequence Sequence::OnUpdate(std::function<void()> cb) {
    return Access::AsSequence(Tween::OnUpdate(std::move(cb)));
}
Sequence Sequence::OnComplete(std::function<void()> cb) {
    return Access::AsSequence(Tween::OnComplete(std::move(cb)));
}
Sequence Sequence::OnKill(std::function<void()> cb) {
    return Access::AsSequence(Tween::OnKill(std::move(cb)));
}

// ---------------------------------------------------------------- factories

namespace {
template <class T>
Tween FunctionTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return Handle(
        NewTweener(std::make_unique<FunctionPlugin<T>>(std::move(getter), std::move(setter), end), duration));
}

template <class T>
Tween AccessorTween(const Object& target, TweenAccessor<T> a, T end, float duration) {
    Core& c = NewTweener(std::make_unique<AccessorPlugin<T>>(a, end), duration);
    BindOwner(c, target);
    return Handle(c);
}

Tween Snapped(Tween t, bool snapping) {
    return snapping ? t.SetSnapping(true) : t;
}

template <class O>
O& Of(void* o) {
    return *static_cast<O*>(o);
}
}  // namespace

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return FunctionTween<float>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<int()> g, std::function<void(int)> s, int end, float d) {
    return FunctionTween<int>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<std::int64_t()> g, std::function<void(std::int64_t)> s, std::int64_t end,
                 float d) {
    return FunctionTween<std::int64_t>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return FunctionTween<Vector2>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return FunctionTween<Vector3>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<engine::Color()> g, std::function<void(engine::Color)> s, engine::Color end,
                 float d) {
    return FunctionTween<engine::Color>(std::move(g), std::move(s), end, d);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return FunctionTween<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tweens::Accessor(const Object& target, TweenAccessor<float> a, float end, float d) {
    return AccessorTween(target, a, end, d);
}
Tween Tweens::Accessor(const Object& target, TweenAccessor<Vector2> a, Vector2 end, float d) {
    return AccessorTween(target, a, end, d);
}
Tween Tweens::Accessor(const Object& target, TweenAccessor<Vector3> a, Vector3 end, float d) {
    return AccessorTween(target, a, end, d);
}
Tween Tweens::Accessor(const Object& target, TweenAccessor<engine::Color> a, engine::Color end, float d) {
    return AccessorTween(target, a, end, d);
}

Tween Tweens::Move(Transform& t, Vector3 end, float d, bool snapping) {
    TweenAccessor<Vector3> a{[](void* o) { return Of<Transform>(o).Position(); },
                             [](void* o, Vector3 v) { Of<Transform>(o).SetPosition(v); }, &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

namespace {
enum Axis { X, Y, Z };
template <Axis A>
float Pick(Vector3 v) {
    return A == X ? v.x : (A == Y ? v.y : v.z);
}
template <Axis A>
Vector3 With(Vector3 v, float f) {
    (A == X ? v.x : (A == Y ? v.y : v.z)) = f;
    return v;
}
template <Axis A>
Tween WorldAxis(Transform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Pick<A>(Of<Transform>(o).Position()); },
                           [](void* o, float v) {
                               Transform& tr = Of<Transform>(o);
                               tr.SetPosition(With<A>(tr.Position(), v));
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}
template <Axis A>
Tween LocalAxis(Transform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Pick<A>(Of<Transform>(o).LocalPosition()); },
                           [](void* o, float v) {
                               Transform& tr = Of<Transform>(o);
                               tr.SetLocalPosition(With<A>(tr.LocalPosition(), v));
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}
}  // namespace

Tween Tweens::MoveX(Transform& t, float end, float d, bool s) {
    return WorldAxis<X>(t, end, d, s);
}
Tween Tweens::MoveY(Transform& t, float end, float d, bool s) {
    return WorldAxis<Y>(t, end, d, s);
}
Tween Tweens::MoveZ(Transform& t, float end, float d, bool s) {
    return WorldAxis<Z>(t, end, d, s);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float d, bool s) {
    return LocalAxis<X>(t, end, d, s);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float d, bool s) {
    return LocalAxis<Y>(t, end, d, s);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float d, bool s) {
    return LocalAxis<Z>(t, end, d, s);
}

Tween Tweens::LocalMove(Transform& t, Vector3 end, float d, bool snapping) {
    TweenAccessor<Vector3> a{[](void* o) { return Of<Transform>(o).LocalPosition(); },
                             [](void* o, Vector3 v) { Of<Transform>(o).SetLocalPosition(v); }, &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::Scale(Transform& t, Vector3 end, float d) {
    TweenAccessor<Vector3> a{[](void* o) { return Of<Transform>(o).LocalScale(); },
                             [](void* o, Vector3 v) { Of<Transform>(o).SetLocalScale(v); }, &t};
    return AccessorTween(t, a, end, d);
}

Tween Tweens::Scale(Transform& t, float end, float d) {
    return Scale(t, Vector3{end, end, end}, d);
}

Tween Tweens::Rotate(Transform& t, Vector3 endEuler, float d) {
    TweenAccessor<Quaternion> a{[](void* o) { return Of<Transform>(o).Rotation(); },
                                [](void* o, Quaternion q) { Of<Transform>(o).SetRotation(q); }, &t};
    Core& c = NewTweener(std::make_unique<RotationPlugin>(a, endEuler), d);
    BindOwner(c, t);
    return Handle(c);
}

Tween Tweens::LocalRotate(Transform& t, Vector3 endEuler, float d) {
    TweenAccessor<Quaternion> a{[](void* o) { return Of<Transform>(o).LocalRotation(); },
                                [](void* o, Quaternion q) { Of<Transform>(o).SetLocalRotation(q); }, &t};
    Core& c = NewTweener(std::make_unique<RotationPlugin>(a, endEuler), d);
    BindOwner(c, t);
    return Handle(c);
}

Tween Tweens::AnchorPos(RectTransform& t, Vector2 end, float d, bool snapping) {
    TweenAccessor<Vector2> a{[](void* o) { return Of<RectTransform>(o).AnchoredPosition(); },
                             [](void* o, Vector2 v) { Of<RectTransform>(o).SetAnchoredPosition(v); }, &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::AnchorPosX(RectTransform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Of<RectTransform>(o).AnchoredPosition().x; },
                           [](void* o, float v) {
                               RectTransform& r = Of<RectTransform>(o);
                               r.SetAnchoredPosition({v, r.AnchoredPosition().y});
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::AnchorPosY(RectTransform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Of<RectTransform>(o).AnchoredPosition().y; },
                           [](void* o, float v) {
                               RectTransform& r = Of<RectTransform>(o);
                               r.SetAnchoredPosition({r.AnchoredPosition().x, v});
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::Color(Graphic& g, engine::Color end, float d) {
    TweenAccessor<engine::Color> a{[](void* o) { return Of<Graphic>(o).GetColor(); },
                                   [](void* o, engine::Color c) { Of<Graphic>(o).SetColor(c); }, &g};
    return AccessorTween(g, a, end, d);
}

Tween Tweens::Fade(Graphic& g, float endAlpha, float d) {
    TweenAccessor<float> a{[](void* o) { return Of<Graphic>(o).GetColor().a; },
                           [](void* o, float v) {
                               Graphic& gr = Of<Graphic>(o);
                               gr.SetColor(gr.GetColor().WithAlpha(v));
                           },
                           &g};
    return AccessorTween(g, a, endAlpha, d);
}

Tween Tweens::FillAmount(Image& image, float end, float d) {
    TweenAccessor<float> a{[](void* o) { return Of<Image>(o).FillAmount(); },
                           [](void* o, float v) { Of<Image>(o).SetFillAmount(v); }, &image};
    return AccessorTween(image, a, end, d);
}

Tween Tweens::Value(Slider& slider, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Of<Slider>(o).Value(); },
                           [](void* o, float v) { Of<Slider>(o).SetValue(v); }, &slider};
    return Snapped(AccessorTween(slider, a, end, d), snapping);
}

Sequence Tweens::MakeSequence() {
    Core& c = NewCore();
    c.isSequence = true;
    c.ease = Ease::Linear;
    return Access::MakeSequence(c);
}

// ---------------------------------------------------------------- per target

int Tweens::KillTarget(const void* id, bool complete) {
    if (!id) return 0;
    return KillRoots(RootsWhere([id](const Core& c) { return c.targetId == id; }), complete);
}

int Tweens::CompleteTarget(const void* id) {
    if (!id) return 0;
    auto roots = RootsWhere([id](const Core& c) { return c.targetId == id && c.loops >= 0; });
    return KillRoots(roots, true);
}

bool Tweens::IsTweeningTarget(const void* id) {
    if (!id) return false;
    return !RootsWhere([id](const Core& c) { return c.targetId == id; }).empty();
}

int Tweens::KillAll(bool complete) {
    return KillRoots(RootsWhere([](const Core&) { return true; }), complete);
}

void Tweens::Clear() {
    for (Core* c : RootsWhere([](const Core&) { return true; })) Die(*c, false);
}

std::size_t Tweens::ActiveCount() {
    return RootsWhere([](const Core&) { return true; }).size();
}

}  // namespace engine
