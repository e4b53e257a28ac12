/*
 * Plays the states of an AnimatorController on one object. Enabled animators sit in a shared list,
 * and a hook on the Tweens phase calls Evaluate on them with the frame's delta time. Evaluate
 * advances the current state, and during a fade the next one too, gathering crossed clip events in
 * pending_ and summing root motion; then it looks for a transition, moves the transform and sends
 * the events last. Parameter values live in values_, in the order of the controller's parameters,
 * and conditions and speed parameters reach them by that index.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/animation/RunList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

using Kind = AnimatorControllerParameterType;

namespace {

// A frame that spans more loops than this fires the events of the last ones only, so that a huge speed
// cannot stall the frame.
constexpr double kMaxLoopsPerFrame = 64.0;

// The getters return references, so the empty results have to be objects that outlive the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Calls `hit(i)` for each point `timeAt(i) + k` (i below count, whole k; only k = 0 unless `periodic`)
// that the move from a to b crosses, in the order they are crossed. A point is crossed when the move
// reaches it from one side; the start counts only when `includeStart`. Points are in ascending order.
template <class TimeAt, class Hit>
void ForEachCrossing(double a, double b, bool includeStart, bool periodic, std::size_t count, TimeAt&& timeAt,
                     Hit&& hit) {
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    auto inside = [&](double p) {
        if (b > a) return (includeStart ? p >= a : p > a) && p <= b;
        if (b < a) return (includeStart ? p <= a : p < a) && p >= b;
        // No movement: only the start point can count, which lets an event at the very start fire
        // even in a frame of zero length.
        return includeStart && p == a;
    };
    // The cycles to visit, counted in whole steps so that a time too large for a step of 1 to change it
    // still ends the walk.
    double first = 0.0;
    int cycles = 1;
    if (periodic) {
        double last = std::floor(b);
        // Going forward, the walk starts one cycle early because a point at time 1 belongs to the
        // cycle before the whole number it falls on. From 0.9 to 1.2 it visits cycles -1, 0 and 1,
        // and a point at 0.1 is hit once, at 1.1.
        first = b >= a ? std::max(std::floor(a) - 1.0, last - kMaxLoopsPerFrame)
                       : std::min(std::floor(a) + 1.0, last + kMaxLoopsPerFrame);
        cycles = static_cast<int>(std::min(std::fabs(last - first), kMaxLoopsPerFrame + 1.0)) + 1;
    }
    if (b >= a) {
        for (int k = 0; k < cycles; ++k)
            for (std::size_t i = 0; i < count; ++i)
                if (inside(first + k + timeAt(i))) hit(i);
    } else {
        // Backward play meets the points in reverse, so both the cycles and the points count down.
        for (int k = 0; k < cycles; ++k)
            for (std::size_t i = count; i-- > 0;)
                if (inside(first - k + timeAt(i))) hit(i);
    }
}

// The root's displacement at a normalised time, continued across loops.
Vector3 RootAt(const AnimationClip& clip, double t) {
    if (!clip.Loop) return clip.RootDisplacementAt(static_cast<float>(t));
    double whole = std::floor(t);
    Vector3 perLoop = clip.RootDisplacementAt(1.0f) - clip.RootDisplacementAt(0.0f);
    return clip.RootDisplacementAt(static_cast<float>(t - whole)) + perLoop * static_cast<float>(whole);
}

}  // namespace

// The animators being evaluated, in the order they were switched on.
struct AnimatorPass {
    // The first call also installs the phase hook, and the static flag keeps it from being
    // installed twice. Until some animator is enabled or destroyed, nothing is hooked.
    static RunList<Animator>& List() {
        static ProcessLocal<RunList<Animator>> list([](RunList<Animator>& l) { l.Clear(SlotOf); });
        static const bool hooked = [] {
            Engine::AddPhaseHook(FramePhase::Tweens, [] {
                float dt = Time::DeltaTime();
                List().Run([dt](Animator& a) { a.Evaluate(dt); }, SlotOf);
            });
            return true;
        }();
        (void)hooked;
        return *list;
    }
    // Each animator stores its own place in the list, which is what Add and Remove are handed.
    static std::size_t& SlotOf(Animator& a) { return a.passIndex_; }
};

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Length > 0.0f && Animator::StringToHash(name) == ShortNameHash;
}

Animator::Animator() = default;

Animator::Playing Animator::Entering(int state, float normalizedTime) {
    Playing p;
    p.State = state;
    p.Time = p.Previous = normalizedTime;
    return p;
}

// Removes the animator here as well, so that the list cannot keep a pointer to a destroyed one.
Animator::~Animator() {
    AnimatorPass::List().Remove(*this, passIndex_);
}

// 32-bit FNV-1a over the bytes. The unsigned arithmetic wraps by design, the cast keeps bytes
// above 127 from being sign-extended, and the result may be negative.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::OnEnable() {
    AnimatorPass::List().Add(*this, passIndex_);
}
void Animator::OnDisable() {
    AnimatorPass::List().Remove(*this, passIndex_);
}

// Starts afresh: parameters return to their defaults and any fade is dropped. A null controller
// leaves the animator idle, since Evaluate then returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    current_ = next_ = Playing{};
    inTransition_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) {
        Value v;
        switch (p.Type) {
            case Kind::Float:
                v.F = p.DefaultFloat;
                break;
            case Kind::Int:
                v.I = p.DefaultInt;
                break;
            case Kind::Bool:
                v.B = p.DefaultBool;
                break;
            case Kind::Trigger:
                v.B = false;
                break;
        }
        // Exactly one value per parameter, in the controller's order; the indices held by
        // conditions and speed parameters rely on it.
        values_.push_back(v);
    }
    current_.State = controller_->DefaultState();
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    return controller_ ? controller_->Parameters() : NoParameters();
}

// Finds a parameter's value by name or by hash and accepts either of two kinds. An unknown
// parameter or one of another kind gives a warning and null, so callers must check. The pointer is
// good only until SetController refills values_.
Animator::Value* Animator::Slot(ParameterKey key, Kind kind, Kind orKind) {
    int index = -1;
    if (controller_)
        index = key.ByName ? controller_->FindParameter(key.Name) : controller_->FindParameter(key.Hash);
    if (index >= 0) {
        Kind found = Parameters()[static_cast<std::size_t>(index)].Type;
        if (found == kind || found == orKind) return &values_[static_cast<std::size_t>(index)];
    }
    Log::Warning(
        "Animator on " + Object().Name() + ": parameter " +
        (key.ByName ? "\"" + std::string(key.Name) + "\"" : "with hash " + std::to_string(key.Hash)) +
        (index < 0 ? " does not exist" : " is of another kind"));
    return nullptr;
}

// There is one layer, 0; -1 is accepted as another way to ask for it.
bool Animator::LayerOk(int layer, const char* call) const {
    if (layer == 0 || layer == -1) return true;
    Log::Warning(std::string("Animator.") + call + " on " + Object().Name() + ": no layer " +
                 std::to_string(layer));
    return false;
}

// A state speed of 1.5 with a parameter at 2 plays at 3. Zero freezes the state and a negative
// product plays it backwards.
float Animator::EffectiveSpeed(const AnimatorState& s) const {
    float speed = s.Speed;
    if (s.SpeedParameter >= 0) speed *= values_[static_cast<std::size_t>(s.SpeedParameter)].F;
    return speed;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    if (!controller_ || p.State < 0) return {};
    const AnimatorState& s = controller_->States()[static_cast<std::size_t>(p.State)];
    return {s.NameHash, static_cast<float>(p.Time), s.Clip.Length, EffectiveSpeed(s), s.Clip.Loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer, "GetCurrentAnimatorStateInfo")) return {};
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer, "GetNextAnimatorStateInfo") || !inTransition_) return {};
    return Info(next_);
}

bool Animator::IsInTransition(int layer) const {
    return LayerOk(layer, "IsInTransition") && inTransition_;
}

const std::string& Animator::CurrentStateName() const {
    if (!controller_ || current_.State < 0) return EmptyName();
    return controller_->States()[static_cast<std::size_t>(current_.State)].Name;
}

// Switches at once and drops a running fade. An unknown name only warns, and what was playing goes
// on.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!LayerOk(layer, "Play")) return;
    // A NaN would carry over into every later Time of the state, as each step is added to the
    // last.
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator.Play on " + Object().Name() + ": no state " + Quoted(stateName));
        return;
    }
    current_ = Entering(state, normalizedTime);
    inTransition_ = false;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer) {
    // Written as a negation so that NaN goes this way too. Past this point the duration is above
    // zero, which Evaluate divides by.
    if (!(seconds > 0.0f)) {
        Play(stateName, layer);
        return;
    }
    if (!LayerOk(layer, "CrossFadeInFixedTime")) return;
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator.CrossFadeInFixedTime on " + Object().Name() + ": no state " +
                     Quoted(stateName));
        return;
    }
    // A fade started during another goes on from the incoming state at its present time; the older
    // outgoing state is dropped at once.
    if (inTransition_) current_ = next_;
    next_ = Entering(state, 0.0f);
    inTransition_ = true;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = seconds;
}

// Sends at once, without a clip and without waiting for the event step of Evaluate.
void Animator::FireEvent(std::string_view functionName) {
    AnimationEvent e;
    e.FunctionName = std::string(functionName);
    Object().SendMessage(e);
}

Transform* Animator::FindBone(std::string_view name) const {
    std::vector<const SceneObject*> stack{&Object()};
    // Depth first in sibling order: children are pushed last-first.
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // The animator's own object is never a match, even if it bears the name; only its
        // descendants are.
        if (o != &Object() && o->Name() == name) return &o->GetTransform();
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

// Moves one state on by dt, queues the events it crosses and returns the root motion in the
// object's own axes. With dt 0.5, speed 2 and a length of 4 the step is 0.25, so a looping clip
// goes from 0.9 to 1.15. Looping time is not wrapped: its whole part counts the loops.
Vector3 Animator::Advance(Playing& p, float dt) {
    const AnimatorState& s = controller_->States()[static_cast<std::size_t>(p.State)];
    const AnimationClip& clip = s.Clip;
    double step = static_cast<double>(dt) * EffectiveSpeed(s) / clip.Length;
    // A clip of zero length would give an infinite or NaN step; its time stands still instead.
    if (!std::isfinite(step)) step = 0.0;
    double a = p.Time;
    double b = a + step;
    // A clip that does not loop rests at its end, or at 0 when played backwards. With no movement
    // left, its events are not crossed again.
    if (!clip.Loop) b = std::clamp(b, 0.0, 1.0);
    p.Previous = a;
    // Only the first advance after entering counts its start point. Later frames start where the
    // last one ended, and that point has been counted already.
    p.IncludesPrevious = p.Fresh;
    p.Fresh = false;
    p.Time = b;
    ForEachCrossing(
        a, b, p.IncludesPrevious, clip.Loop, clip.Events.size(),
        [&](std::size_t i) { return static_cast<double>(clip.Events[i].Time); },
        [&](std::size_t i) { pending_.push_back(&clip.Events[i]); });
    if (!applyRootMotion_ || clip.RootMotion.empty()) return {};
    return RootAt(clip, b) - RootAt(clip, a);
}

// True when the exit time, if there is one, and every condition allow the transition. It reads the
// span that Advance has just recorded, so it must run after it.
bool Animator::Ready(const AnimatorStateTransition& t) const {
    if (t.HasExitTime) {
        const AnimatorState& s = controller_->States()[static_cast<std::size_t>(current_.State)];
        if (!s.Clip.Loop) {
            // Time holds at the end of such a clip, so the transition stays open and can be taken
            // in a later frame, once its conditions come true.
            if (current_.Time < t.ExitTime) return false;
        } else {
            // Below 1 the exit time comes round every loop; from 1 on it is reached once.
            bool crossed = false;
            // In a looping clip the exit time must be crossed in this very frame: 0.75 is crossed
            // going from 1.7 to 1.8. Conditions that turn true just after it wait for the next
            // loop.
            ForEachCrossing(
                current_.Previous, current_.Time, current_.IncludesPrevious, t.ExitTime < 1.0f, 1,
                [&](std::size_t) { return static_cast<double>(t.ExitTime); },
                [&](std::size_t) { crossed = true; });
            if (!crossed) return false;
        }
    }
    for (const auto& c : t.Conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.Parameter)];
        Kind kind = Parameters()[static_cast<std::size_t>(c.Parameter)].Type;
        float number = kind == Kind::Float ? v.F : static_cast<float>(v.I);
        bool holds = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                holds = v.B;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.B;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.Threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.Threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number, so 2.9 compares as 2.
                holds = v.I == static_cast<int>(c.Threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.I != static_cast<int>(c.Threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears the triggers the transition asked for, so that one pull pays for one transition. A
// trigger stays set until a transition that uses it is taken.
void Animator::Take(const AnimatorStateTransition& t) {
    for (const auto& c : t.Conditions)
        if (Parameters()[static_cast<std::size_t>(c.Parameter)].Type == Kind::Trigger)
            values_[static_cast<std::size_t>(c.Parameter)].B = false;
    // Without a duration there is no fade, and Evaluate never gets to divide by zero.
    if (t.Duration <= 0.0f) {
        current_ = Entering(t.Destination, 0.0f);
        return;
    }
    next_ = Entering(t.Destination, 0.0f);
    inTransition_ = true;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = t.Duration;
}

void Animator::Evaluate(float dt) {
    if (!controller_ || current_.State < 0) return;
    // Handlers may replace the controller; the clips the pending events point into stay alive until sent.
    std::shared_ptr<const AnimatorController> keep = controller_;
    pending_.clear();
    Vector3 moved;
    if (inTransition_) {
        transitionElapsed_ += dt;
        // With a duration of 0.2 and 0.05 elapsed the weight is 0.25: a quarter of the incoming
        // state's motion plus three quarters of the outgoing one's. Events are not weighted; both
        // states queue theirs in full.
        float w = std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f);
        moved = Advance(current_, dt) * (1.0f - w);
        moved += Advance(next_, dt) * w;
        // The small tolerance stops a rounded sum that falls just short of the duration from
        // costing one more frame.
        if (transitionElapsed_ >= transitionDuration_ - 1e-6f) {
            current_ = next_;
            inTransition_ = false;
        }
    } else {
        moved = Advance(current_, dt);
    }
    // No transition is looked for during a fade, but one that ended just above lets the new state
    // leave in the same frame.
    if (!inTransition_) {
        const AnimatorState& s = controller_->States()[static_cast<std::size_t>(current_.State)];
        const AnimatorStateTransition* taken = nullptr;
        for (const auto& t : controller_->AnyStateTransitions())
            if (t.Destination != current_.State && Ready(t)) {
                taken = &t;
                break;
            }
        if (!taken)
            for (const auto& t : s.Transitions)
                if (Ready(t)) {
                    taken = &t;
                    break;
                }
        if (taken) Take(*taken);
    }
    // Done before the events are sent, so that handlers see the object at its new position.
    if (moved != Vector3{}) {
        Transform& tr = GetTransform();
        tr.SetPosition(tr.Position() + tr.TransformDirection(moved));
    }
    if (pending_.empty()) return;
    std::vector<const AnimationClipEvent*> events;
    // Handlers may call back into this animator, so the loop walks a list of its own that they
    // cannot change.
    events.swap(pending_);
    for (const AnimationClipEvent* e : events) {
        // A handler may switch the animator off; the rest of the frame's events are then dropped.
        if (!IsActiveAndEnabled()) break;
        AnimationEvent message{e->FunctionName, e->StringParameter, e->FloatParameter, e->IntParameter};
        if (!Object().SendMessage(message) &&
            std::find(unheard_.begin(), unheard_.end(), e->FunctionName) == unheard_.end()) {
            unheard_.push_back(e->FunctionName);
            Log::Warning("Animator on " + Object().Name() + ": clip event \"" + e->FunctionName +
                         "\" has no handler");
        }
    }
    events.clear();
    // Hands the emptied list back so that its memory serves the next frame, unless a handler has
    // queued new events meanwhile.
    if (pending_.empty()) pending_.swap(events);
}

}  // namespace engine
