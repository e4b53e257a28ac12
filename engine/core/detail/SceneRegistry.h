#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace engine::detail {

// The scenes: the builders and templates content registers by name, the loaded scenes in load order with
// the active one and the persistent one, the loads waiting for the end of the frame, and the start-up
// hooks around the first load.
class SceneRegistry {
  public:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        bool unload;
    };

    // The active scene, made ("Untitled") when nothing is loaded.
    Scene& Active();
    // Where new root objects go: the scene whose builder is running, else the active one.
    Scene& Target() { return buildTarget_ ? *buildTarget_ : Active(); }
    // The scene of the objects kept across loads, made on first use.
    Scene& Persistent();
    Scene* PersistentIfMade() const { return persistent_.get(); }
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return loaded_; }
    Scene* Find(std::string_view name) const;

    // A new loaded scene at the end of the load order; it becomes active when asked or when none is.
    Scene& Open(std::string name, bool makeActive);
    // Takes an unloaded scene out of the load order; the last loaded becomes active if it was.
    void Close(Scene& scene);
    void ClearActive() { active_ = nullptr; }
    // Sets the scene whose builder runs; returns the previous one to restore.
    Scene* SetBuildTarget(Scene* scene) { return std::exchange(buildTarget_, scene); }

    void RegisterBuilder(std::string name, SceneManager::Builder builder);
    // The builder registered under the name, or null.
    const SceneManager::Builder* BuilderOf(std::string_view name) const;

    void QueueLoad(PendingLoad load) { pendingLoads_.push_back(std::move(load)); }
    // The loads queued so far; loads queued while they run wait for the next call.
    std::vector<PendingLoad> TakePendingLoads();

    void AddStartupHook(StartupHook when, std::function<void()> hook);
    std::vector<std::function<void()>> StartupHooks(StartupHook when) const;
    Event<Scene&, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }

    void RegisterTemplate(std::string name, Template::Builder builder);
    // The template registered under the name, or null.
    const Template* TemplateOf(std::string_view name) const;

    // Frees every scene and its objects without callbacks, roots last first, so that children never
    // outlive the objects they hang from.
    void FreeAll();

  private:
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* buildTarget_ = nullptr;
    std::map<std::string, SceneManager::Builder, std::less<>> builders_;
    std::vector<std::function<void()>> beforeFirstScene_, afterFirstScene_;
    Event<Scene&, LoadSceneMode> sceneLoaded_;
    std::vector<PendingLoad> pendingLoads_;
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace engine::detail
