/*
 * Tests a pool that reuses scene objects built from templates. Spawn hands out the oldest idle
 * copy or builds one, and Recycle parks a copy under an inactive container named PooledObjects
 * until it is needed again. The manager lives in the persistent scene while the container belongs
 * to the active one, so a scene change kills idle copies and leaves the manager with entries it
 * has to skip. Destruction takes effect at the end of a frame, which is why several tests run one
 * before looking at an object again.
 */
#include "foundation/pool/YolObjectPoolManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "tests/support/EngineFixture.h"

namespace {
using BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
using BexToolbox::Packages::YolObjectPool::StartupPool;
using BexToolbox::Packages::YolObjectPool::StartupPoolModes;
using BexToolbox::Packages::YolObjectPool::YolObjectPoolManager;
using engine::Quaternion;
using engine::SceneObject;
using engine::Template;
using engine::Vector3;
using Pool = YolObjectPoolManager;

// Counts Awake calls, which shows whether a copy has been active yet and that reuse doesn't wake
// it a second time.
struct Pickup : engine::Behaviour {
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class PoolTest : public testsupport::EngineTest {
  protected:
    // Goes up when the template builds a copy, so an unchanged number proves that a spawn reused
    // an idle one.
    int built = 0;
    Template pickup{"Pickup", [this](SceneObject& root) {
                        ++built;
                        // Position, scale and rotation all differ from the defaults, so a copy
                        // that was not put back to the template's placement is noticed.
                        root.GetTransform().SetLocalPosition({1, 2, 3});
                        root.GetTransform().SetLocalScale({2, 2, 2});
                        root.GetTransform().SetLocalEulerAngles({0, 90, 0});
                        root.AddComponent<Pickup>();
                    }};

    // Looks at the roots of the active scene alone, so after a scene change it can't return the
    // old container, and objects in the persistent scene don't show up.
    static SceneObject* Find(const char* name) {
        for (auto* root : engine::SceneManager::GetActiveScene().GetRootObjects())
            if (root->Name() == name) return root;
        return nullptr;
    }
};

TEST_F(PoolTest, FirstSpawnWithoutAPoolMakesOneAndHandsItOut) {
    auto& parent = SceneObject::Create("parent");
    // The offset parent separates local from world placement: a copy that kept its world position
    // would not sit at local 1, 2, 3.
    parent.GetTransform().SetPosition({100, 0, 0});
    SceneObject* copy = Pool::Spawn(pickup, &parent.GetTransform(), Vector3{50, 50, 50});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Pool::CountPooled(pickup), 0);
    EXPECT_EQ(Pool::CountSpawned(pickup), 1);
    EXPECT_TRUE(Pool::IsSpawned(*copy));
    // Under the parent at the template's own local placement; the position argument is not applied.
    EXPECT_EQ(copy->Parent(), &parent);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetComponent<Pickup>()->awakes, 1);
    // The manager and the container were made on first need; the manager outlives scene loads.
    ASSERT_NE(Find("PooledObjects"), nullptr);
    // The container's own inactive flag is what switches off the copies below it; they need no
    // flag change of their own.
    EXPECT_FALSE(Find("PooledObjects")->ActiveSelf());
    EXPECT_TRUE(Pool::Instance().Object().GetScene()->IsPersistent());
}

