#pragma once

#include <cstdint>
#include <deque>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace BexToolbox::Packages::YolObjectPool {

enum class StartupPoolModes { Awake = 0, Start = 1, CallManually = 2 };

// A pool to fill when the manager starts: `Size` copies of `Prefab`.
struct StartupPool {
    int Size = 0;
    engine::Template Prefab;
};

// A template's local placement, recorded when its pool is made; every copy handed out is put there.
struct PooledObjectTransform {
    engine::Vector3 DefaultPosition;
    engine::Vector3 DefaultScale = engine::Vector3::One();
    engine::Quaternion DefaultRotation;
};

// Recycles copies of templates instead of making and destroying them. One manager serves the process; all
// operations are static and act on Instance(). An idle copy hangs under the inactive container
// "PooledObjects" (which is what makes it inactive); a spawned copy is moved out of it.
//
// The template's placement is recorded from the first copy the pool makes, which the template builds at its
// own local placement. A copy destroyed by something other than the pool is forgotten: it no longer counts
// as idle or spawned. Spawn of an empty template makes nothing and returns null.
class YolObjectPoolManager : public engine::Behaviour {
  public:
    // Scene data.
    StartupPoolModes StartupPoolMode = StartupPoolModes::Awake;
    std::vector<StartupPool> StartupPools;

    // The manager, made on first need (found in the loaded scenes, or made as "YolObjectPoolManager");
    // also makes the container when it is missing.
    static YolObjectPoolManager& Instance();

    static void CreateStartupPools();
    static void CreatePool(const engine::Template& prefab, int initialPoolSize);

    // Every form places the copy under the parent (the top of the scene without one) at the template's
    // recorded local placement; the position and rotation arguments are not applied.
    static engine::SceneObject* Spawn(const engine::Template& prefab, engine::Transform* parent,
                                      engine::Vector3 position, engine::Quaternion rotation);
    static engine::SceneObject* Spawn(const engine::Template& prefab, engine::Transform* parent,
                                      engine::Vector3 position);
    static engine::SceneObject* Spawn(const engine::Template& prefab, engine::Vector3 position,
                                      engine::Quaternion rotation);
    static engine::SceneObject* Spawn(const engine::Template& prefab, engine::Transform* parent);
    static engine::SceneObject* Spawn(const engine::Template& prefab, engine::Vector3 position);
    static engine::SceneObject* Spawn(const engine::Template& prefab);

    // Gives a spawned copy back; any other object (an idle copy too) is destroyed at the end of the frame.
    static void Recycle(engine::SceneObject& object);
    static void RecycleAll(const engine::Template& prefab);
    static void RecycleAll();

    static bool IsSpawned(const engine::SceneObject& object);
    static int CountPooled(const engine::Template& prefab);
    static int CountSpawned(const engine::Template& prefab);
    static int CountAllPooled();
    // The list, emptied first unless appendList, with the template's idle (or spawned) copies appended in
    // order; returns it.
    static std::vector<engine::SceneObject*>& GetPooled(const engine::Template& prefab,
                                                        std::vector<engine::SceneObject*>& list,
                                                        bool appendList = false);
    static std::vector<engine::SceneObject*> GetPooled(const engine::Template& prefab);
    static std::vector<engine::SceneObject*>& GetSpawned(const engine::Template& prefab,
                                                         std::vector<engine::SceneObject*>& list,
                                                         bool appendList = false);
    static std::vector<engine::SceneObject*> GetSpawned(const engine::Template& prefab);
    // Destroys the idle copies; the pool and its recorded placement stay.
    static void DestroyPooled(const engine::Template& prefab);
    // Destroys every copy, spawned or idle.
    static void DestroyAll(const engine::Template& prefab);

    // Component forms: the copy's first component of the type.
    template <class T>
    static T* Spawn(const engine::Template& prefab, engine::Transform* parent, engine::Vector3 position,
                    engine::Quaternion rotation) {
        return ComponentOf<T>(Spawn(prefab, parent, position, rotation));
    }
    template <class T>
    static T* Spawn(const engine::Template& prefab, engine::Transform* parent, engine::Vector3 position) {
        return ComponentOf<T>(Spawn(prefab, parent, position));
    }
    template <class T>
    static T* Spawn(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation) {
        return ComponentOf<T>(Spawn(prefab, position, rotation));
    }
    template <class T>
    static T* Spawn(const engine::Template& prefab, engine::Transform* parent) {
        return ComponentOf<T>(Spawn(prefab, parent));
    }
    template <class T>
    static T* Spawn(const engine::Template& prefab, engine::Vector3 position) {
        return ComponentOf<T>(Spawn(prefab, position));
    }
    template <class T>
    static T* Spawn(const engine::Template& prefab) {
        return ComponentOf<T>(Spawn(prefab));
    }
    static void Recycle(engine::Component& component) { Recycle(component.Object()); }
    static bool IsSpawned(const engine::Component& component) { return IsSpawned(component.Object()); }
    // The component of each copy that has one.
    template <class T>
    static std::vector<T*>& GetPooled(const engine::Template& prefab, std::vector<T*>& list,
                                      bool appendList = false) {
        return Collect(GetPooled(prefab), list, appendList);
    }
    template <class T>
    static std::vector<T*>& GetSpawned(const engine::Template& prefab, std::vector<T*>& list,
                                       bool appendList = false) {
        return Collect(GetSpawned(prefab), list, appendList);
    }

    void Awake() override;
    void Start() override;

  private:
    struct Pool {
        engine::Template prefab;
        std::deque<engine::Ref<engine::SceneObject>> idle;
    };
    struct Spawned {
        engine::Ref<engine::SceneObject> object;
        engine::Template prefab;
        std::uint64_t order = 0;
    };

    template <class T>
    static T* ComponentOf(engine::SceneObject* o) {
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::vector<T*>& Collect(const std::vector<engine::SceneObject*>& objects, std::vector<T*>& list,
                                    bool appendList) {
        if (!appendList) list.clear();
        for (engine::SceneObject* o : objects)
            if (T* c = o->GetComponent<T>()) list.push_back(c);
        return list;
    }
    // Keyed by the copy's life token: it stays unique while the record holds it, unlike an address.
    static const void* Key(const engine::SceneObject& o) { return o.Life().get(); }
    static bool Usable(const engine::Ref<engine::SceneObject>& r) { return r && !r->IsPendingDestroy(); }

    void Record(const engine::Template& prefab, const engine::SceneObject& firstCopy);
    engine::Transform& Container();
    // Recycles the spawned copies of the template (of every template when null).
    void RecycleListed(const engine::Template* prefab);

    bool _startupPoolsCreated = false;
    std::unordered_map<const void*, Pool> _pooledObjects;
    std::unordered_map<const void*, PooledObjectTransform> _poolTransformDefaults;
    std::unordered_map<const void*, Spawned> _spawnedObjects;
    std::uint64_t _spawnOrder = 0;
    engine::Ref<engine::SceneObject> _pooledObjectsContainer;
};

}  // namespace BexToolbox::Packages::YolObjectPool
