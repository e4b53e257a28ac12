#include "engine/routine/Routine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// ---------------------------------------------------------------- names

namespace {

struct RoutineNames {
    std::string className;
    std::string name;
};

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string_view WithoutTemplateArguments(std::string_view s) {
    auto p = s.find('<');
    return p == std::string_view::npos ? s : s.substr(0, p);
}

// The components of "a::b<c::d>::e", split only outside template arguments and parentheses.
std::vector<std::string_view> SplitQualified(std::string_view q) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        char c = q[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (c == ':' && depth == 0 && i + 1 < q.size() && q[i + 1] == ':') {
            parts.push_back(q.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    parts.push_back(q.substr(start));
    return parts;
}

// The compiler's text of the coroutine function ("R ns::Spinner::Spin(float) const"), and the static type
// of the object a member function was called on, when it was one.
RoutineNames ParseNames(std::string_view f, const std::type_info* self) {
    if (auto with = f.find(" [with "); with != std::string_view::npos) f = f.substr(0, with);
    // g++ writes a lambda's call operator as "<lambda()>", clang as "(anonymous class)::operator()".
    if (f.find("<lambda") != std::string_view::npos ||
        f.find("(anonymous class)::operator()") != std::string_view::npos)
        return {"", "<lambda>"};
    std::size_t close = f.rfind(')');
    if (close == std::string_view::npos) return {"", std::string(f)};
    std::size_t open = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        if (f[i] == ')')
            ++depth;
        else if (f[i] == '(' && --depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos) return {"", ""};
    std::string_view head = f.substr(0, open);
    std::size_t start = 0;
    int nesting = 0;
    for (std::size_t i = head.size(); i-- > 0;) {
        char c = head[i];
        if (c == '>' || c == ')')
            ++nesting;
        else if (c == '<' || c == '(')
            --nesting;
        else if (c == ' ' && nesting == 0) {
            start = i + 1;
            break;
        }
    }
    auto parts = SplitQualified(head.substr(start));
    RoutineNames names{"", std::string(parts.back())};
    if (parts.size() >= 2 && self) {
        std::string_view owner = WithoutTemplateArguments(parts[parts.size() - 2]);
        std::string selfName = Demangle(self->name());
        auto selfParts = SplitQualified(selfName);
        // Only a class that the function is a member of counts; a namespace or a parameter's class does not.
        if (WithoutTemplateArguments(selfParts.back()) == owner) names.className = std::string(owner);
    }
    return names;
}

const RoutineNames& NamesOf(const Routine::promise_type* p) {
    static const RoutineNames none;
    if (!p) return none;
    // Names are facts of the code, not process state: the cache needs no reset.
    static std::map<std::pair<const char*, const std::type_info*>, RoutineNames> cache;
    auto key = std::make_pair(p->function, p->self);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, ParseNames(p->function, p->self)).first;
    return it->second;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

const std::string& Routine::ClassName() const {
    return NamesOf(handle_ ? &handle_.promise() : nullptr).className;
}
const std::string& Routine::Name() const {
    return NamesOf(handle_ ? &handle_.promise() : nullptr).name;
}

bool Routine::Step() {
    if (Done()) return false;
    handle_.resume();
    if (!handle_.done()) return true;
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return false;
}

Wait Routine::TakeWait() {
    if (Done()) return NextFrame();
    return std::move(handle_.promise().wait);
}

// ---------------------------------------------------------------- waits

namespace {
float Sanitized(float seconds) {
    return std::isnan(seconds) ? 0.0f : seconds;
}
}  // namespace

Wait NextFrame() {
    return Wait();
}

Wait WaitForSeconds(float seconds) {
    Wait w;
    w.kind_ = Wait::Kind::Seconds;
    w.seconds_ = Sanitized(seconds);
    return w;
}

Wait WaitForSecondsRealtime(float seconds) {
    Wait w;
    w.kind_ = Wait::Kind::SecondsRealtime;
    w.seconds_ = Sanitized(seconds);
    return w;
}

Wait WaitUntil(std::function<bool()> predicate) {
    Wait w;
    // Without a predicate there is nothing to wait for but the next frame.
    if (predicate) {
        w.kind_ = Wait::Kind::Until;
        w.predicate_ = std::move(predicate);
    }
    return w;
}

Wait WaitForEndOfFrame() {
    Wait w;
    w.kind_ = Wait::Kind::EndOfFrame;
    return w;
}

Wait WaitForPhysicsStep() {
    Wait w;
    w.kind_ = Wait::Kind::PhysicsStep;
    return w;
}

Wait WaitFor(Routine nested) {
    Wait w;
    w.kind_ = Wait::Kind::Nested;
    w.nested_ = std::move(nested);
    return w;
}

// ---------------------------------------------------------------- runner

namespace detail {

struct RoutineEntry : std::enable_shared_from_this<RoutineEntry> {
    // The started routine, then the routines it waits for; the innermost, last, holds the current wait.
    std::vector<Routine> stack;
    Ref<Behaviour> host;
    const Behaviour* hostPtr = nullptr;
    const SceneObject* object = nullptr;
    // The routines hosted on the same object, in start order.
    RoutineEntry* prevOnObject = nullptr;
    RoutineEntry* nextOnObject = nullptr;
    std::uint64_t order = 0;

    Wait::Kind kind = Wait::Kind::NextFrame;
    std::int64_t frame = 0;  // the frame in which the current wait began
    double until = 0.0;
    double tolerance = 0.0;  // how far short of `until` a clock may stand and still count as there
    std::function<bool()> predicate;

    bool executing = false;
    bool stopRequested = false;
    bool done = false;

    Routine::promise_type& Innermost() { return stack.back().handle_.promise(); }
    void Advance();
    void Begin(Wait w);
    void Stop();
    void Finish();
    static Routine& Top(RoutineEntry& e) { return e.stack.back(); }
    static Routine::Handle HandleOf(Routine& r) { return r.handle_; }
};

}  // namespace detail

using detail::RoutineEntry;

namespace {

// A wait is a float: 0.1f lies above 0.1, so six frames of 1/60 s fall short of it by less than its own
// rounding. A clock within a few units of the wait's last place counts as there; that is far below a frame
// for any wait a game uses (under 2 ms for an hour), so a wait a little shorter than k frames still ends on
// frame k and not before. The clocks add frame times in double, whose drift the fixed part covers.
constexpr double kClockTolerance = 1e-9;
constexpr double kWaitUlps = 4.0 * std::numeric_limits<float>::epsilon();

double ToleranceOf(float seconds) {
    const double magnitude = std::fabs(static_cast<double>(seconds));
    // An endless wait stays endless.
    return std::isfinite(magnitude) ? kClockTolerance + magnitude * kWaitUlps : 0.0;
}

struct RunnerState {
    std::vector<std::shared_ptr<RoutineEntry>> entries;  // in start order; finished ones until compacted
    std::size_t finished = 0;
    int iterating = 0;
    std::vector<std::shared_ptr<RoutineEntry>> endOfFrame, physicsStep;
    // The running routines of each host object, so that a host gone stops its own without a search.
    struct Hosted {
        RoutineEntry* first = nullptr;
        RoutineEntry* last = nullptr;
    };
    std::unordered_map<const SceneObject*, Hosted> perObject;
    std::uint64_t nextOrder = 0;
};

void RunRoutinePhase();
void RunQueue(bool physics);
void StopHosted(const SceneObject& object, const Component* host);

void FreeState(RunnerState* old) {
    for (auto& e : old->entries) e->done = true;
    for (auto& e : old->entries) {
        auto stack = std::move(e->stack);
        while (!stack.empty()) stack.pop_back();
        e->predicate = nullptr;
    }
    delete old;
}

RunnerState& State() {
    static ProcessLocal<RunnerState*> state(
        [] { return new RunnerState(); },
        [](RunnerState*& s) { FreeState(std::exchange(s, new RunnerState())); });
    static const bool hooked = [] {
        Engine::AddPhaseHook(FramePhase::Routines, [] { RunRoutinePhase(); });
        Engine::AddPhaseHook(FramePhase::EndOfFrame, [] { RunQueue(false); });
        Engine::AddPhaseHook(FramePhase::AfterPhysics, [] { RunQueue(true); });
        Engine::AddHostGoneListener(
            [](SceneObject& object, const Component* host) { StopHosted(object, host); });
        return true;
    }();
    (void)hooked;
    return **state;
}

// After a pass, whose cost follows the running routines anyway; elsewhere once half have finished, so that
// stopping n routines one by one costs O(n).
void Compact(bool afterPass) {
    auto& s = State();
    if (s.iterating > 0 || s.finished == 0) return;
    if (!afterPass && s.finished * 2 <= s.entries.size()) return;
    std::erase_if(s.entries, [](const std::shared_ptr<RoutineEntry>& e) { return e->done; });
    s.finished = 0;
}

bool HostUsable(const RoutineEntry& e) {
    Behaviour* b = e.host.Get();
    return b && b->Object().ActiveInHierarchy();
}

}  // namespace

namespace detail {

void RoutineEntry::Advance() {
    if (done || executing) return;
    auto keep = shared_from_this();
    executing = true;
    for (;;) {
        Routine::Handle h = HandleOf(stack.back());
        h.resume();
        if (stopRequested) break;
        auto& p = h.promise();
        if (h.done()) {
            std::exception_ptr error = std::exchange(p.error, nullptr);
            stack.pop_back();
            if (stopRequested) break;
            if (stack.empty()) {
                if (error) Log::Exception(error);
                break;
            }
            Innermost().delivered = error;
            continue;
        }
        Wait w = std::move(p.wait);
        if (w.kind_ == Wait::Kind::Nested) {
            if (w.nested_ && !w.nested_.Done()) stack.push_back(std::move(w.nested_));
            continue;
        }
        executing = false;
        Begin(std::move(w));
        return;
    }
    executing = false;
    Finish();
}

void RoutineEntry::Begin(Wait w) {
    kind = w.kind_;
    frame = Time::FrameCount();
    predicate = nullptr;
    auto& s = State();
    switch (kind) {
        case Wait::Kind::Seconds:
            until = Time::GameTime() + w.seconds_;
            tolerance = ToleranceOf(w.seconds_);
            break;
        case Wait::Kind::SecondsRealtime:
            until = Time::RealtimeSinceStartup() + w.seconds_;
            tolerance = ToleranceOf(w.seconds_);
            break;
        case Wait::Kind::Until:
            predicate = std::move(w.predicate_);
            break;
        case Wait::Kind::EndOfFrame:
            s.endOfFrame.push_back(shared_from_this());
            break;
        case Wait::Kind::PhysicsStep:
            s.physicsStep.push_back(shared_from_this());
            break;
        case Wait::Kind::NextFrame:
        case Wait::Kind::Nested:
            break;
    }
}

void RoutineEntry::Stop() {
    if (done) return;
    if (executing) {
        stopRequested = true;
        return;
    }
    Finish();
}

void RoutineEntry::Finish() {
    if (done) return;
    done = true;
    executing = false;
    auto& s = State();
    ++s.finished;
    if (auto it = s.perObject.find(object); it != s.perObject.end()) {
        auto& hosted = it->second;
        (prevOnObject ? prevOnObject->nextOnObject : hosted.first) = nextOnObject;
        (nextOnObject ? nextOnObject->prevOnObject : hosted.last) = prevOnObject;
        prevOnObject = nextOnObject = nullptr;
        if (!hosted.first) s.perObject.erase(it);
    }
    // Freeing the frames runs their locals' destructors, which may start or stop routines.
    auto frames = std::move(stack);
    stack.clear();
    predicate = nullptr;
    while (!frames.empty()) frames.pop_back();
}

}  // namespace detail

namespace {

void RunRoutinePhase() {
    auto& s = State();
    ++s.iterating;
    const std::size_t n = s.entries.size();
    const std::int64_t frame = Time::FrameCount();
    const double game = Time::GameTime();
    const double real = Time::RealtimeSinceStartup();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = s.entries[i].get();
        if (e->done || e->executing || e->frame >= frame) continue;
        switch (e->kind) {
            case Wait::Kind::NextFrame:
                break;
            case Wait::Kind::Seconds:
                if (game + e->tolerance < e->until) continue;
                break;
            case Wait::Kind::SecondsRealtime:
                if (real + e->tolerance < e->until) continue;
                break;
            case Wait::Kind::Until:
                break;
            default:
                continue;
        }
        if (!HostUsable(*e)) {
            e->Finish();
            continue;
        }
        if (e->kind == Wait::Kind::Until) {
            bool over = false;
            try {
                over = e->predicate();
            } catch (...) {
                e->Innermost().delivered = std::current_exception();
                over = true;
            }
            if (!over || e->done) continue;
        }
        e->Advance();
    }
    --s.iterating;
    Compact(true);
}

void RunQueue(bool physics) {
    auto& s = State();
    auto& queue = physics ? s.physicsStep : s.endOfFrame;
    if (queue.empty()) return;
    // What starts waiting during this pass waits for the next one.
    auto batch = std::move(queue);
    queue.clear();
    std::stable_sort(batch.begin(), batch.end(), [](auto& a, auto& b) { return a->order < b->order; });
    ++s.iterating;
    for (auto& e : batch) {
        if (e->done) continue;
        if (!HostUsable(*e)) {
            e->Finish();
            continue;
        }
        e->Advance();
    }
    --s.iterating;
    Compact(true);
}

// Stops the routines hosted on the object (only the given host's, when one is given) in start order,
// including any that stopping them starts there.
void StopHosted(const SceneObject& object, const Component* host) {
    auto& s = State();
    ++s.iterating;
    for (;;) {
        auto it = s.perObject.find(&object);
        if (it == s.perObject.end()) break;
        // Most objects host one routine: the rest are listed only when there are more.
        std::shared_ptr<RoutineEntry> first;
        std::vector<std::shared_ptr<RoutineEntry>> more;
        for (RoutineEntry* e = it->second.first; e; e = e->nextOnObject) {
            if (e->done || e->stopRequested || (host && static_cast<const Component*>(e->hostPtr) != host))
                continue;
            (first ? more.emplace_back() : first) = e->shared_from_this();
        }
        if (!first) break;
        first->Stop();
        for (auto& e : more) e->Stop();
    }
    --s.iterating;
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    auto e = entry_.lock();
    return e && !e->done && !e->stopRequested;
}

void RoutineHandle::Stop() {
    if (auto e = entry_.lock()) e->Stop();
}

RoutineHandle Routines::Start(Behaviour& host, Routine routine) {
    if (routine.Done()) return {};
    SceneObject& object = host.Object();
    if (!object.ActiveInHierarchy()) {
        Log::Error("Routine '" + routine.Name() + "' couldn't be started: object '" + object.Name() +
                   "' is not active.");
        return {};
    }
    auto& s = State();
    Compact(false);
    auto e = std::make_shared<RoutineEntry>();
    e->stack.push_back(std::move(routine));
    e->host = Ref<Behaviour>(host);
    e->hostPtr = &host;
    e->object = &object;
    e->order = s.nextOrder++;
    s.entries.push_back(e);
    auto& hosted = s.perObject[&object];
    e->prevOnObject = hosted.last;
    (hosted.last ? hosted.last->nextOnObject : hosted.first) = e.get();
    hosted.last = e.get();
    RoutineHandle handle(e);
    e->Advance();
    return handle;
}

void Routines::StopAll(Behaviour& host) {
    StopHosted(host.Object(), &host);
    Compact(false);
}

std::size_t Routines::RunningCount() {
    auto& s = State();
    return s.entries.size() - s.finished;
}

}  // namespace engine