TEST_F(PoolTest, IdleCopiesComeBackFirstInFirstOut) {
    SceneObject* a = Pool::Spawn(pickup);
    SceneObject* b = Pool::Spawn(pickup);
    SceneObject* c = Pool::Spawn(pickup);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(a->Parent(), nullptr);  // no parent: the top of the scene
    Pool::Recycle(*b);
    Pool::Recycle(*a);
    Pool::Recycle(*c);
    EXPECT_FALSE(b->ActiveInHierarchy());  // inactive through the container
    EXPECT_EQ(b->Parent(), Find("PooledObjects"));
    EXPECT_EQ(Pool::CountPooled(pickup), 3);
    // The queue follows the order of the Recycle calls, not the order in which the copies were
    // made, and the spawns below take from its front.
    EXPECT_EQ(Pool::GetPooled(pickup), (std::vector<SceneObject*>{b, a, c}));

    b->GetTransform().SetLocalPosition({9, 9, 9});  // moved while idle: spawning puts it back
    auto& parent = SceneObject::Create("parent");
    EXPECT_EQ(Pool::Spawn(pickup, &parent.GetTransform()), b);
    EXPECT_EQ(b->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_EQ(Pool::Spawn(pickup), a);
    EXPECT_EQ(Pool::Spawn(pickup, Vector3{5, 5, 5}, Quaternion::Identity()), c);
    EXPECT_EQ(built, 3);  // nothing made while idle copies were there
    // The copy was switched off and on again, yet Awake ran once. State that must be fresh on each
    // spawn can't be set up there.
    EXPECT_EQ(b->GetComponent<Pickup>()->awakes, 1);
}

TEST_F(PoolTest, PreMadeCopiesWakeWhenFirstSpawned) {
    Pool::CreatePool(pickup, 2);
    EXPECT_EQ(built, 2);
    std::vector<Pickup*> idle;
    Pool::GetPooled<Pickup>(pickup, idle);
    ASSERT_EQ(idle.size(), 2u);
    // Copies made in advance sit under the inactive container, so Awake waits until the first
    // spawn moves them out.
    EXPECT_EQ(idle[0]->awakes, 0);
    Pickup* first = Pool::Spawn<Pickup>(pickup);
    EXPECT_EQ(first, idle[0]);
    EXPECT_EQ(first->awakes, 1);
    // An existing pool is not topped up.
    Pool::CreatePool(pickup, 5);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(Pool::CountPooled(pickup), 1);
    // An empty template makes no pool; the single copy left over from above is still the total.
    Pool::CreatePool(Template(), 3);
    EXPECT_EQ(Pool::CountAllPooled(), 1);
}

// Recycle takes back copies the pool has on record as handed out and destroys anything else. The
// Ref turns false once its object is gone, so it can be tested where a plain pointer could not.
TEST_F(PoolTest, RecyclingWhatThePoolDidNotHandOutDestroysIt) {
    auto& foreign = SceneObject::Create("foreign");
    engine::Ref<SceneObject> ref(foreign);
    Pool::Recycle(foreign);
    EXPECT_TRUE(ref);  // at the end of the frame
    RunFrames(1);
    EXPECT_FALSE(ref);

    // Recycled twice: the second call destroys the idle copy, whose stale entry Spawn then skips, in the
    // same frame as well as after it.
    SceneObject* a = Pool::Spawn(pickup);
    SceneObject* b = Pool::Spawn(pickup);
    engine::Ref<SceneObject> aRef(a);
    Pool::Recycle(*a);
    Pool::Recycle(*b);
    // The first call already took this copy off the spawned record, so now it counts as foreign
    // and is destroyed.
    Pool::Recycle(*a);
    // The copy still exists until the frame ends but no longer counts as idle; only b is left.
    EXPECT_EQ(Pool::CountPooled(pickup), 1);
    EXPECT_EQ(Pool::Spawn(pickup), b);
    RunFrames(1);
    EXPECT_FALSE(aRef);
    SceneObject* fresh = Pool::Spawn(pickup);
    EXPECT_NE(fresh, nullptr);
    // The two copies from above and the fresh one: b is in use and the other is dead, so a third
    // had to be built.
    EXPECT_EQ(built, 3);
}

// The container goes down with the old scene and takes its idle copies along, while the pool's
// records outlive it. Counting and spawning therefore have to pass over dead entries.
TEST_F(PoolTest, DeadIdleEntriesAfterASceneChangeAreSkipped) {
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
    SceneObject* a = Pool::Spawn(pickup);
    Pool::Recycle(*a);
    engine::Ref<SceneObject> aRef(a);
    engine::SceneManager::LoadScene("Next");
    RunFrames(1);
    EXPECT_FALSE(aRef);  // died with the old container
    EXPECT_EQ(Pool::CountPooled(pickup), 0);
    SceneObject* fresh = Pool::Spawn(pickup);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(fresh->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    Pool::Recycle(*fresh);
    EXPECT_EQ(fresh->Parent(), Find("PooledObjects"));  // a new container in the new scene
    EXPECT_EQ(Pool::CountPooled(pickup), 1);
}

TEST_F(PoolTest, RecycleAllDestroyAllAndLists) {
    Template other{"Other", [](SceneObject&) {}};
    SceneObject* a = Pool::Spawn(pickup);
    SceneObject* b = Pool::Spawn(pickup);
    SceneObject* o = Pool::Spawn(other);
    std::vector<SceneObject*> list{o};
    // With true, what the list already holds stays in front of the spawned copies; without it, the
    // result has the spawned copies alone.
    EXPECT_EQ(Pool::GetSpawned(pickup, list, true), (std::vector<SceneObject*>{o, a, b}));
    EXPECT_EQ(Pool::GetSpawned(pickup, list), (std::vector<SceneObject*>{a, b}));

    Pool::RecycleAll(pickup);
    EXPECT_EQ(Pool::CountSpawned(pickup), 0);
    EXPECT_EQ(Pool::CountSpawned(other), 1);
    EXPECT_EQ(Pool::GetPooled(pickup), (std::vector<SceneObject*>{a, b}));  // in the order handed out
    Pool::RecycleAll();
    // The call without a template covers all pools: the two pickups already idle plus the copy of
    // the other template.
    EXPECT_EQ(Pool::CountAllPooled(), 3);

    SceneObject* again = Pool::Spawn(pickup);
    // Takes idle and handed-out copies alike; one of each exists at this point.
    Pool::DestroyAll(pickup);
    // Taking a reference after the call still works, because the object lives until the frame
    // ends.
    engine::Ref<SceneObject> againRef(again);
    RunFrames(1);
    EXPECT_FALSE(againRef);
    EXPECT_EQ(Pool::CountPooled(pickup), 0);
    EXPECT_EQ(Pool::CountSpawned(pickup), 0);
    int before = built;
    SceneObject* next = Pool::Spawn(pickup);  // the pool stays and makes a new copy
    EXPECT_EQ(built, before + 1);
    EXPECT_EQ(next->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    // Spawning from an empty template gives null, so callers with an optional template have to
    // check the result.
    EXPECT_EQ(Pool::Spawn(Template()), nullptr);
}

// A copy destroyed without telling the pool must drop out of the count, and RecycleAll must not
// try to park it.
TEST_F(PoolTest, CopyDestroyedElsewhereIsForgotten) {
    SceneObject* a = Pool::Spawn(pickup);
    SceneObject::Destroy(*a);
    RunFrames(1);
    EXPECT_EQ(Pool::CountSpawned(pickup), 0);
    Pool::RecycleAll();
    EXPECT_EQ(Pool::CountAllPooled(), 0);
}

// The number built shows when the startup pools are filled: during Awake, at Start in the first
// frame, or not before an explicit call. A full set is 3 objects, two pickups and one other, since
// the second pickup entry finds its pool already there.
TEST_F(PoolTest, StartupPoolsInTheirThreeModes) {
    struct Row {
        StartupPoolModes mode;
        int afterAwake, afterStart;
    };
    const Row rows[] = {{StartupPoolModes::Awake, 3, 3},
                        {StartupPoolModes::Start, 0, 3},
                        {StartupPoolModes::CallManually, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        // The manager survives scene loads and fills its startup pools once, so without a full
        // reset the second row would meet the first row's manager.
        engine::Engine::ResetProcessState();
        built = 0;
        engine::SceneManager::RegisterScene("Boot", [&](engine::Scene&) {
            auto& m = SceneObject::Create("pool").AddComponent<Pool>();
            m.StartupPoolMode = row.mode;
            m.StartupPools = {StartupPool{2, pickup}, StartupPool{1, pickup}};  // the second is ignored
            m.StartupPools.push_back(StartupPool{1, Template("Other", [this](SceneObject&) { ++built; })});
        });
        engine::SceneManager::LoadSceneNow("Boot");
        EXPECT_EQ(built, row.afterAwake);
        RunFrames(1);
        EXPECT_EQ(built, row.afterStart);
        // Fills the pools in the manual mode and changes nothing in the other two, where they are
        // already filled; the total is 3 in each row.
        Pool::CreateStartupPools();
        EXPECT_EQ(built, 3);
        Pool::CreateStartupPools();  // once per manager
        EXPECT_EQ(built, 3);
        // Instance has to find the manager placed in the scene and not create a second one beside
        // it.
        EXPECT_EQ(&Pool::Instance(), SceneObject::FindObjectOfType<Pool>());
    }
}

TEST_F(PoolTest, ExtensionsForwardWithTheTemplateFirst) {
    ObjectPoolExtensions::CreatePool(pickup);
    // Without a count the pool starts empty and builds its first copy on demand.
    EXPECT_EQ(built, 0);
    auto& parent = SceneObject::Create("parent");
    Pickup* p = ObjectPoolExtensions::Spawn<Pickup>(pickup, &parent.GetTransform());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ObjectPoolExtensions::CountSpawned(pickup), 1);
    // A component may be passed in place of its object; the whole object goes back to the pool.
    ObjectPoolExtensions::Recycle(*p);
    EXPECT_EQ(ObjectPoolExtensions::CountPooled(pickup), 1);
    EXPECT_EQ(ObjectPoolExtensions::GetPooled<Pickup>(pickup), (std::vector<Pickup*>{p}));
    // The recycled copy is the one idle entry, so the same object has to come out again.
    EXPECT_EQ(ObjectPoolExtensions::Spawn(pickup, &parent.GetTransform(), Vector3{7, 7, 7}), &p->Object());
    ObjectPoolExtensions::DestroyAll(pickup);
    EXPECT_EQ(ObjectPoolExtensions::CountSpawned(pickup), 0);
}

}  // namespace
