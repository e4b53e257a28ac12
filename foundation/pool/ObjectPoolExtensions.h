/*
 * Forwards each call to the static function of the same purpose on YolObjectPoolManager, passing
 * the template, object or component first. It keeps no state and makes no checks of its own, so
 * the treatment of empty templates, dead copies and unknown objects is decided by the manager.
 * Calls usually run from CreatePool, which is optional because Spawn makes a missing pool, through
 * Spawn to Recycle, and end with one of the destroy functions. The component forms work on the
 * same copies and differ only in what they return.
 */
#pragma once

#include <vector>

#include "foundation/pool/YolObjectPoolManager.h"

namespace BexToolbox::Packages::YolObjectPool {

// The pool's operations with the template or the object first.
class ObjectPoolExtensions {
  public:
    using Template = engine::Template;
    using SceneObject = engine::SceneObject;
    using Transform = engine::Transform;
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;
    using Manager = YolObjectPoolManager;

    // Size 0 registers the pool without making a copy, so the first Spawn has to build one. A
    // later CreatePool for the same template finds the pool and adds nothing, whatever size it
    // asks for.
    static void CreatePool(const Template& prefab) { Manager::CreatePool(prefab, 0); }
    static void CreatePool(const Template& prefab, int initialPoolSize) {
        Manager::CreatePool(prefab, initialPoolSize);
    }

    static SceneObject* Spawn(const Template& prefab, Transform* parent, Vector3 position,
                              Quaternion rotation) {
        return Manager::Spawn(prefab, parent, position, rotation);
    }
    static SceneObject* Spawn(const Template& prefab, Transform* parent, Vector3 position) {
        return Manager::Spawn(prefab, parent, position);
    }
    static SceneObject* Spawn(const Template& prefab, Vector3 position, Quaternion rotation) {
        return Manager::Spawn(prefab, position, rotation);
    }
    static SceneObject* Spawn(const Template& prefab, Transform* parent) {
        return Manager::Spawn(prefab, parent);
    }
    static SceneObject* Spawn(const Template& prefab, Vector3 position) {
        return Manager::Spawn(prefab, position);
    }
    static SceneObject* Spawn(const Template& prefab) { return Manager::Spawn(prefab); }

    // T appears only in the return type, so callers must name it. Null can mean that no copy was
    // made or that the copy has no T; in the second case the copy is still out and counts as
    // spawned.
    template <class T>
    static T* Spawn(const Template& prefab, Transform* parent, Vector3 position, Quaternion rotation) {
        return Manager::Spawn<T>(prefab, parent, position, rotation);
    }
    template <class T>
    static T* Spawn(const Template& prefab, Transform* parent, Vector3 position) {
        return Manager::Spawn<T>(prefab, parent, position);
    }
    template <class T>
    static T* Spawn(const Template& prefab, Vector3 position, Quaternion rotation) {
        return Manager::Spawn<T>(prefab, position, rotation);
    }
    template <class T>
    static T* Spawn(const Template& prefab, Transform* parent) {
        return Manager::Spawn<T>(prefab, parent);
    }
    template <class T>
    static T* Spawn(const Template& prefab, Vector3 position) {
        return Manager::Spawn<T>(prefab, position);
    }
    template <class T>
    static T* Spawn(const Template& prefab) {
        return Manager::Spawn<T>(prefab);
    }

    static void Recycle(SceneObject& object) { Manager::Recycle(object); }
    // Gives back the whole object that carries the component, not the component alone.
    static void Recycle(engine::Component& component) { Manager::Recycle(component); }
    static void RecycleAll(const Template& prefab) { Manager::RecycleAll(prefab); }
    static int CountPooled(const Template& prefab) { return Manager::CountPooled(prefab); }
    static int CountSpawned(const Template& prefab) { return Manager::CountSpawned(prefab); }

    static std::vector<SceneObject*> GetPooled(const Template& prefab) { return Manager::GetPooled(prefab); }
    static std::vector<SceneObject*>& GetPooled(const Template& prefab, std::vector<SceneObject*>& list,
                                                bool appendList = false) {
        return Manager::GetPooled(prefab, list, appendList);
    }
    static std::vector<SceneObject*> GetSpawned(const Template& prefab) {
        return Manager::GetSpawned(prefab);
    }
    // With 2 entries in the list and 3 spawned copies, appendList true leaves 5 entries and false
    // leaves 3.
    static std::vector<SceneObject*>& GetSpawned(const Template& prefab, std::vector<SceneObject*>& list,
                                                 bool appendList = false) {
        return Manager::GetSpawned(prefab, list, appendList);
    }
    template <class T>
    static std::vector<T*> GetPooled(const Template& prefab) {
        std::vector<T*> list;
        // The manager's component form returns a reference to the list it was given, here a local;
        // returning by value copies it out before the local goes.
        return Manager::GetPooled<T>(prefab, list, false);
    }
    template <class T>
    static std::vector<T*>& GetPooled(const Template& prefab, std::vector<T*>& list,
                                      bool appendList = false) {
        return Manager::GetPooled<T>(prefab, list, appendList);
    }
    template <class T>
    static std::vector<T*> GetSpawned(const Template& prefab) {
        std::vector<T*> list;
        return Manager::GetSpawned<T>(prefab, list, false);
    }
    template <class T>
    static std::vector<T*>& GetSpawned(const Template& prefab, std::vector<T*>& list,
                                       bool appendList = false) {
        return Manager::GetSpawned<T>(prefab, list, appendList);
    }

    static void DestroyPooled(const Template& prefab) { Manager::DestroyPooled(prefab); }
    // Reaches copies still in use as well, so pointers kept from Spawn must be dropped.
    static void DestroyAll(const Template& prefab) { Manager::DestroyAll(prefab); }
};

}  // namespace BexToolbox::Packages::YolObjectPool
