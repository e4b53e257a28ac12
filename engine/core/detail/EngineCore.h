#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

// The engine's process-wide state and the lifecycle dispatch. Internal to engine/.
class EngineCore {
  public:
    static EngineCore& Get();

    // --- scenes ---
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
    std::unique_ptr<Scene> persistent;           // objects kept across loads
    Scene* active = nullptr;
    Scene* buildTarget = nullptr;  // the scene whose builder is running
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<std::function<void()>> beforeFirstScene, afterFirstScene;
    Event<Scene&, LoadSceneMode> sceneLoaded;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        bool unload;
    };
    std::vector<PendingLoad> pendingLoads;
    std::map<std::string, Template, std::less<>> templates;

    // --- lifecycle ---
    std::vector<Behaviour*> running;  // enabled behaviours, in enable order; null = removed
    std::size_t runningHoles = 0;
    int iterating = 0;
    std::vector<Ref<Behaviour>> startQueue;
    struct DestroyRequest {
        Ref<SceneObject> object;
        Ref<Component> component;
    };
    std::vector<DestroyRequest> destroyQueue;
    struct DelayedDestroy {
        double when;
        DestroyRequest request;
    };
    std::vector<DelayedDestroy> delayed;
    int suspend = 0;  // while positive, objects being built do not wake yet
    bool quitDone = false;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;

    Scene& ActiveScene();
    Scene& TargetScene() { return buildTarget ? *buildTarget : ActiveScene(); }
    Scene& PersistentScene();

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

    void RequestDestroy(DestroyRequest request, float delay);
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void ProcessSceneLoads();
    void LoadNow(const std::string& name, LoadSceneMode mode);
    void UnloadNow(Scene& scene);
    void DestroyAllWithoutCallbacks();

    static const std::vector<std::unique_ptr<SceneObject>>& RootsOf(const Scene& s) { return s.roots_; }
    static std::vector<std::unique_ptr<SceneObject>>& MutableRoots(Scene& s) { return s.roots_; }
    // The list that owns the object: its parent's children or its scene's roots.
    static std::vector<std::unique_ptr<SceneObject>>& SiblingList(SceneObject& o) {
        return o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    }
    static void SetSceneOfTree(SceneObject& o, Scene* scene);

    template <class F>
    void ForRunning(F&& f);
    void CompactRunning();
    void RunStarts();
    static std::vector<std::function<void()>>& Hooks(FramePhase phase);
    static void RunHooks(FramePhase phase);

    // Told about a scene object that stops being active in the hierarchy (deactivated, or about to be
    // destroyed) and about a component about to be destroyed, before their disable and destroy callbacks.
    // The routine runner stops what they host. Listeners are code, like phase hooks: they survive
    // process-state resets, so register them once.
    using HostGoneListener = std::function<void(Object&)>;
    static void AddHostGoneListener(HostGoneListener listener);
    static void NotifyHostGone(Object& gone);
};

}  // namespace engine
