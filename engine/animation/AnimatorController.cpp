/*
 * Collects a state machine's description from chained calls and compiles it into an immutable
 * controller whose links are indices instead of names. The chained calls only add to or edit
 * pending lists; a flag remembers whether a state or a transition was begun last, and a modifier
 * meant for the other kind throws std::logic_error at once. Names are resolved and numbers checked
 * in Build, which goes through parameters, states, the default state and then transitions, because
 * later steps look up indices that earlier ones registered.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/Animator.h"

namespace engine {

using Kind = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// The map's transparent comparator (std::less<>) lets a string_view be looked up without making a
// std::string.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterByName_.find(name);
    return it == parameterByName_.end() ? -1 : it->second;
}

// Build rejects parameters whose hashes collide, so a hash found here belongs to exactly one
// parameter.
int AnimatorController::FindParameter(int nameHash) const {
    auto it = parameterByHash_.find(nameHash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
    auto it = stateByName_.find(name);
    return it == stateByName_.end() ? -1 : it->second;
}

AnimatorController::Builder::Builder(std::string controllerName) : name_(std::move(controllerName)) {}

// Shared by the four typed calls, which pass zero or false for the defaults their kind does not
// use. An empty or repeated name is accepted here and rejected in Build. The begun state or
// transition stays current, so a parameter may be declared in the middle of its modifiers.
AnimatorController::Builder& AnimatorController::Builder::AddParameter(std::string name, Kind type, float f,
                                                                       int i, bool b) {
    AnimatorControllerParameter p;
    p.Name = std::move(name);
    p.Type = type;
    p.DefaultFloat = f;
    p.DefaultInt = i;
    p.DefaultBool = b;
    // Hashes p.Name because the argument has already been moved from.
    p.NameHash = Animator::StringToHash(p.Name);
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Bool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), Kind::Bool, 0.0f, 0, defaultValue);
}

AnimatorController::Builder& AnimatorController::Builder::Float(std::string name, float defaultValue) {
    return AddParameter(std::move(name), Kind::Float, defaultValue, 0, false);
}

AnimatorController::Builder& AnimatorController::Builder::Int(std::string name, int defaultValue) {
    return AddParameter(std::move(name), Kind::Int, 0.0f, defaultValue, false);
}

AnimatorController::Builder& AnimatorController::Builder::Trigger(std::string name) {
    return AddParameter(std::move(name), Kind::Trigger, 0.0f, 0, false);
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name, float clipLength) {
    AnimationClip clip;
    // Copies the name before the return statement moves it into the state.
    clip.Name = name;
    clip.Length = clipLength;
    return State(std::move(name), std::move(clip));
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name, AnimationClip clip) {
    PendingState s;
    s.State.Name = std::move(name);
    s.State.Clip = std::move(clip);
    states_.push_back(std::move(s));
    // From here on state modifiers are accepted and transition modifiers throw, until the next
    // Transition or AnyState.
    lastWasTransition_ = false;
    return *this;
}

// Gives the state that modifiers apply to, and throws when none was begun or a transition was
// begun since; `call` names the offending call in the message. The reference points into states_,
// so it must be used before another state is added.
AnimatorController::Builder::PendingState& AnimatorController::Builder::CurrentState(const char* call) {
    if (states_.empty() || lastWasTransition_)
        throw std::logic_error(std::string("AnimatorController::Builder: ") + call + " needs a state first");
    return states_.back();
}

// The counterpart of CurrentState: a state begun after the transition closes it, and further
// conditions or times then throw.
AnimatorController::Builder::PendingTransition& AnimatorController::Builder::CurrentTransition(
    const char* call) {
    if (transitions_.empty() || !lastWasTransition_)
        throw std::logic_error(std::string("AnimatorController::Builder: ") + call +
                               " needs a transition first");
    return transitions_.back();
}

AnimatorController::Builder& AnimatorController::Builder::Loop(bool loop) {
    CurrentState("Loop").State.Clip.Loop = loop;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Speed(float speed) {
    CurrentState("Speed").State.Speed = speed;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::SpeedParameter(std::string floatParameter) {
    // Kept as a name until Build, so the parameter may be declared after the state that uses it.
    CurrentState("SpeedParameter").SpeedParameter = std::move(floatParameter);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Event(float normalizedTime,
                                                                std::string functionName) {
    AnimationClipEvent e;
    e.Time = normalizedTime;
    e.FunctionName = std::move(functionName);
    return Event(std::move(e));
}

AnimatorController::Builder& AnimatorController::Builder::Event(AnimationClipEvent event) {
    // Appends, so events already in a clip handed to State are kept. They may be added in any time
    // order, as Build sorts them.
    CurrentState("Event").State.Clip.Events.push_back(std::move(event));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::RootMotion(std::vector<RootMotionKey> keys) {
    // Replaces the whole curve, including keys that came with the clip, unlike Event, which adds.
    CurrentState("RootMotion").State.Clip.RootMotion = std::move(keys);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string name) {
    defaultState_ = std::move(name);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Transition(std::string from, std::string to) {
    // An empty source is how a pending transition marks "any state", so letting one through would
    // turn this into an AnyState transition.
    if (from.empty()) throw std::logic_error("AnimatorController::Builder: Transition needs a source state");
    PendingTransition t;
    t.From = std::move(from);
    t.To = std::move(to);
    transitions_.push_back(std::move(t));
    lastWasTransition_ = true;
    return *this;
}

// Leaves From empty, which makes Build file the transition under the controller instead of under
// one state.
AnimatorController::Builder& AnimatorController::Builder::AnyState(std::string to) {
    PendingTransition t;
    t.To = std::move(to);
    transitions_.push_back(std::move(t));
    lastWasTransition_ = true;
    return *this;
}

// Repeated calls add up on the same transition, and all its conditions must hold together. The
// parameter's existence and kind are checked in Build.
AnimatorController::Builder& AnimatorController::Builder::AddCondition(Mode mode, std::string parameter,
                                                                       float threshold) {
    CurrentTransition("a condition").Conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::When(std::string parameter) {
    return AddCondition(Mode::If, std::move(parameter), 0.0f);
}
AnimatorController::Builder& AnimatorController::Builder::WhenNot(std::string parameter) {
    return AddCondition(Mode::IfNot, std::move(parameter), 0.0f);
}
AnimatorController::Builder& AnimatorController::Builder::WhenGreater(std::string parameter,
                                                                      float threshold) {
    return AddCondition(Mode::Greater, std::move(parameter), threshold);
}
AnimatorController::Builder& AnimatorController::Builder::WhenLess(std::string parameter, float threshold) {
    return AddCondition(Mode::Less, std::move(parameter), threshold);
}
// Integer tests share the float threshold field with Greater and Less, hence the conversion.
AnimatorController::Builder& AnimatorController::Builder::WhenEquals(std::string parameter, int value) {
    return AddCondition(Mode::Equals, std::move(parameter), static_cast<float>(value));
}
AnimatorController::Builder& AnimatorController::Builder::WhenNotEqual(std::string parameter, int value) {
    return AddCondition(Mode::NotEqual, std::move(parameter), static_cast<float>(value));
}

AnimatorController::Builder& AnimatorController::Builder::ExitTime(float normalizedTime) {
    PendingTransition& t = CurrentTransition("ExitTime");
    // A separate flag is needed because 0 is a valid exit time. Values above 1 are valid too: 2.5
    // on a looping state means halfway through its third pass.
    t.HasExitTime = true;
    t.ExitTime = normalizedTime;
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Duration(float seconds) {
    CurrentTransition("Duration").Duration = seconds;
    return *this;
}

namespace {

// Never returns, so the code after each check in Build may rely on the check having passed.
[[noreturn]] void Fault(const std::string& controller, const std::string& what) {
    throw std::invalid_argument("animator controller \"" + controller + "\": " + what);
}

bool ConditionFits(Mode mode, Kind kind) {
    switch (mode) {
        case Mode::If:
            return kind == Kind::Bool || kind == Kind::Trigger;
        // A trigger can only be tested for being set, so IfNot on one is refused.
        case Mode::IfNot:
            return kind == Kind::Bool;
        case Mode::Greater:
        case Mode::Less:
            return kind == Kind::Float || kind == Kind::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return kind == Kind::Int;
    }
    return false;
}

}  // namespace

// Works on copies and leaves the builder unchanged, so it can be called again or after further
// additions, and each call gives a separate controller. If a check throws, the half-built
// controller is freed with its shared_ptr.
std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build() const {
    // The constructor is private: the nested Builder may call it, but std::make_shared could not.
    std::shared_ptr<AnimatorController> c(new AnimatorController());
    c->name_ = name_;
    c->parameters_ = parameters_;
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const auto& p = parameters_[i];
        if (p.Name.empty()) Fault(name_, "a parameter has no name");
        if (!c->parameterByName_.emplace(p.Name, static_cast<int>(i)).second)
            Fault(name_, "parameter \"" + p.Name + "\" is declared twice");
        // Two different names can share a 32-bit hash, and a lookup by hash could then not tell
        // them apart.
        if (!c->parameterByHash_.emplace(p.NameHash, static_cast<int>(i)).second)
            Fault(name_, "parameter \"" + p.Name + "\" has the hash of another");
    }
    if (states_.empty()) Fault(name_, "no states");
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // A copy, since the hash, the parameter index and the sorting below change it.
        AnimatorState s = states_[i].State;
        const std::string where = "state \"" + s.Name + "\"";
        if (s.Name.empty()) Fault(name_, "a state has no name");
        if (!c->stateByName_.emplace(s.Name, static_cast<int>(i)).second)
            Fault(name_, where + " is declared twice");
        // A length of zero would divide the normalised time by zero.
        if (!(s.Clip.Length > 0.0f) || !std::isfinite(s.Clip.Length))
            Fault(name_, where + ": the clip length must be positive");
        // Zero and negative speeds pass; only infinities and NaN are refused.
        if (!std::isfinite(s.Speed)) Fault(name_, where + ": the speed must be finite");
        s.NameHash = Animator::StringToHash(s.Name);
        // Without a speed parameter the index keeps its default of -1.
        if (!states_[i].SpeedParameter.empty()) {
            s.SpeedParameter = c->FindParameter(std::string_view(states_[i].SpeedParameter));
            if (s.SpeedParameter < 0 ||
                parameters_[static_cast<std::size_t>(s.SpeedParameter)].Type != Kind::Float)
                Fault(name_,
                      where + ": speed parameter \"" + states_[i].SpeedParameter + "\" is not a float");
        }
        for (const auto& e : s.Clip.Events) {
            // Written as a negated range so that NaN, which fails every comparison, is refused as
            // well. The sorts below need that, because NaN has no place in an ordering.
            if (!(e.Time >= 0.0f && e.Time <= 1.0f)) Fault(name_, where + ": an event lies outside [0, 1]");
            if (e.FunctionName.empty()) Fault(name_, where + ": an event has no function name");
        }
        for (const auto& k : s.Clip.RootMotion)
            if (!(k.Time >= 0.0f && k.Time <= 1.0f))
                Fault(name_, where + ": a root-motion key lies outside [0, 1]");
        // Stable, so events at the same time keep the order they were added in: A at 0.5, B at
        // 0.2, C at 0.5 becomes B, A, C.
        std::stable_sort(s.Clip.Events.begin(), s.Clip.Events.end(),
                         [](const auto& a, const auto& b) { return a.Time < b.Time; });
        std::stable_sort(s.Clip.RootMotion.begin(), s.Clip.RootMotion.end(),
                         [](const auto& a, const auto& b) { return a.Time < b.Time; });
        // States are stored in declaration order, which keeps the index registered in stateByName_
        // equal to the position here.
        c->states_.push_back(std::move(s));
    }
    // When no default is named the index stays 0, the first state, which exists because an empty
    // list was refused above.
    if (!defaultState_.empty()) {
        c->defaultState_ = c->FindState(std::string_view(defaultState_));
        if (c->defaultState_ < 0) Fault(name_, "default state \"" + defaultState_ + "\" is not declared");
    }
    for (const auto& t : transitions_) {
        const std::string where = "transition " +
                                  (t.From.empty() ? std::string("from any state") : "\"" + t.From + "\"") +
                                  " to \"" + t.To + "\"";
        AnimatorStateTransition out;
        out.Destination = c->FindState(std::string_view(t.To));
        if (out.Destination < 0) Fault(name_, where + ": no such destination");
        out.HasExitTime = t.HasExitTime;
        out.ExitTime = t.ExitTime;
        out.Duration = t.Duration;
        if (t.HasExitTime && !(t.ExitTime >= 0.0f && std::isfinite(t.ExitTime)))
            Fault(name_, where + ": the exit time must be zero or more");
        if (!(t.Duration >= 0.0f && std::isfinite(t.Duration)))
            Fault(name_, where + ": the duration must be zero or more");
        for (const auto& pc : t.Conditions) {
            // Turns the name into an index. With parameters Moving, Speed and Reset declared in
            // that order, a When("Reset") is stored as mode If, index 2, threshold 0.
            int index = c->FindParameter(std::string_view(pc.Parameter));
            if (index < 0) Fault(name_, where + ": no parameter \"" + pc.Parameter + "\"");
            if (!ConditionFits(pc.Mode, parameters_[static_cast<std::size_t>(index)].Type))
                Fault(name_, where + ": the condition does not fit the kind of \"" + pc.Parameter + "\"");
            out.Conditions.push_back({pc.Mode, index, pc.Threshold});
        }
        // Without either it would be taken every frame.
        if (out.Conditions.empty() && !out.HasExitTime)
            Fault(name_, where + ": needs a condition or an exit time");
        // Both lists keep declaration order. With states Idle, Walk and Wave, a transition from
        // Wave to Idle gets destination 0 and goes into the list of state 2.
        if (t.From.empty()) {
            c->anyState_.push_back(std::move(out));
        } else {
            int from = c->FindState(std::string_view(t.From));
            if (from < 0) Fault(name_, where + ": no such source");
            c->states_[static_cast<std::size_t>(from)].Transitions.push_back(std::move(out));
        }
    }
    return c;
}

}  // namespace engine
