#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/DestroyQueue.h"
#include "engine/core/detail/RunningList.h"
#include "engine/core/detail/SceneRegistry.h"

namespace engine {

// The engine's process-wide state and the lifecycle dispatch over it. Internal to engine/.
class EngineCore {
  public:
    static EngineCore& Get();

    detail::SceneRegistry& Scenes() { return scenes_; }
    detail::RunningList& Running() { return running_; }
    detail::DestroyQueue& Destroys() { return destroys_; }

    // While a scene or a template copy is being built, its objects do not wake yet.
    class SuspendWaking {
      public:
        SuspendWaking();
        ~SuspendWaking();
        SuspendWaking(const SuspendWaking&) = delete;
        SuspendWaking& operator=(const SuspendWaking&) = delete;
    };
    bool WakingSuspended() const { return suspend_ > 0; }
    // Delivers the quit callbacks once per process state: true the first time.
    bool MarkQuit() { return !std::exchange(quitDone_, true); }

    // Wakes and enables what is active in the subtree and has not yet been.
    void Activate(SceneObject& root);
    // Disables the enabled behaviours of the given objects that are no longer active in the hierarchy.
    void DeactivateObjects(const std::vector<Ref<SceneObject>>& objects);
    static void CollectActive(SceneObject& root, std::vector<Ref<SceneObject>>& out);
    static void RefreshActive(SceneObject& o);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    // Takes the behaviour out of the running list without a callback.
    void Unlist(Behaviour& b);
    void WakeComponent(Component& c);

    void RequestDestroy(detail::DestroyQueue::Request request, float delay);
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void ProcessSceneLoads();
    void LoadNow(const std::string& name, LoadSceneMode mode);
    void UnloadNow(Scene& scene);
    void DestroyAllWithoutCallbacks();

    static SiblingList& MutableRoots(Scene& s) { return s.roots_; }
    // The list that owns the object: its parent's children or its scene's roots.
    static SiblingList& OwningList(SceneObject& o) {
        return o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    }
    static void SetSceneOfTree(SceneObject& o, Scene* scene);

    static void AddPhaseHook(FramePhase phase, std::function<void()> hook);
    static void RunHooks(FramePhase phase);

    // Told about a scene object that stops being active in the hierarchy (deactivated, or about to be
    // destroyed; the component is null) and about a component of it about to be destroyed, before their
    // disable and destroy callbacks. The routine runner stops what they host. Listeners are code, like
    // phase hooks: they survive process-state resets, so register them once.
    using HostGoneListener = std::function<void(SceneObject& object, const Component* component)>;
    static void AddHostGoneListener(HostGoneListener listener);
    static void NotifyHostGone(SceneObject& object, const Component* component = nullptr);

  private:
    using HookTable = std::array<std::vector<std::function<void()>>, kFramePhaseCount>;
    static HookTable& Hooks();

    detail::SceneRegistry scenes_;
    detail::RunningList running_;
    detail::DestroyQueue destroys_;
    int suspend_ = 0;
    bool quitDone_ = false;
};

}  // namespace engine
