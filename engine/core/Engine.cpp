#include "engine/core/Engine.h"

#include <algorithm>
#include <array>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/detail/EngineCore.h"
#include "engine/core/detail/TimeState.h"

namespace engine {

namespace {
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

template <class F>
inline void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception");
    }
}
}  // namespace

// ---------------------------------------------------------------- state

EngineCore& EngineCore::Get() {
    static EngineCore* core = new EngineCore();
    static const bool registered = ProcessState::RegisterReset([] {
        core->DestroyAllWithoutCallbacks();
        EngineCore* fresh = new EngineCore();
        std::swap(core, fresh);
        delete fresh;
    });
    (void)registered;
    return *core;
}

std::vector<std::function<void()>>& EngineCore::Hooks(FramePhase phase) {
    static std::array<std::vector<std::function<void()>>, 9> hooks;
    return hooks[static_cast<std::size_t>(phase)];
}

void EngineCore::RunHooks(FramePhase phase) {
    auto& hooks = Hooks(phase);
    for (std::size_t i = 0; i < hooks.size(); ++i) Guarded(hooks[i]);
}

namespace {
std::vector<EngineCore::HostGoneListener>& HostGoneListeners() {
    static std::vector<EngineCore::HostGoneListener> listeners;
    return listeners;
}
}  // namespace

void EngineCore::AddHostGoneListener(HostGoneListener listener) {
    HostGoneListeners().push_back(std::move(listener));
}

void EngineCore::NotifyHostGone(Object& gone) {
    auto& listeners = HostGoneListeners();
    for (std::size_t i = 0; i < listeners.size(); ++i) Guarded([&] { listeners[i](gone); });
}

Scene& EngineCore::ActiveScene() {
    if (!active) {
        auto scene = std::make_unique<Scene>();
        scene->name_ = "Untitled";
        scene->loaded_ = true;
        active = scene.get();
        scenes.push_back(std::move(scene));
    }
    return *active;
}

Scene& EngineCore::PersistentScene() {
    if (!persistent) {
        persistent = std::make_unique<Scene>();
        persistent->name_ = "DontDestroyOnLoad";
        persistent->loaded_ = true;
        persistent->persistent_ = true;
    }
    return *persistent;
}

void EngineCore::SetSceneOfTree(SceneObject& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& c : o.children_) SetSceneOfTree(*c, scene);
}

void EngineCore::DestroyAllWithoutCallbacks() {
    running.clear();
    startQueue.clear();
    destroyQueue.clear();
    delayed.clear();
    pendingLoads.clear();
    // Free scene by scene, roots last first, so children never outlive the objects they hang from.
    for (auto& s : scenes) {
        while (!s->roots_.empty()) s->roots_.pop_back();
    }
    if (persistent)
        while (!persistent->roots_.empty()) persistent->roots_.pop_back();
    scenes.clear();
    persistent.reset();
    active = nullptr;
}

// ---------------------------------------------------------------- activation

void EngineCore::RefreshActive(SceneObject& o) {
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : (o.scene_ && o.scene_->loaded_);
    o.activeInHierarchy_ = o.activeSelf_ && parentActive;
    for (auto& c : o.children_) RefreshActive(*c);
}

void EngineCore::CollectActive(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    if (!root.activeInHierarchy_) return;
    out.emplace_back(root);
    for (auto& c : root.children_) CollectActive(*c, out);
}

void EngineCore::WakeComponent(Component& c) {
    if (c.awake_) return;
    c.awake_ = true;
    Guarded([&] { c.OnWake(); });
}

void EngineCore::Enable(Behaviour& b) {
    b.enabledCalled_ = true;
    b.runIndex_ = running.size();
    running.push_back(&b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue.emplace_back(b);
    }
    Guarded([&] { b.OnEnable(); });
}

void EngineCore::Unlist(Behaviour& b) {
    b.enabledCalled_ = false;
    if (b.runIndex_ != kNoIndex && b.runIndex_ < running.size() && running[b.runIndex_] == &b) {
        running[b.runIndex_] = nullptr;
        ++runningHoles;
    }
    b.runIndex_ = kNoIndex;
}

void EngineCore::Disable(Behaviour& b) {
    Unlist(b);
    Guarded([&] { b.OnDisable(); });
}

void EngineCore::Activate(SceneObject& root) {
    if (suspend > 0) return;
    std::vector<Ref<SceneObject>> objects;
    CollectActive(root, objects);
    for (auto& ref : objects) {
        SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy_ || o->pendingDestroy_) continue;
        std::vector<Ref<Component>> comps;
        comps.reserve(o->components_.size());
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.Get();
            if (!c || c->pendingDestroy_) continue;
            if (!o->activeInHierarchy_ || o->pendingDestroy_) break;
            WakeComponent(*c);
            if (!cref || !o->activeInHierarchy_ || o->pendingDestroy_) break;
            if (auto* b = dynamic_cast<Behaviour*>(c))
                if (b->enabled_ && !b->enabledCalled_ && !b->pendingDestroy_) Enable(*b);
        }
    }
}

