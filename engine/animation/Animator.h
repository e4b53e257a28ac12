#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// A snapshot of a playing state.
struct AnimatorStateInfo {
    int ShortNameHash = 0;
    // Grows past 1 as a looping state loops (the whole part counts the loops) and falls below 0 when it
    // plays backwards; a state that does not loop stays within [0, 1].
    float NormalizedTime = 0.0f;
    // The clip's length in seconds.
    float Length = 0.0f;
    // The effective speed: the state's speed times its speed parameter.
    float Speed = 0.0f;
    bool Loop = false;

    bool IsName(std::string_view name) const;
};

// Plays a controller's state machine on its object: one layer (layer 0), evaluated once per frame after
// the routines, on scaled time. Clip events crossed by a playing state (the source and the destination
// of a cross-fade alike) go to every component of the object that registered a handler under the event's
// name (Component::SetMessageHandler), once per crossing, in time order, after the frame's evaluation.
// With root motion on, the playing clips' root-motion curves move the object (in its own axes; blended by
// the cross-fade's weight). Parameters and state survive the animator being switched off and on.
class Animator final : public Behaviour {
  public:
    Animator();
    ~Animator() override;

    // A stable hash of a name (FNV-1a, 32 bits), the same in every process.
    static int StringToHash(std::string_view name);

    // Puts every parameter to its default and enters the default state. Null stops the animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // Parameters, by name or by StringToHash of the name. An unknown parameter, or one of another kind,
    // is logged as a warning and changes nothing (reads give the kind's zero).
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    // A parameter's name, or StringToHash of it.
    struct ParameterKey {
        ParameterKey(std::string_view name) : Name(name) {}
        ParameterKey(const char* name) : Name(name) {}
        ParameterKey(const std::string& name) : Name(name) {}
        ParameterKey(int hash) : Hash(hash), ByName(false) {}
        std::string_view Name;
        int Hash = 0;
        bool ByName = true;
    };
    int ParameterCount() const { return static_cast<int>(Parameters().size()); }
    void SetBool(ParameterKey key, bool value) {
        if (Value* v = Slot(key, Kind::Bool)) v->B = value;
    }
    // A trigger reads as a bool: true while set.
    bool GetBool(ParameterKey key) const {
        const Value* v = Slot(key, Kind::Bool, Kind::Trigger);
        return v && v->B;
    }
    void SetFloat(ParameterKey key, float value) {
        if (Value* v = Slot(key, Kind::Float)) v->F = value;
    }
    float GetFloat(ParameterKey key) const {
        const Value* v = Slot(key, Kind::Float);
        return v ? v->F : 0.0f;
    }
    void SetInteger(ParameterKey key, int value) {
        if (Value* v = Slot(key, Kind::Int)) v->I = value;
    }
    int GetInteger(ParameterKey key) const {
        const Value* v = Slot(key, Kind::Int);
        return v ? v->I : 0;
    }
    // A set trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(ParameterKey key) {
        if (Value* v = Slot(key, Kind::Trigger)) v->B = true;
    }
    void ResetTrigger(ParameterKey key) {
        if (Value* v = Slot(key, Kind::Trigger)) v->B = false;
    }

    // Layer 0 (layer -1 means the same; the controller has no other). Without a controller the state
    // info is empty.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The destination of the running cross-fade; empty when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // The current (during a cross-fade: the source) state's name; empty without a controller.
    const std::string& CurrentStateName() const;

    // Jumps to the state at once (ending any cross-fade) at the normalised time. An unknown state or
    // layer is logged as a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    // Cross-fades from the current state (the destination of a running cross-fade) to the named state,
    // started from its beginning, over `seconds`; 0 or less is Play.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1);

    bool ApplyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }

    // Test hook: hands a clip event of that name to the object's handlers at once, as a clip would.
    void FireEvent(std::string_view functionName);
    // A bone: the first descendant transform of that name (depth first), or null.
    Transform* FindBone(std::string_view name) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct AnimatorPass;

    // A state being played: its normalised time and the window it last advanced over.
    struct Playing {
        int State = -1;
        double Time = 0.0;
        double Previous = 0.0;
        // The state has not advanced since it was entered: its first window includes its start.
        bool Fresh = true;
        bool IncludesPrevious = true;
    };
    static Playing Entering(int state, float normalizedTime);
    using Kind = AnimatorControllerParameterType;
    struct Value {
        float F = 0.0f;
        int I = 0;
        bool B = false;
    };

    // The parameter's value when it exists and is of one of the kinds; otherwise null, logged.
    Value* Slot(ParameterKey key, Kind kind, Kind orKind);
    Value* Slot(ParameterKey key, Kind kind) { return Slot(key, kind, kind); }
    const Value* Slot(ParameterKey key, Kind kind, Kind orKind) const {
        return const_cast<Animator*>(this)->Slot(key, kind, orKind);
    }
    const Value* Slot(ParameterKey key, Kind kind) const { return Slot(key, kind, kind); }
    bool LayerOk(int layer, const char* call) const;

    void Evaluate(float dt);
    Vector3 Advance(Playing& p, float dt);
    bool Ready(const AnimatorStateTransition& t) const;
    void Take(const AnimatorStateTransition& t);
    AnimatorStateInfo Info(const Playing& p) const;
    float EffectiveSpeed(const AnimatorState& s) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    Playing current_;
    Playing next_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    bool applyRootMotion_ = false;
    std::vector<const AnimationClipEvent*> pending_;
    std::vector<std::string> unheard_;  // event names already reported as having no handler
    std::size_t passIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
