#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"

namespace ZantraUtils {

namespace detail {
// "Namespace.Class" of a type, as the missing-instance warning names it.
std::string DottedTypeName(const std::type_info& type);
}  // namespace detail

// Base of a scene controller that exists once. T is the controller itself:
//     class GameController : public ZantraUtils::SingletonBehaviour<GameController> { ... };
// Instance() finds the scene's component of type T on first use and runs its OnAwake before handing it
// out, so a controller is ready when first used even before the engine has woken it. OnAwake runs once
// per cached component, on whichever comes first: the first read of Instance() or the component's waking.
template <class T>
class SingletonBehaviour : public engine::Behaviour {
  public:
    // The cached instance, looked up first when none is cached (or the cached one is destroyed). Null,
    // with a warning, when the loaded scenes hold no active component of type T.
    static T* Instance() {
        if (T* cached = Cached().Get()) return cached;
        T* found = Lookup();
        if (found) static_cast<SingletonBehaviour*>(found)->OnAwake();
        return found;
    }
    // Replaces the cached instance; OnAwake does not run.
    static void SetInstance(T* instance) { Cached() = engine::Ref<T>(instance); }
    // Whether a live instance is cached; never searches.
    static bool IsInstantiated() { return static_cast<bool>(Cached()); }

    // A subclass that has an Awake of its own calls this one first.
    void Awake() override {
        T* instance = Instance();
        if (instance) {
            if (instance != static_cast<T*>(this)) engine::SceneObject::Destroy(Object());
            return;
        }
        if (T* found = Lookup()) {
            (void)found;
            OnAwake();
        }
    }

  protected:
    // The controller's one-time set-up.
    virtual void OnAwake() = 0;

  private:
    static engine::Ref<T>& Cached() {
        static engine::ProcessLocal<engine::Ref<T>> cached;
        return *cached;
    }

    // The instance is cached before anyone runs its OnAwake, so reads from inside OnAwake see it.
    static T* Lookup() {
        T* found = engine::SceneObject::FindObjectOfType<T>();
        Cached() = engine::Ref<T>(found);
        if (!found)
            engine::Log::Warning("An instance of " + detail::DottedTypeName(typeid(T)) +
                                 " is needed in the scene, but there is none.");
        return found;
    }
};

}  // namespace ZantraUtils