void EngineCore::DeactivateObjects(const std::vector<Ref<SceneObject>>& objects) {
    for (auto& ref : objects) {
        SceneObject* o = ref.Get();
        if (!o || o->activeInHierarchy_) continue;
        NotifyHostGone(*o);
        if (!ref || o->activeInHierarchy_) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps)
            if (auto* b = dynamic_cast<Behaviour*>(cref.Get()))
                if (b->enabledCalled_ && !o->activeInHierarchy_) Disable(*b);
    }
}

// ---------------------------------------------------------------- destruction

void EngineCore::RequestDestroy(DestroyRequest request, float delay) {
    if (delay > 0.0f) {
        delayed.push_back({detail::Times().time + delay, std::move(request)});
        return;
    }
    if (SceneObject* o = request.object.Get()) {
        if (o->pendingDestroy_) return;
        std::vector<SceneObject*> stack{o};
        while (!stack.empty()) {
            SceneObject* x = stack.back();
            stack.pop_back();
            x->pendingDestroy_ = true;
            for (auto& c : x->children_) stack.push_back(c.get());
        }
    } else if (Component* c = request.component.Get()) {
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
    } else {
        return;
    }
    destroyQueue.push_back(std::move(request));
}

void EngineCore::DestroyComponentNow(Component& c) {
    Ref<Component> ref(c);
    NotifyHostGone(c);
    if (!ref) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->enabledCalled_) Disable(*b);
        if (ref && b->awake_) Guarded([&] { b->OnDestroy(); });
    }
    if (!ref) return;
    SceneObject& o = c.Object();
    auto it =
        std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it == o.components_.end()) return;
    std::unique_ptr<Component> dead = std::move(*it);
    o.components_.erase(it);
    dead->MarkDead();
}

void EngineCore::DestroyObjectNow(SceneObject& root) {
    std::vector<Ref<SceneObject>> objects;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->pendingDestroy_ = true;
        objects.emplace_back(*x);
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& ref : objects)
        if (SceneObject* o = ref.Get()) NotifyHostGone(*o);
    for (auto& ref : objects)
        if (SceneObject* o = ref.Get())
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()))
                    if (b->enabledCalled_) Disable(*b);
    for (auto& ref : objects) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps)
            if (auto* b = dynamic_cast<Behaviour*>(cref.Get()))
                if (b->awake_) Guarded([&] { b->OnDestroy(); });
    }
    Ref<SceneObject> rootRef(root);
    if (!rootRef) return;
    // Late enables from the destroy callbacks of the subtree are undone without further callbacks.
    for (auto& ref : objects)
        if (SceneObject* o = ref.Get())
            for (auto& c : o->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                    if (b->enabledCalled_) Unlist(*b);
    auto& list = SiblingList(root);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &root; });
    if (it == list.end()) return;
    std::unique_ptr<SceneObject> dead = std::move(*it);
    list.erase(it);
    dead.reset();
}

void EngineCore::ProcessDestroys() {
    double now = detail::Times().time;
    if (!delayed.empty()) {
        std::vector<DelayedDestroy> due;
        auto it = std::stable_partition(delayed.begin(), delayed.end(),
                                        [&](const DelayedDestroy& d) { return d.when > now; });
        due.assign(std::make_move_iterator(it), std::make_move_iterator(delayed.end()));
        delayed.erase(it, delayed.end());
        for (auto& d : due) RequestDestroy(std::move(d.request), 0.0f);
    }
    while (!destroyQueue.empty()) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& r : batch) {
            if (SceneObject* o = r.object.Get())
                DestroyObjectNow(*o);
            else if (Component* c = r.component.Get())
                DestroyComponentNow(*c);
        }
    }
}

// ---------------------------------------------------------------- scenes

void EngineCore::UnloadNow(Scene& scene) {
    Ref<SceneObject> guard;
    while (!scene.roots_.empty()) {
        SceneObject& root = *scene.roots_.front();
        RequestDestroy({Ref<SceneObject>(root), {}}, 0.0f);
        DestroyObjectNow(root);
        // A destroy callback may have moved the object away; it is no longer this scene's concern.
        if (!scene.roots_.empty() && scene.roots_.front().get() == &root) {
            auto dead = std::move(scene.roots_.front());
            scene.roots_.erase(scene.roots_.begin());
        }
    }
    scene.loaded_ = false;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& p) { return p.get() == &scene; });
    if (it != scenes.end()) {
        if (active == &scene) active = nullptr;
        scenes.erase(it);
    }
    if (!active && !scenes.empty()) active = scenes.back().get();
}

