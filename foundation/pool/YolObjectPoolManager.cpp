/*
 * Keeps, for each template, a queue of idle copies and a table of the copies handed out, and moves
 * copies between the two. Spawn takes from the front of the queue, or builds a copy when nothing
 * usable is left; Recycle puts the copy at the back and hangs it under the inactive container. The
 * static operations reach their shared tables through Instance(), which also restores a lost
 * manager or container. Copies can be destroyed by other code at any time, so records hold Refs
 * that are tested before use.
 */
#include "foundation/pool/YolObjectPoolManager.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"

namespace BexToolbox::Packages::YolObjectPool {
namespace {
using engine::Ref;
using engine::SceneObject;

struct ProcessWide {
    Ref<YolObjectPoolManager> instance;
    // Scratch list of the recycle-all operations, emptied after each use.
    std::vector<Ref<SceneObject>> TempList;
};

// The function-local static is built on the first call, so the state is ready however early the
// pool is used.
ProcessWide& State() {
    static engine::ProcessLocal<ProcessWide> state;
    return *state;
}
}  // namespace

YolObjectPoolManager& YolObjectPoolManager::Instance() {
    auto& s = State();
    // The Ref is empty before first use and again once the manager has been destroyed; both cases
    // lead to a new search.
    if (!s.instance) {
        if (auto* found = SceneObject::FindObjectOfType<YolObjectPoolManager>()) {
            s.instance = found;
        } else {
            SceneObject& o = SceneObject::Create("YolObjectPoolManager");
            auto& made = o.AddComponent<YolObjectPoolManager>();
            // Waking makes it the instance; an object made while a scene is being built wakes later.
            if (!s.instance) s.instance = &made;
        }
    }
    YolObjectPoolManager& m = *s.instance;
    // Repeated on every access because the container can die while the manager lives: only the
    // manager is passed to DontDestroyOnLoad.
    m.Container();
    return m;
}

engine::Transform& YolObjectPoolManager::Container() {
    if (!_pooledObjectsContainer) {
        SceneObject& c = SceneObject::Create("PooledObjects");
        // Made inactive before anything is hung under it, so that copies built there stay asleep.
        c.SetActive(false);
        _pooledObjectsContainer = &c;
    }
    return _pooledObjectsContainer->GetTransform();
}

void YolObjectPoolManager::Awake() {
    SceneObject::DontDestroyOnLoad(Object());
    // Must come before the startup pools are made, since CreateStartupPools fills the manager that
    // Instance() returns.
    State().instance = this;
    if (StartupPoolMode == StartupPoolModes::Awake) CreateStartupPools();
}

void YolObjectPoolManager::Start() {
    if (StartupPoolMode == StartupPoolModes::Start) CreateStartupPools();
}

// With CallManually neither Awake nor Start comes here, and the caller has to. Later calls on the
// same manager do nothing.
void YolObjectPoolManager::CreateStartupPools() {
    YolObjectPoolManager& m = Instance();
    if (m._startupPoolsCreated) return;
    // Set before the loop, so a call made while the pools are being filled returns at once.
    m._startupPoolsCreated = true;
    // Iterates over a copy, so a change to StartupPools during the loop cannot invalidate the
    // iteration.
    const std::vector<StartupPool> pools = m.StartupPools;
    for (const StartupPool& p : pools) CreatePool(p.Prefab, p.Size);
}

void YolObjectPoolManager::Record(const engine::Template& prefab, const SceneObject& firstCopy) {
    const engine::Transform& t = firstCopy.GetTransform();
    // Called for every new copy, but try_emplace keeps an existing entry, so the first copy's
    // placement stands.
    _poolTransformDefaults.try_emplace(
        prefab.Identity(), PooledObjectTransform{t.LocalPosition(), t.LocalScale(), t.LocalRotation()});
}

void YolObjectPoolManager::CreatePool(const engine::Template& prefab, int initialPoolSize) {
    YolObjectPoolManager& m = Instance();
    // An existing pool is left as it is, never topped up: asking for 10 after a pool of 3 was made
    // adds nothing.
    if (!prefab || m._pooledObjects.contains(prefab.Identity())) return;
    Pool& pool = m._pooledObjects[prefab.Identity()];
    pool.prefab = prefab;
    // The cast keeps the comparison signed. A size of -1 therefore makes no copies, where an
    // unsigned comparison would turn it into a huge count.
    while (static_cast<int>(pool.idle.size()) < initialPoolSize) {
        // Made under the inactive container, so they do not wake until first spawned.
        SceneObject& copy = prefab.Instantiate(&m.Container());
        m.Record(prefab, copy);
        pool.idle.emplace_back(copy);
    }
}

SceneObject* YolObjectPoolManager::Spawn(const engine::Template& prefab, engine::Transform* parent,
                                         engine::Vector3 /*position*/, engine::Quaternion /*rotation*/) {
    if (!prefab) return nullptr;
    YolObjectPoolManager& m = Instance();
    auto it = m._pooledObjects.find(prefab.Identity());
    if (it == m._pooledObjects.end()) {
        // Filling the new pool with one copy lets the first spawn take the same path as later
        // ones. The iterator is looked up again because the insertion happened inside CreatePool.
        CreatePool(prefab, 1);
        it = m._pooledObjects.find(prefab.Identity());
    }
    Pool& pool = it->second;
    SceneObject* copy = nullptr;
    while (!pool.idle.empty()) {
        // Copied out of the queue because pop_front destroys the entry. Taking from the front
        // while Recycle adds at the back rotates the copies: with A, B, C idle, spawning and
        // recycling A leaves B, C, A.
        Ref<SceneObject> next = pool.idle.front();
        pool.idle.pop_front();
        // A copy that died with an old container, or that goes at the end of this frame, is skipped.
        if (Usable(next)) {
            copy = next.Get();
            break;
        }
    }
    if (!copy) {
        copy = &prefab.Instantiate(nullptr);
        // A pool made with size 0 has no placement yet, so this copy may be the first to supply
        // it.
        m.Record(prefab, *copy);
    }
    engine::Transform& t = copy->GetTransform();
    // Passing false keeps the local values rather than the world placement; the recorded defaults
    // then overwrite them, undoing whatever the last user changed.
    t.SetParent(parent, false);
    const PooledObjectTransform& d = m._poolTransformDefaults[prefab.Identity()];
    t.SetLocalPosition(d.DefaultPosition);
    t.SetLocalRotation(d.DefaultRotation);
    t.SetLocalScale(d.DefaultScale);
    // The number grows with each spawn, so a reused copy gets a new, higher one. The unordered map
    // has no useful order, and sorted listings rely on this number.
    m._spawnedObjects[Key(*copy)] = Spawned{Ref<SceneObject>(copy), prefab, ++m._spawnOrder};
    return copy;
}

SceneObject* YolObjectPoolManager::Spawn(const engine::Template& prefab, engine::Transform* parent,
                                         engine::Vector3 position) {
    return Spawn(prefab, parent, position, engine::Quaternion::Identity());
}

SceneObject* YolObjectPoolManager::Spawn(const engine::Template& prefab, engine::Vector3 position,
                                         engine::Quaternion rotation) {
    return Spawn(prefab, nullptr, position, rotation);
}

SceneObject* YolObjectPoolManager::Spawn(const engine::Template& prefab, engine::Transform* parent) {
    return Spawn(prefab, parent, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

SceneObject* YolObjectPoolManager::Spawn(const engine::Template& prefab, engine::Vector3 position) {
    return Spawn(prefab, nullptr, position, engine::Quaternion::Identity());
}

SceneObject* YolObjectPoolManager::Spawn(const engine::Template& prefab) {
    return Spawn(prefab, nullptr, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

// A second Recycle of the same copy finds no spawned record and destroys it; its entry may stay in
// the idle queue, where Usable makes Spawn pass over it.
void YolObjectPoolManager::Recycle(SceneObject& object) {
    YolObjectPoolManager& m = Instance();
    auto it = m._spawnedObjects.find(Key(object));
    if (it == m._spawnedObjects.end()) {
        SceneObject::Destroy(object);
        return;
    }
    engine::Template prefab = it->second.prefab;
    m._pooledObjects[prefab.Identity()].idle.emplace_back(object);
    m._spawnedObjects.erase(it);
    // Moved last, when both tables already show the copy as idle, so code triggered by the move
    // sees the finished state.
    object.GetTransform().SetParent(&m.Container(), false);
}

// Collects first and recycles afterwards, because Recycle erases from the map walked here and
// would invalidate the iterator.
void YolObjectPoolManager::RecycleListed(const engine::Template* prefab) {
    auto& temp = State().TempList;
    temp.clear();
    std::vector<std::pair<std::uint64_t, Ref<SceneObject>>> ordered;
    for (auto it = _spawnedObjects.begin(); it != _spawnedObjects.end();) {
        if (!it->second.object) {
            it = _spawnedObjects.erase(it);  // destroyed by something else: forgotten
            continue;
        }
        if (!prefab || it->second.prefab == *prefab)
            ordered.emplace_back(it->second.order, it->second.object);
        ++it;
    }
    // In the order the copies were handed out.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : ordered) temp.push_back(entry.second);
    for (auto& r : temp)
        if (SceneObject* o = r.Get()) Recycle(*o);
    temp.clear();
}

void YolObjectPoolManager::RecycleAll(const engine::Template& prefab) {
    Instance().RecycleListed(&prefab);
}

void YolObjectPoolManager::RecycleAll() {
    Instance().RecycleListed(nullptr);
}

bool YolObjectPoolManager::IsSpawned(const SceneObject& object) {
    YolObjectPoolManager& m = Instance();
    return m._spawnedObjects.contains(Key(object));
}

int YolObjectPoolManager::CountPooled(const engine::Template& prefab) {
    YolObjectPoolManager& m = Instance();
    auto it = m._pooledObjects.find(prefab.Identity());
    if (it == m._pooledObjects.end()) return 0;
    // Counts usable copies instead of taking the queue's size, since dead entries stay queued
    // until Spawn pops them or the queue is cleared.
    return static_cast<int>(std::count_if(it->second.idle.begin(), it->second.idle.end(), Usable));
}

int YolObjectPoolManager::CountSpawned(const engine::Template& prefab) {
    YolObjectPoolManager& m = Instance();
    int n = 0;
    for (auto& [key, s] : m._spawnedObjects)
        if (s.object && s.prefab == prefab) ++n;
    return n;
}

int YolObjectPoolManager::CountAllPooled() {
    YolObjectPoolManager& m = Instance();
    int n = 0;
    for (auto& [key, pool] : m._pooledObjects)
        n += static_cast<int>(std::count_if(pool.idle.begin(), pool.idle.end(), Usable));
    return n;
}

std::vector<SceneObject*>& YolObjectPoolManager::GetPooled(const engine::Template& prefab,
                                                           std::vector<SceneObject*>& list, bool appendList) {
    YolObjectPoolManager& m = Instance();
    if (!appendList) list.clear();
    auto it = m._pooledObjects.find(prefab.Identity());
    // Listed front first, which is the order in which Spawn would hand them out.
    if (it != m._pooledObjects.end())
        for (auto& r : it->second.idle)
            if (Usable(r)) list.push_back(r.Get());
    return list;
}

std::vector<SceneObject*> YolObjectPoolManager::GetPooled(const engine::Template& prefab) {
    std::vector<SceneObject*> list;
    GetPooled(prefab, list, false);
    return list;
}

std::vector<SceneObject*>& YolObjectPoolManager::GetSpawned(const engine::Template& prefab,
                                                            std::vector<SceneObject*>& list,
                                                            bool appendList) {
    YolObjectPoolManager& m = Instance();
    if (!appendList) list.clear();
    std::vector<std::pair<std::uint64_t, SceneObject*>> ordered;
    for (auto& [key, s] : m._spawnedObjects)
        if (s.object && s.prefab == prefab) ordered.emplace_back(s.order, s.object.Get());
    // Sorted by spawn number, oldest first. The numbers are unique, so there are no ties.
    std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, o] : ordered) list.push_back(o);
    return list;
}

std::vector<SceneObject*> YolObjectPoolManager::GetSpawned(const engine::Template& prefab) {
    std::vector<SceneObject*> list;
    GetSpawned(prefab, list, false);
    return list;
}

void YolObjectPoolManager::DestroyPooled(const engine::Template& prefab) {
    YolObjectPoolManager& m = Instance();
    auto it = m._pooledObjects.find(prefab.Identity());
    if (it == m._pooledObjects.end()) return;
    for (auto& r : it->second.idle)
        if (SceneObject* o = r.Get()) SceneObject::Destroy(*o);
    // Emptied at once although the objects last until the end of the frame, so a Spawn in this
    // frame builds a new copy.
    it->second.idle.clear();
}

void YolObjectPoolManager::DestroyAll(const engine::Template& prefab) {
    // Must precede DestroyPooled, which sees only idle copies; in the other order the recycled
    // ones would survive in the pool.
    RecycleAll(prefab);
    DestroyPooled(prefab);
}

}  // namespace BexToolbox::Packages::YolObjectPool
