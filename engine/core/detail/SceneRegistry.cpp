/*
 * Owns the scenes and the tables of builders, templates and start-up hooks registered by name or
 * moment. Loaded scenes sit in load order with one of them active, while the persistent scene is
 * kept apart, so Find and a walk over Loaded() do not meet it.
 */
#include "engine/core/detail/SceneRegistry.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine::detail {

Scene& SceneRegistry::Active() {
    if (!active_) active_ = &Open("Untitled", true);
    return *active_;
}

Scene& SceneRegistry::Persistent() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>();
        persistent_->name_ = "DontDestroyOnLoad";
        persistent_->loaded_ = true;
        persistent_->persistent_ = true;
    }
    return *persistent_;
}

Scene* SceneRegistry::Find(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene& SceneRegistry::Open(std::string name, bool makeActive) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->loaded_ = true;
    // Taken before the move; the scene itself stays put on the heap when the vector grows.
    Scene& ref = *scene;
    loaded_.push_back(std::move(scene));
    if (makeActive || !active_) active_ = &ref;
    return ref;
}

void SceneRegistry::Close(Scene& scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it != loaded_.end()) {
        // Cleared before the erase frees the scene. With A, B and C loaded and C active, closing C
        // makes B active.
        if (active_ == &scene) active_ = nullptr;
        loaded_.erase(it);
    }
    if (!active_ && !loaded_.empty()) active_ = loaded_.back().get();
}

void SceneRegistry::RegisterBuilder(std::string name, SceneManager::Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

const SceneManager::Builder* SceneRegistry::BuilderOf(std::string_view name) const {
    auto it = builders_.find(name);
    // The pointer leads into the map and survives the adding of other names, but registering the
    // same name again changes what it points to.
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<SceneRegistry::PendingLoad> SceneRegistry::TakePendingLoads() {
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    return loads;
}

void SceneRegistry::AddStartupHook(StartupHook when, std::function<void()> hook) {
    (when == StartupHook::BeforeFirstScene ? beforeFirstScene_ : afterFirstScene_).push_back(std::move(hook));
}

std::vector<std::function<void()>> SceneRegistry::StartupHooks(StartupHook when) const {
    // Returns a copy, so a hook that adds hooks does not disturb the caller's walk.
    return when == StartupHook::BeforeFirstScene ? beforeFirstScene_ : afterFirstScene_;
}

void SceneRegistry::RegisterTemplate(std::string name, Template::Builder builder) {
    // The key needs its own copy, because the name is moved into the template.
    std::string key = name;
    templates_[std::move(key)] = Template(std::move(name), std::move(builder));
}

const Template* SceneRegistry::TemplateOf(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

void SceneRegistry::FreeAll() {
    pendingLoads_.clear();
    auto freeRoots = [](Scene& s) {
        while (!s.roots_.empty()) s.roots_.PopBack();
    };
    // Objects point back to their scene, so all roots are freed while every scene still exists.
    for (auto& s : loaded_) freeRoots(*s);
    if (persistent_) freeRoots(*persistent_);
    loaded_.clear();
    persistent_.reset();
    active_ = nullptr;
    buildTarget_ = nullptr;
}

}  // namespace engine::detail