void EngineCore::LoadNow(const std::string& name, LoadSceneMode mode) {
    auto b = builders.find(name);
    if (b == builders.end()) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    SceneManager::Builder builder = b->second;
    if (mode == LoadSceneMode::Single) {
        while (!scenes.empty()) UnloadNow(*scenes.front());
        active = nullptr;
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->loaded_ = true;
    Scene& ref = *scene;
    scenes.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !active) active = &ref;

    Scene* previousTarget = buildTarget;
    buildTarget = &ref;
    ++suspend;
    Guarded([&] { builder(ref); });
    --suspend;
    buildTarget = previousTarget;
    for (auto& root : ref.GetRootObjects()) RefreshActive(*root);
    if (suspend == 0) {
        std::vector<Ref<SceneObject>> roots;
        for (auto* root : ref.GetRootObjects()) roots.emplace_back(*root);
        // Objects the builder kept across loads have moved to the persistent scene; they wake too.
        if (persistent)
            for (auto* root : persistent->GetRootObjects()) roots.emplace_back(*root);
        for (auto& r : roots)
            if (r) Activate(*r);
    }
    Guarded([&] { sceneLoaded.Raise(ref, mode); });
}

void EngineCore::ProcessSceneLoads() {
    while (!pendingLoads.empty()) {
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& l : loads) {
            if (l.unload) {
                if (Scene* s = SceneManager::GetSceneByName(l.name)) UnloadNow(*s);
            } else {
                LoadNow(l.name, l.mode);
            }
            ProcessDestroys();
        }
    }
}

// ---------------------------------------------------------------- frame

void EngineCore::CompactRunning() {
    if (iterating > 0 || runningHoles == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < running.size(); ++r) {
        if (Behaviour* b = running[r]) {
            b->runIndex_ = w;
            running[w++] = b;
        }
    }
    running.resize(w);
    runningHoles = 0;
}

template <class F>
void EngineCore::ForRunning(F&& f) {
    ++iterating;
    const std::size_t n = running.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = running[i];
        if (!b || !b->started_ || b->Object().pendingDestroy_) continue;
        Guarded([&] { f(*b); });
    }
    --iterating;
    CompactRunning();
}

void EngineCore::RunStarts() {
    if (startQueue.empty()) return;
    auto queue = std::move(startQueue);
    startQueue.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->enabledCalled_ || b->pendingDestroy_ || b->Object().pendingDestroy_) continue;
        b->started_ = true;
        Guarded([&] { b->Start(); });
    }
}

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    EngineCore::Hooks(phase).push_back(std::move(hook));
}

void Engine::Guard(const std::function<void()>& callback) {
    Guarded(callback);
}

void Engine::Post(std::function<void()> work) {
    auto& core = EngineCore::Get();
    std::lock_guard lock(core.postMutex);
    core.posted.push_back(std::move(work));
}

void Engine::RunFrame(double dt) {
    auto& core = EngineCore::Get();
    auto& t = detail::Times();
    if (t.manual) t.manual->Advance(dt);
    double real = t.clock->RealSeconds() - t.startReal;
    double udt = real - t.lastReal;
    if (!(udt >= 0.0)) udt = 0.0;
    t.lastReal = real;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(udt);
    t.deltaTime = static_cast<float>(udt * t.timeScale);
    t.time += udt * t.timeScale;
    t.unscaledTime += udt;

    // Main-thread completions.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(core.postMutex);
        posted.swap(core.posted);
    }
    for (auto& w : posted) Guarded(w);
    EngineCore::RunHooks(FramePhase::Completions);

    // Due fixed steps. The small tolerance keeps a frame of exactly one step length from missing its step
    // to rounding.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        core.ForRunning([](Behaviour& b) { b.FixedUpdate(); });
        EngineCore::RunHooks(FramePhase::FixedStep);
        EngineCore::RunHooks(FramePhase::Physics);
        EngineCore::RunHooks(FramePhase::AfterPhysics);
        t.inFixedStep = false;
    }

    EngineCore::RunHooks(FramePhase::Input);
    core.RunStarts();
    core.ForRunning([](Behaviour& b) { b.Update(); });
    EngineCore::RunHooks(FramePhase::Routines);
    EngineCore::RunHooks(FramePhase::Tweens);
    core.ForRunning([](Behaviour& b) { b.LateUpdate(); });
    EngineCore::RunHooks(FramePhase::EndOfFrame);
    core.ProcessDestroys();
    core.ProcessSceneLoads();
}

