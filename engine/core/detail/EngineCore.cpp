/*
 * Carries scene objects through waking, enabling, disabling and destruction, and loads and unloads
 * the scenes that own them. Activity flags are refreshed first, parents before children; Activate
 * or DeactivateObjects then sends the callbacks those flags call for. Destruction starts in
 * RequestDestroy, which marks and queues, and ends in ProcessDestroys, which sends the last
 * callbacks and frees. Callbacks may destroy, move or reactivate objects, so the walks that send
 * them lean on weak references and test the state again as they go.
 */
#include "engine/core/detail/EngineCore.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/detail/TimeState.h"

namespace engine {

// ---------------------------------------------------------------- state

EngineCore& EngineCore::Get() {
    // Never freed at exit: objects outliving the other statics would run their destructors too late.
    static ProcessLocal<EngineCore*> core([] { return new EngineCore(); },
                                          [](EngineCore*& c) {
                                              c->DestroyAllWithoutCallbacks();
                                              // The exchange installs the new core before the old
                                              // one is deleted, so the stored pointer does not
                                              // name a dying core while its destructor runs.
                                              delete std::exchange(c, new EngineCore());
                                          });
    return **core;
}

// The table is a function-local static, made on first use, so hooks can be added during static
// initialization whatever the order of the source files.
EngineCore::HookTable& EngineCore::Hooks() {
    static HookTable hooks;
    return hooks;
}

void EngineCore::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    Hooks()[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

void EngineCore::RunHooks(FramePhase phase) {
    // A hook may add hooks: iterate by index.
    auto& hooks = Hooks()[static_cast<std::size_t>(phase)];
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

// The size is read again on every turn, so a listener added during the walk is called in the same
// walk. Guarded keeps one that throws from silencing those after it.
void EngineCore::NotifyHostGone(SceneObject& object, const Component* component) {
    auto& listeners = HostGoneListeners();
    for (std::size_t i = 0; i < listeners.size(); ++i) Guarded([&] { listeners[i](object, component); });
}

// A counter rather than a flag lets scopes nest: two of them take suspend_ from 0 to 2, and waking
// is allowed again only when the outer one ends.
EngineCore::SuspendWaking::SuspendWaking() {
    ++Get().suspend_;
}

EngineCore::SuspendWaking::~SuspendWaking() {
    auto& core = Get();
    assert(core.suspend_ > 0 && "waking resumed more often than suspended");
    --core.suspend_;
}

// Changes only the scene pointers. Moving the root between owning lists and refreshing the
// activity flags is left to the caller.
void EngineCore::SetSceneOfTree(SceneObject& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& c : o.children_) SetSceneOfTree(*c, scene);
}

void EngineCore::DestroyAllWithoutCallbacks() {
    // The running list holds raw pointers to behaviours, so it is emptied before FreeAll frees
    // what they point to.
    running_.Clear();
    destroys_.Clear();
    scenes_.FreeAll();
}

// ---------------------------------------------------------------- activation

void EngineCore::RefreshActive(SceneObject& o) {
    // A child reads its parent's flag, which the recursion has already settled; a root depends on
    // its scene being loaded. With the parent's flag false, a child whose activeSelf_ is true
    // still comes out inactive. No wake, enable or disable callbacks are sent from here.
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : (o.scene_ && o.scene_->loaded_);
    const bool active = o.activeSelf_ && parentActive;
    if (active != o.activeInHierarchy_) {
        o.activeInHierarchy_ = active;
        o.transform_->StateChanged();
    }
    for (auto& c : o.children_) RefreshActive(*c);
}

void EngineCore::CollectActive(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    // The branch can be cut here because RefreshActive leaves nothing active below an inactive
    // object.
    if (!root.activeInHierarchy_) return;
    out.emplace_back(root);
    for (auto& c : root.children_) CollectActive(*c, out);
}

void EngineCore::WakeComponent(Component& c) {
    if (c.awake_) return;
    // Set before the callback, so an OnWake that activates its own object again, or throws, is not
    // run a second time.
    c.awake_ = true;
    Guarded([&] { c.OnWake(); });
}

void EngineCore::Enable(Behaviour& b) {
    // The flag and the listing come before OnEnable, so a callback that turns the behaviour off
    // again finds it enabled and Disable can undo both.
    b.enabledCalled_ = true;
    running_.Add(b);
    Guarded([&] { b.OnEnable(); });
}

void EngineCore::Unlist(Behaviour& b) {
    b.enabledCalled_ = false;
    running_.Remove(b);
}

void EngineCore::Disable(Behaviour& b) {
    Unlist(b);
    Guarded([&] { b.OnDisable(); });
}

// Needs activity flags that are already refreshed. Components wake and enable one by one, so the
// first may have had OnEnable before the second gets OnWake. Calling it again is harmless: awake_
// and enabledCalled_ filter out what was done before.
void EngineCore::Activate(SceneObject& root) {
    if (WakingSuspended()) return;
    std::vector<Ref<SceneObject>> objects;
    CollectActive(root, objects);
    for (auto& ref : objects) {
        SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy_ || o->pendingDestroy_) continue;
        // OnWake may add or remove components, which would invalidate iterators into components_;
        // the walk uses a copy made of weak references. Components added meanwhile are not in it.
        std::vector<Ref<Component>> comps;
        comps.reserve(o->components_.size());
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps) {
            Component* c = cref.Get();
            if (!c || c->pendingDestroy_) continue;
            if (!o->activeInHierarchy_ || o->pendingDestroy_) break;
            WakeComponent(*c);
            // The same tests as before the wake, because OnWake itself may have destroyed the
            // component or switched the object off, and then OnEnable must not follow.
            if (!cref || !o->activeInHierarchy_ || o->pendingDestroy_) break;
            if (auto* b = Behaviour::Of(c))
                if (b->enabled_ && !b->enabledCalled_ && !b->pendingDestroy_) Enable(*b);
        }
    }
}

