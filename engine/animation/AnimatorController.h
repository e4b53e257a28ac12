#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string Name;
    AnimatorControllerParameterType Type = AnimatorControllerParameterType::Bool;
    // Animator::StringToHash of the name.
    int NameHash = 0;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

// If: a bool is on or a trigger is set. IfNot: a bool is off. Greater, Less: a float or int against the
// threshold. Equals, NotEqual: an int against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    int Parameter = 0;  // index into the controller's parameters
    float Threshold = 0.0f;
};

// Taken when every condition holds and, with an exit time, once the source state's normalised time has
// reached it. The cross-fade lasts Duration seconds (0 switches at once); the triggers among the
// conditions are consumed when the transition is taken.
struct AnimatorStateTransition {
    int Destination = 0;  // index into the controller's states
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 0.0f;
    float Duration = 0.0f;
};

struct AnimatorState {
    std::string Name;
    int NameHash = 0;
    AnimationClip Clip;
    // Multiplies the clip's playback; negative plays it backwards.
    float Speed = 1.0f;
    // Index of a float parameter that multiplies Speed as well, or -1.
    int SpeedParameter = -1;
    // Checked in order after the any-state transitions.
    std::vector<AnimatorStateTransition> Transitions;
};

// An immutable description of one state machine (one layer): parameters, states, transitions. Made with
// the Builder and shared by every animator that plays it.
class AnimatorController {
  public:
    class Builder;

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    // Checked before the current state's own; never taken into the state already playing.
    const std::vector<AnimatorStateTransition>& AnyStateTransitions() const { return anyState_; }
    int DefaultState() const { return defaultState_; }

    // Indices, or -1 when there is none of that name or hash.
    int FindParameter(std::string_view name) const;
    int FindParameter(int nameHash) const;
    int FindState(std::string_view name) const;

  private:
    AnimatorController() = default;

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorStateTransition> anyState_;
    int defaultState_ = 0;
    std::map<std::string, int, std::less<>> parameterByName_;
    std::unordered_map<int, int> parameterByHash_;
    std::map<std::string, int, std::less<>> stateByName_;
};

// Writes a controller as data. Each call applies to the state or transition begun last:
//
//   auto controller = AnimatorController::Builder("Worker")
//       .Bool("Moving").Float("Speed", 1.0f).Trigger("Reset")
//       .State("Idle", 2.0f).Loop()
//       .State("Walk", 0.8f).Loop().SpeedParameter("Speed").Event(0.5f, "OnStep")
//       .State("Wave", 1.5f).Event(1.0f, "OnWaveEnd")
//       .Transition("Idle", "Walk").When("Moving").Duration(0.1f)
//       .Transition("Walk", "Idle").WhenNot("Moving").Duration(0.1f)
//       .Transition("Wave", "Idle").ExitTime(1.0f)
//       .AnyState("Idle").When("Reset")
//       .Build();
//
// The first state is the default unless DefaultState names another. Transitions may name states declared
// later. Build checks the whole description and throws std::invalid_argument naming the first fault.
class AnimatorController::Builder {
  public:
    explicit Builder(std::string controllerName);

    Builder& Bool(std::string name, bool defaultValue = false);
    Builder& Float(std::string name, float defaultValue = 0.0f);
    Builder& Int(std::string name, int defaultValue = 0);
    Builder& Trigger(std::string name);

    // A state playing a clip named after it, `clipLength` seconds long.
    Builder& State(std::string name, float clipLength = 1.0f);
    // A state playing the given clip (a clip shared by several states is copied into each).
    Builder& State(std::string name, AnimationClip clip);
    Builder& Loop(bool loop = true);
    Builder& Speed(float speed);
    Builder& SpeedParameter(std::string floatParameter);
    Builder& Event(float normalizedTime, std::string functionName);
    Builder& Event(AnimationClipEvent event);
    Builder& RootMotion(std::vector<RootMotionKey> keys);
    Builder& DefaultState(std::string name);

    Builder& Transition(std::string from, std::string to);
    Builder& AnyState(std::string to);
    Builder& When(std::string parameter);
    Builder& WhenNot(std::string parameter);
    Builder& WhenGreater(std::string parameter, float threshold);
    Builder& WhenLess(std::string parameter, float threshold);
    Builder& WhenEquals(std::string parameter, int value);
    Builder& WhenNotEqual(std::string parameter, int value);
    Builder& ExitTime(float normalizedTime);
    Builder& Duration(float seconds);

    std::shared_ptr<const AnimatorController> Build() const;

  private:
    struct PendingCondition {
        AnimatorConditionMode Mode;
        std::string Parameter;
        float Threshold;
    };
    struct PendingTransition {
        std::string From;  // empty for any state
        std::string To;
        std::vector<PendingCondition> Conditions;
        bool HasExitTime = false;
        float ExitTime = 0.0f;
        float Duration = 0.0f;
    };
    struct PendingState {
        AnimatorState State;
        std::string SpeedParameter;
    };

    Builder& AddParameter(std::string name, AnimatorControllerParameterType type, float f, int i, bool b);
    PendingState& CurrentState(const char* call);
    PendingTransition& CurrentTransition(const char* call);
    Builder& AddCondition(AnimatorConditionMode mode, std::string parameter, float threshold);

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<PendingState> states_;
    std::vector<PendingTransition> transitions_;
    std::string defaultState_;
    bool lastWasTransition_ = false;
};

}  // namespace engine