void Engine::Boot(std::string_view firstScene) {
    auto& core = EngineCore::Get();
    auto before = core.beforeFirstScene;
    for (auto& h : before) Guarded(h);
    core.LoadNow(std::string(firstScene), LoadSceneMode::Single);
    auto after = core.afterFirstScene;
    for (auto& h : after) Guarded(h);
}

namespace {
template <class F>
void ForEachRunning(F&& f) {
    auto& core = EngineCore::Get();
    std::vector<Ref<Behaviour>> snapshot;
    for (Behaviour* b : core.running)
        if (b) snapshot.emplace_back(*b);
    for (auto& r : snapshot)
        if (Behaviour* b = r.Get()) Guarded([&] { f(*b); });
}
}  // namespace

void Engine::SetApplicationPaused(bool paused) {
    ForEachRunning([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::SetApplicationFocused(bool focused) {
    ForEachRunning([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Engine::Quit() {
    auto& core = EngineCore::Get();
    if (core.quitDone) return;
    core.quitDone = true;
    ForEachRunning([](Behaviour& b) { b.OnApplicationQuit(); });
    EngineCore::RunHooks(FramePhase::Quit);
}

void Engine::ResetProcessState() {
    ProcessState::ResetAll();
}

std::size_t Engine::RunningBehaviourCount() {
    auto& core = EngineCore::Get();
    return core.running.size() - core.runningHoles;
}

// ---------------------------------------------------------------- scene manager

void SceneManager::RegisterScene(std::string name, Builder builder) {
    EngineCore::Get().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    auto& b = EngineCore::Get().builders;
    return b.find(name) != b.end();
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    EngineCore::Get().pendingLoads.push_back({std::string(name), mode, false});
}

void SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    auto& core = EngineCore::Get();
    core.LoadNow(std::string(name), mode);
    core.ProcessDestroys();
}

void SceneManager::UnloadScene(std::string_view name) {
    EngineCore::Get().pendingLoads.push_back({std::string(name), LoadSceneMode::Additive, true});
}

Scene& SceneManager::GetActiveScene() {
    return EngineCore::Get().ActiveScene();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : EngineCore::Get().scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() {
    return static_cast<int>(EngineCore::Get().scenes.size());
}

Scene& SceneManager::GetSceneAt(int index) {
    auto& scenes = EngineCore::Get().scenes;
    if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) throw std::out_of_range("scene index");
    return *scenes[static_cast<std::size_t>(index)];
}

void SceneManager::AddStartupHook(StartupHook when, std::function<void()> hook) {
    auto& core = EngineCore::Get();
    (when == StartupHook::BeforeFirstScene ? core.beforeFirstScene : core.afterFirstScene)
        .push_back(std::move(hook));
}

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    return EngineCore::Get().sceneLoaded;
}

// ---------------------------------------------------------------- templates

Template::Template(std::string name, Builder builder)
    : def_(std::make_shared<const Def>(Def{std::move(name), std::move(builder)})) {}

const std::string& Template::Name() const {
    static const std::string empty;
    return def_ ? def_->name : empty;
}

SceneObject& Template::Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const {
    auto& core = EngineCore::Get();
    ++core.suspend;
    SceneObject* made = nullptr;
    try {
        SceneObject& root =
            SceneObject::Create((def_ ? def_->name : std::string("Empty")) + "(Clone)", parent);
        made = &root;
        if (def_ && def_->builder) def_->builder(root);
        if (position) root.GetTransform().SetPosition(*position);
        if (rotation) root.GetTransform().SetRotation(*rotation);
    } catch (...) {
        --core.suspend;
        throw;
    }
    --core.suspend;
    EngineCore::RefreshActive(*made);
    if (made->ActiveInHierarchy()) core.Activate(*made);
    return *made;
}

SceneObject& Template::Instantiate(Transform* parent) const {
    return Build(parent, nullptr, nullptr);
}

SceneObject& Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    return Build(parent, &position, &rotation);
}

void Templates::Register(std::string name, Template::Builder builder) {
    auto& t = EngineCore::Get().templates;
    std::string key = name;
    t[std::move(key)] = Template(std::move(name), std::move(builder));
}

Template Templates::Get(std::string_view name) {
    auto& t = EngineCore::Get().templates;
    auto it = t.find(name);
    if (it == t.end()) {
        Log::Error("No template named '" + std::string(name) + "'.");
        return {};
    }
    return it->second;
}

bool Templates::Has(std::string_view name) {
    auto& t = EngineCore::Get().templates;
    return t.find(name) != t.end();
}

}  // namespace engine