// Expects the flags to be refreshed already: an object that is still, or once more, active is
// skipped. The inner test repeats this for every behaviour, so a callback that reactivates the
// object stops the remaining disables.
void EngineCore::DeactivateObjects(const std::vector<Ref<SceneObject>>& objects) {
    for (auto& ref : objects) {
        SceneObject* o = ref.Get();
        if (!o || o->activeInHierarchy_) continue;
        NotifyHostGone(*o);
        if (!ref || o->activeInHierarchy_) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps)
            if (auto* b = Behaviour::Of(cref.Get()))
                if (b->enabledCalled_ && !o->activeInHierarchy_) Disable(*b);
    }
}

// ---------------------------------------------------------------- destruction

namespace {
// A list for a destruction walk, kept between walks so that destroying many objects allocates no lists; a
// walk started inside another (a destroy callback loading a scene) takes one of its own. Holds nothing
// between walks, so it is no process state.
template <class T>
class Scratch {
  public:
    Scratch() {
        if (auto& pool = Pool(); !pool.empty()) {
            list_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~Scratch() {
        // Clearing keeps the capacity, which is what the next walk gains by taking this list from
        // the pool.
        list_.clear();
        Pool().push_back(std::move(list_));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

  private:
    // Never freed, so that a walk during the process's exit still finds it.
    static std::vector<std::vector<T>>& Pool() {
        static auto* pool = new std::vector<std::vector<T>>();
        return *pool;
    }
    std::vector<T> list_;
};
}  // namespace

void EngineCore::RequestDestroy(detail::DestroyQueue::Request request, float delay) {
    if (delay > 0.0f) {
        // A delayed request marks nothing yet: at time 10 with a delay of 2.5 it waits for 12.5,
        // and until then the object runs on as usual. ProcessDestroys later sends it through here
        // again with delay 0.
        destroys_.PushDelayed(detail::Times().time + delay, std::move(request));
        return;
    }
    if (SceneObject* o = request.object.Get()) {
        // A second request for a marked object is dropped. As marking covers the subtree, so is a
        // request for a child made after its parent's.
        if (o->pendingDestroy_) return;
        o->pendingDestroy_ = true;
        o->transform_->StateChanged();
        if (!o->children_.empty()) {
            // The descendants are marked now, not when they are freed, so passes over the running
            // list and Activate skip them at once.
            Scratch<SceneObject*> stack;
            for (auto& c : o->children_) stack->push_back(c.get());
            while (!stack->empty()) {
                SceneObject* x = stack->back();
                stack->pop_back();
                x->pendingDestroy_ = true;
                x->transform_->StateChanged();
                for (auto& c : x->children_) stack->push_back(c.get());
            }
        }
    } else if (Component* c = request.component.Get()) {
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
        c->Object().GetTransform().StateChanged();
    } else {
        return;
    }
    destroys_.Push(std::move(request));
}

// The order is listeners, OnDisable, OnDestroy, then removal. OnDestroy goes only to behaviours
// that were woken, and the reference is tested after each stage because a callback may already
// have freed the component.
void EngineCore::DestroyComponentNow(Component& c) {
    Ref<Component> ref(c);
    NotifyHostGone(c.Object(), &c);
    if (!ref) return;
    if (auto* b = Behaviour::Of(&c)) {
        if (b->enabledCalled_) Disable(*b);
        if (ref && b->awake_) Guarded([&] { b->OnDestroy(); });
    }
    if (!ref) return;
    SceneObject& o = c.Object();
    // Looked up only now, since the callbacks may have shifted the component's position or removed
    // it.
    auto it =
        std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it == o.components_.end()) return;
    std::unique_ptr<Component> dead = std::move(*it);
    // The component leaves the list before it is freed at the end of the function, so its
    // destructor does not run in the middle of the erase.
    o.components_.erase(it);
    dead->MarkDead();
}

// Works in stages over the whole subtree: all listeners, then all disables, then all OnDestroy
// calls, and only then the freeing. An OnDestroy can therefore still reach other objects of the
// subtree that no callback has freed.
void EngineCore::DestroyObjectNow(SceneObject& root) {
    // The subtree depth first in sibling order.
    Scratch<Ref<SceneObject>> objects;
    {
        Scratch<SceneObject*> stack;
        stack->push_back(&root);
        while (!stack->empty()) {
            SceneObject* x = stack->back();
            stack->pop_back();
            // Marked again because children may have been attached after the request was made.
            x->pendingDestroy_ = true;
            objects->emplace_back(*x);
            // The stack returns the last push first, so siblings go in backwards. For a root R
            // with children A and B, and C under A, the order is R, A, C, B.
            for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it)
                stack->push_back(it->get());
        }
    }
    for (auto& ref : *objects)
        if (SceneObject* o = ref.Get()) NotifyHostGone(*o);
    for (auto& ref : *objects)
        if (SceneObject* o = ref.Get())
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                if (auto* b = Behaviour::Of(o->components_[i].get()))
                    if (b->enabledCalled_) Disable(*b);
    {
        Scratch<Ref<Component>> comps;
        for (auto& ref : *objects) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            comps->clear();
            for (auto& c : o->components_) comps->emplace_back(c.get());
            for (auto& cref : *comps)
                if (auto* b = Behaviour::Of(cref.Get()))
                    if (b->awake_) Guarded([&] { b->OnDestroy(); });
        }
    }
    Ref<SceneObject> rootRef(root);
    if (!rootRef) return;
    // Late enables from the destroy callbacks of the subtree are undone without further callbacks.
    for (auto& ref : *objects)
        if (SceneObject* o = ref.Get())
            for (auto& c : o->components_)
                if (auto* b = Behaviour::Of(c.get()))
                    if (b->enabledCalled_) Unlist(*b);
    // Take hands over ownership, so the object is out of its parent's or scene's list before the
    // reset frees it and what it owns.
    std::unique_ptr<SceneObject> dead = OwningList(root).Take(root);
    dead.reset();
}

