#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SiblingList.h"

namespace engine {

class SceneObject;
namespace detail {
class SceneRegistry;
}

// A loaded scene: its root objects in order.
class Scene {
  public:
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    bool IsPersistent() const { return persistent_; }
    std::vector<SceneObject*> GetRootObjects() const;
    std::size_t RootCount() const { return roots_.size(); }

  private:
    friend class SceneObject;
    friend class Transform;
    friend class EngineCore;
    friend class detail::SceneRegistry;

    std::string name_;
    bool loaded_ = false;
    bool persistent_ = false;
    SiblingList roots_;
};

enum class LoadSceneMode { Single, Additive };

enum class StartupHook { BeforeFirstScene, AfterFirstScene };

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    // A scene's content: the builder makes its objects (with SceneObject::Create) while the scene is being
    // loaded; the objects wake together once the builder has returned.
    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);

    // Loads at the end of this frame. Single mode destroys the objects of every loaded scene first, except
    // the objects kept across loads. Unknown names are logged and ignored.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once, outside the frame (start-up and tests).
    static void LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(std::string_view name);

    // Objects made outside a load go to the active scene (the last one loaded).
    static Scene& GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();
    static Scene& GetSceneAt(int index);

    // Runs once around the first scene load of Boot: before it, and after its objects have woken.
    static void AddStartupHook(StartupHook when, std::function<void()> hook);

    // Raised after a scene's objects have woken.
    static Event<Scene&, LoadSceneMode>& SceneLoaded();
};

}  // namespace engine
