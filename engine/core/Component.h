#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
namespace detail {
class RunningList;
}
class Collider;
struct Collision;

// The argument an animation clip event carries to its named handler.
struct AnimationEvent {
    std::string FunctionName;
    std::string StringParameter;
    float FloatParameter = 0.0f;
    int IntParameter = 0;
};

// A piece of a scene object, owned by it. Plain components have no callbacks; behaviours do.
class Component : public Object {
  public:
    ~Component() override = default;

    SceneObject& Object() const { return *owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Named handlers, reached by SceneObject::SendMessage (animation clip events use them).
    using MessageHandler = std::function<void(const AnimationEvent&)>;
    void SetMessageHandler(std::string name, MessageHandler handler) {
        handlers_[std::move(name)] = std::move(handler);
    }
    // True when the component had a handler of that name.
    bool ReceiveMessage(const AnimationEvent& e);

    // Called once when the component first wakes, before any other callback (behaviours override Awake).
    virtual void OnWake() {}

    bool IsAwake() const { return awake_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

  protected:
    Component() = default;
    // The engine asks this on every component it wakes, enables or destroys; a flag answers faster than a
    // dynamic cast.
    explicit Component(bool behaviour) : behaviour_(behaviour) {}

  private:
    friend class SceneObject;
    friend class EngineCore;
    friend class Behaviour;
    friend class detail::RunningList;

    SceneObject* owner_ = nullptr;
    std::map<std::string, MessageHandler, std::less<>> handlers_;
    bool awake_ = false;
    bool pendingDestroy_ = false;
    const bool behaviour_ = false;
};

// A component with an enabled flag and the engine's callbacks.
class Behaviour : public Component {
  public:
    Behaviour() : Component(true) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    // Lifecycle. Awake runs when the object is first active in the hierarchy; Start before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Raised by the physics service.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Raised by particle systems whose particles hit this object's colliders.
    virtual void OnParticleCollision(SceneObject& /*other*/) {}

  private:
    friend class EngineCore;
    friend class SceneObject;
    friend class detail::RunningList;
    void OnWake() final { Awake(); }
    // The component as a behaviour, or null.
    static Behaviour* Of(Component* c) { return c && c->behaviour_ ? static_cast<Behaviour*>(c) : nullptr; }

    bool enabled_ = true;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t runIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