// Due delayed requests join the queue first. The loop then runs until the queue is empty, so
// immediate requests made by destroy callbacks are carried out in this same call, while delayed
// ones wait for a later call.
void EngineCore::ProcessDestroys() {
    for (auto& request : destroys_.TakeDue(detail::Times().time)) RequestDestroy(std::move(request), 0.0f);
    while (!destroys_.Empty()) {
        for (auto& r : destroys_.TakeBatch()) {
            if (SceneObject* o = r.object.Get())
                DestroyObjectNow(*o);
            else if (Component* c = r.component.Get())
                DestroyComponentNow(*c);
        }
    }
}

// ---------------------------------------------------------------- scenes

void EngineCore::UnloadNow(Scene& scene) {
    while (!scene.roots_.empty()) {
        SceneObject& root = *scene.roots_.front();
        // Marks the subtree before any callback runs. The request it queues finds its weak
        // reference empty later, once the root has been freed here.
        RequestDestroy({Ref<SceneObject>(root), {}}, 0.0f);
        DestroyObjectNow(root);
        // A destroy callback may have moved the object away; it is no longer this scene's concern.
        if (!scene.roots_.empty() && scene.roots_.front().get() == &root) {
            std::unique_ptr<SceneObject> dead = scene.roots_.Take(root);
        }
    }
    scene.loaded_ = false;
    scenes_.Close(scene);
}

