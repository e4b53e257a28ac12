/*
 * Builds scene objects, places them in the ownership tree, and searches, moves and messages them.
 * A new object is handed to its parent's child list or its scene's root list before its active
 * state is worked out, and components wake only after they are attached. Waking, enabling and
 * timed destruction are passed to EngineCore, so calls here can run component code that changes
 * the very object being worked on. Each object also stores its scene, which must match that of its
 * root.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineCore.h"

namespace engine {

SceneObject::SceneObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
    if (!transform) transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform->awake_ = true;  // a transform has no callbacks of its own
    transform_ = transform.get();
    // The transform is owned like any other component and comes first in the list; transform_ is
    // only a shortcut to it.
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children go first so that nothing below outlives what it hangs from; every reference reads absent.
    children_.Clear();
    // Marking every component dead before any is freed means that a component's destructor already
    // sees its siblings as absent through a Ref.
    for (auto& c : components_) c->MarkDead();
    components_.clear();
    MarkDead();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), nullptr, parent);
}

SceneObject& SceneObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                              Transform* parent) {
    auto& core = EngineCore::Get();
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name), std::move(transform)));
    SceneObject& ref = *obj;
    if (parent) {
        SceneObject& p = parent->Object();
        ref.parent_ = &p;
        ref.scene_ = p.scene_;
        p.children_.PushBack(std::move(obj));
    } else {
        Scene& scene = core.Scenes().Target();
        ref.scene_ = &scene;
        scene.roots_.PushBack(std::move(obj));
    }
    // This needs the parent link, so it comes after the object has been placed.
    EngineCore::RefreshActive(ref);
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    auto& core = EngineCore::Get();
    // In these cases the component is only stored, with neither waking nor enabling done here.
    if (core.WakingSuspended() || !activeInHierarchy_ || pendingDestroy_) return;
    core.WakeComponent(ref);
    // Waking may have disabled the component, deactivated the object or asked for either to be
    // destroyed, so the flags are read afresh. enabledCalled_ prevents a second enable if one
    // already happened during the wake.
    if (auto* b = Behaviour::Of(&ref))
        if (b->Enabled() && !b->enabledCalled_ && activeInHierarchy_ && !pendingDestroy_ &&
            !b->IsPendingDestroy())
            core.Enable(*b);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    transform_->StateChanged();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    auto& core = EngineCore::Get();
    if (!active) {
        // Collected before the flags change, because afterwards the objects that had been active
        // could not be told from those already inactive. The entries are weak, so one destroyed
        // along the way reads as absent.
        std::vector<Ref<SceneObject>> wereActive;
        EngineCore::CollectActive(*this, wereActive);
        activeSelf_ = false;
        EngineCore::RefreshActive(*this);
        core.DeactivateObjects(wereActive);
    } else {
        activeSelf_ = true;
        EngineCore::RefreshActive(*this);
        // Under an inactive parent the object stays inactive in the hierarchy, so only its own
        // flag changes and nothing is activated.
        if (activeInHierarchy_) core.Activate(*this);
    }
}

void SceneObject::Destroy(SceneObject& object, float delay) {
    // A request carries two references, object and component, and exactly one of them is set.
    EngineCore::Get().RequestDestroy({Ref<SceneObject>(object), {}}, delay);
}

void SceneObject::Destroy(Component& component, float delay) {
    // transform_ and GetTransform rely on the transform living as long as its object.
    if (&component == &component.Object().GetTransform()) {
        Log::Error("Destroying the transform component is not permitted. Destroy the object instead.");
        return;
    }
    EngineCore::Get().RequestDestroy({{}, Ref<Component>(component)}, delay);
}

void SceneObject::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    auto& core = EngineCore::Get();
    Scene& target = core.Scenes().Persistent();
    Scene* from = root->scene_;
    if (from == &target || !from) return;
    std::unique_ptr<SceneObject> moved = from->roots_.Take(*root);
    if (!moved) return;
    target.roots_.PushBack(std::move(moved));
    // Every descendant holds its own scene pointer, so the whole subtree is updated, not just the
    // root.
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &target;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
}

void SceneObject::ForEachLoadedObject(const std::function<bool(SceneObject&)>& visit) {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // An object waiting for destruction is still visited until it is marked dead; after that
        // its whole subtree is skipped.
        if (o.pendingDestroy_ && !o.IsAlive()) return false;
        if (visit(o)) return true;
        // By place: the visitor may add objects meanwhile.
        for (const auto& child : o.children_)
            if (walk(*child)) return true;
        return false;
    };
    auto visitScene = [&](Scene& s) {
        for (const auto& root : s.roots_)
            if (walk(*root)) return true;
        return false;
    };
    auto& scenes = EngineCore::Get().Scenes();
    const auto& loaded = scenes.Loaded();
    // The size is read again on each pass and no iterator is held, so scenes added to the list by
    // a visitor do not upset the loop.
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (visitScene(*loaded[i])) return;
    if (Scene* persistent = scenes.PersistentIfMade()) visitScene(*persistent);
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachLoadedObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.name_ == name) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    ForEachLoadedObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
        return false;
    });
    return out;
}

bool SceneObject::SendMessage(const AnimationEvent& e) {
    bool any = false;
    // Handlers may add or destroy components. The weak snapshot leaves out those added during the
    // call and skips those already destroyed.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& c : snapshot)
        if (c) Guarded([&] { any = c->ReceiveMessage(e) || any; });
    return any;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace engine
