#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SiblingList.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
namespace detail {
class RunningList;
}

// An object of a scene: a name, tag, layer and active flag, a transform, components and children.
// Roots are owned by their scene, children by their parent, components by their object.
class SceneObject : public Object {
  public:
    ~SceneObject() override;

    // A new active object at the root of the active scene, or under the parent (keeping its local values).
    static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr);
    // As Create, with a transform of the given kind in place of the plain one (a rect transform, say).
    template <class TransformT>
    requires std::is_base_of_v<Transform, TransformT>
    static SceneObject& CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateWithTransform(std::move(name), std::make_unique<TransformT>(), parent);
    }

    // Destroys the object (with its children) or the component at the end of this frame, or after `delay`
    // seconds of scaled time.
    static void Destroy(SceneObject& object, float delay = 0.0f);
    static void Destroy(Component& component, float delay = 0.0f);
    // Keeps the root object alive across scene loads; a child takes its root along.
    static void DontDestroyOnLoad(SceneObject& object);

    // The first object of that name that is active in the hierarchy, across the loaded scenes.
    static SceneObject* Find(std::string_view name);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

    // The first component of the type (base classes and interfaces match) on an object active in the
    // hierarchy, across the loaded scenes in load order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachLoadedObject([&](SceneObject& o) {
            if (!includeInactive && !o.ActiveInHierarchy()) return false;
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachLoadedObject([&](SceneObject& o) {
            if (includeInactive || o.ActiveInHierarchy())
                for (T* c : o.GetComponents<T>()) out.push_back(c);
            return false;
        });
        return out;
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Layers are 0 to 31; others are refused and logged.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsPendingDestroy() const { return pendingDestroy_; }

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const { return scene_; }
    SceneObject* Parent() const { return parent_; }
    // In sibling order.
    const SiblingList& Children() const { return children_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // This object first, then its children depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the named handler on every component of the object that has one; true if any had.
    bool SendMessage(const AnimationEvent& e);

  private:
    friend class Transform;
    friend class Scene;
    friend class EngineCore;
    friend class detail::RunningList;
    friend class SiblingList;

    explicit SceneObject(std::string name, std::unique_ptr<Transform> transform);
    static SceneObject& CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                            Transform* parent);
    void Attach(std::unique_ptr<Component> c);
    // Visits every object of every loaded scene, depth first; stops when the visitor returns true.
    static void ForEachLoadedObject(const std::function<bool(SceneObject&)>& visit);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    SiblingList children_;
    std::size_t slot_ = SiblingList::kNoSlot;  // place in the list that owns it
};

}  // namespace engine