void EngineCore::LoadNow(const std::string& name, LoadSceneMode mode) {
    const SceneManager::Builder* found = scenes_.BuilderOf(name);
    if (!found) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings.");
        // Leaves before anything is unloaded, so an unknown name keeps the current scenes as they
        // are.
        return;
    }
    // Copied because callbacks below may register a builder under the same name and replace the
    // stored one while it is in use.
    SceneManager::Builder builder = *found;
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.Loaded().empty()) UnloadNow(*scenes_.Loaded().front());
        scenes_.ClearActive();
    }
    Scene& ref = scenes_.Open(name, mode == LoadSceneMode::Single);

    // New root objects go to the build target. The previous one is put back afterwards, so a load
    // started inside another builder does not redirect the outer one.
    Scene* previousTarget = scenes_.SetBuildTarget(&ref);
    {
        // The inner block ends the suspension before Activate is reached, which would otherwise do
        // nothing. If an outer scope still suspends waking, the objects stay asleep after this
        // load.
        SuspendWaking building;
        Guarded([&] { builder(ref); });
    }
    scenes_.SetBuildTarget(previousTarget);
    for (auto& root : ref.GetRootObjects()) RefreshActive(*root);
    if (!WakingSuspended()) {
        std::vector<Ref<SceneObject>> roots;
        for (auto* root : ref.GetRootObjects()) roots.emplace_back(*root);
        // Objects the builder kept across loads have moved to the persistent scene; they wake too.
        if (Scene* persistent = scenes_.PersistentIfMade())
            for (auto* root : persistent->GetRootObjects()) roots.emplace_back(*root);
        for (auto& r : roots)
            if (r) Activate(*r);
    }
    Guarded([&] { scenes_.SceneLoaded().Raise(ref, mode); });
}

// Taking the loads again after each batch picks up those queued by the callbacks of the batch
// before. Destroys are processed after every entry, so what one load discarded is gone before the
// next begins.
void EngineCore::ProcessSceneLoads() {
    for (auto loads = scenes_.TakePendingLoads(); !loads.empty(); loads = scenes_.TakePendingLoads()) {
        for (auto& l : loads) {
            if (l.unload) {
                if (Scene* s = scenes_.Find(l.name)) UnloadNow(*s);
            } else {
                LoadNow(l.name, l.mode);
            }
            ProcessDestroys();
        }
    }
}

}  // namespace engine
