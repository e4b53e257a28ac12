/*
 * Checks how scenes, objects, transforms and templates work together: lookups by type and name,
 * loading and startup order, copies of templates, sibling order and world placement. Builders
 * registered by name create the objects of a scene or template, and Marker components record the
 * order in which those objects wake. Queued loads and destroys need a frame before their effect
 * can be seen. The placement tests compare transforms with expected coordinates or with a freshly
 * made copy of the chain.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneManager;
using engine::SceneObject;

// Not a Behaviour, so finding one means asking whether a component also implements this unrelated
// type.
struct IService {
    virtual ~IService() = default;
    virtual int Id() const = 0;
};
struct BaseController : engine::Behaviour {};
struct GridLike : BaseController, IService {
    int id = 0;
    int Id() const override { return id; }
};
struct Marker : engine::Behaviour {
    // Points at a list local to the running test, so the test must set it back to null before that
    // list goes away. While it is null, waking is not recorded.
    static inline std::vector<std::string>* woke = nullptr;
    void Awake() override {
        if (woke) woke->push_back(Object().Name());
    }
};

class SceneTest : public testsupport::EngineTest {};

TEST_F(SceneTest, FindMatchesBaseClassesAndInterfacesAndSkipsInactive) {
    // Created first, so a search that includes inactive objects meets id 1 before id 2.
    auto& hidden = SceneObject::Create("hidden");
    hidden.AddComponent<GridLike>().id = 1;
    hidden.SetActive(false);
    auto& shown = SceneObject::Create("shown");
    shown.AddComponent<GridLike>().id = 2;
    EXPECT_EQ(SceneObject::FindObjectOfType<GridLike>()->id, 2);
    EXPECT_EQ(SceneObject::FindObjectOfType<IService>()->Id(), 2);
    EXPECT_NE(SceneObject::FindObjectOfType<BaseController>(), nullptr);
    // Passing true includes inactive objects, and the first in order wins: hidden, with id 1.
    EXPECT_EQ(SceneObject::FindObjectOfType<IService>(true)->Id(), 1);
    EXPECT_EQ(SceneObject::FindObjectsOfType<IService>().size(), 1u);
    EXPECT_EQ(SceneObject::Find("hidden"), nullptr);
    EXPECT_EQ(SceneObject::Find("shown"), &shown);
}

TEST_F(SceneTest, GetComponentInChildrenAndParentsFollowHierarchyOrder) {
    auto& root = SceneObject::Create("root");
    auto& a = SceneObject::Create("a", &root.GetTransform());
    auto& a1 = SceneObject::Create("a1", &a.GetTransform());
    auto& b = SceneObject::Create("b", &root.GetTransform());
    a1.AddComponent<GridLike>().id = 11;
    b.AddComponent<GridLike>().id = 20;
    // Switching a off also hides a1 below it, which leaves b as the first visible match.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<GridLike>()->id, 20);
    // With inactive objects included, a1 comes first, since the subtree of a is searched before
    // its sibling b.
    EXPECT_EQ(root.GetComponentInChildren<GridLike>(true)->id, 11);
    auto all = root.GetComponentsInChildren<IService>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Id(), 11);
    EXPECT_EQ(all[1]->Id(), 20);
    // A match at the root gives the upward searches something farther away to find. They start at
    // the object itself, so a1 still answers 11 and b answers 20.
    root.AddComponent<GridLike>().id = 1;
    EXPECT_EQ(a1.GetComponentInParent<GridLike>(true)->id, 11);
    EXPECT_EQ(b.GetComponentInParent<GridLike>()->id, 20);
    SceneObject::Destroy(*b.GetComponent<GridLike>());
    // The component leaves its object at the end of the frame; only then does the search from b
    // climb to the root and find 1.
    RunFrames(1);
    EXPECT_EQ(b.GetComponentInParent<GridLike>()->id, 1);
}

TEST_F(SceneTest, SingleLoadKeepsPersistentObjectsAndWakesTheNewSceneTogether) {
    std::vector<std::string> woke;
    Marker::woke = &woke;
    SceneManager::RegisterScene("First", [](engine::Scene&) {
        // In this builder both objects belong to the scene at first; only keeper is then taken out
        // of the reach of later loads.
        SceneObject::Create("first").AddComponent<Marker>();
        auto& keep = SceneObject::Create("keeper");
        keep.AddComponent<Marker>();
        SceneObject::DontDestroyOnLoad(keep);
    });
    SceneManager::RegisterScene("Second", [&woke](engine::Scene&) {
        auto& s1 = SceneObject::Create("s1");
        s1.AddComponent<Marker>();
        // Nothing wakes while the builder runs.
        EXPECT_TRUE(woke.empty());
        SceneObject::Create("s2").AddComponent<Marker>();
    });
    engine::Engine::Boot("First");
    // Boot has loaded the scene and woken its objects by the time it returns, in the order they
    // were created.
    EXPECT_EQ(woke, (std::vector<std::string>{"first", "keeper"}));
    // Held as Refs because the load destroys first; a plain pointer could not be tested
    // afterwards.
    engine::Ref<SceneObject> first(SceneObject::Find("first"));
    engine::Ref<SceneObject> keeper(SceneObject::Find("keeper"));
    woke.clear();
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(first);  // the load waits for the end of the frame
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(keeper);
    // keeper is not in the list: an object that survives a load does not wake a second time.
    EXPECT_EQ(woke, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
    EXPECT_NE(SceneObject::FindObjectOfType<Marker>(), nullptr);
    Marker::woke = nullptr;
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnknownNamesAreLogged) {
    SceneManager::RegisterScene("A", [](engine::Scene&) { SceneObject::Create("a"); });
    SceneManager::RegisterScene("B", [](engine::Scene&) { SceneObject::Create("b"); });
    // Loaded at once, so A is already the active scene when the two queued loads run at the end of
    // the frame.
    SceneManager::LoadSceneNow("A");
    SceneManager::LoadScene("B", engine::LoadSceneMode::Additive);
    SceneManager::LoadScene("Nowhere");
    RunFrames(1);
    // The unknown name adds no scene and does not stop the load of B queued before it.
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "A");
    EXPECT_NE(SceneObject::Find("a"), nullptr);
    EXPECT_EQ(SceneObject::Find("b")->GetScene()->Name(), "B");
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "Nowhere"), 1u);
}

TEST_F(SceneTest, StartupHooksRunAroundTheFirstScene) {
    std::vector<std::string> order;
    SceneManager::RegisterScene("Boot", [&](engine::Scene&) { order.push_back("scene"); });
    // Registered in the opposite order to the expected one, so the result can only come from the
    // kind of hook.
    SceneManager::AddStartupHook(engine::StartupHook::AfterFirstScene, [&] { order.push_back("after"); });
    SceneManager::AddStartupHook(engine::StartupHook::BeforeFirstScene, [&] { order.push_back("before"); });
    engine::Engine::Boot("Boot");
    EXPECT_EQ(order, (std::vector<std::string>{"before", "scene", "after"}));
}

TEST_F(SceneTest, TemplateCopiesKeepTheirLocalPlacementAndWakeWhenBuilt) {
    std::vector<std::string> woke;
    Marker::woke = &woke;
    engine::Templates::Register("Crate", [&woke](SceneObject& root) {
        root.GetTransform().SetLocalPosition({1, 2, 3});
        root.AddComponent<Marker>();
        // Compared with the count so far and not with zero, since the builder runs again for the
        // second copy, when the list already holds the first copy's two entries.
        std::size_t before = woke.size();
        SceneObject::Create("Lid", &root.GetTransform()).AddComponent<Marker>();
        EXPECT_EQ(woke.size(), before);
    });
    auto& parent = SceneObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    auto crate = engine::Templates::Get("Crate");
    auto& copy = crate.Instantiate(&parent.GetTransform());
    // Only the root of a copy gets the suffix; the child is still called Lid.
    EXPECT_EQ(copy.Name(), "Crate(Clone)");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
    // The builder's position is local to the given parent: (10, 0, 0) plus (1, 2, 3) gives (11, 2,
    // 3).
    EXPECT_EQ(copy.GetTransform().Position(), (engine::Vector3{11, 2, 3}));
    EXPECT_EQ(woke, (std::vector<std::string>{"Crate(Clone)", "Lid"}));
    auto& placed = crate.Instantiate({5, 5, 5}, engine::Quaternion::Identity());
    // A position given to Instantiate replaces the (1, 2, 3) set by the builder.
    EXPECT_EQ(placed.GetTransform().Position(), (engine::Vector3{5, 5, 5}));
    // An unknown name gives an empty template that tests as false.
    EXPECT_FALSE(engine::Templates::Get("Missing"));
    Marker::woke = nullptr;

    // An interface element's copies are interface elements from their root.
    const auto panel = engine::Template::WithRoot<engine::RectTransform>("Panel", [](SceneObject&) {});
    // The cast gives null for a plain transform, so this shows that the root was made with a
    // RectTransform from the beginning.
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(&panel.Instantiate(&parent.GetTransform()).GetTransform()),
              nullptr);
}

TEST_F(SceneTest, SiblingOrder) {
    auto& p = SceneObject::Create("p");
    auto& a = SceneObject::Create("a", &p.GetTransform());
    auto& b = SceneObject::Create("b", &p.GetTransform());
    auto& c = SceneObject::Create("c", &p.GetTransform());
    // The order goes from a, b, c to c, a, b here, and to c, b, a with the next call.
    c.GetTransform().SetAsFirstSibling();
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(p.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(p.GetTransform().GetChild(1), &b.GetTransform());
    EXPECT_EQ(p.GetTransform().GetChild(2), &a.GetTransform());
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 2);
    // Moving b to the front makes the order b, c, a.
    b.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(p.GetTransform().Find("a"), &a.GetTransform());
}

// World placements are kept once worked out; every change above an object must reach it, and a copy of the
// chain made afresh must agree to the last bit.
TEST_F(SceneTest, KeptWorldPlacementsFollowEveryChangeAbove) {
    auto& a = SceneObject::Create("a");
    auto& b = SceneObject::Create("b", &a.GetTransform());
    auto& c = SceneObject::Create("c", &b.GetTransform());
    auto& other = SceneObject::Create("other");
    // An offset of its own, so that moving b under this object really changes where the leaf
    // stands.
    other.GetTransform().SetLocalPosition({0, 7, 0});
    c.GetTransform().SetLocalPosition({1, 2, 3});
    b.GetTransform().SetLocalPosition({0, 0, 4});

    // The world placement of a chain of fresh objects with c's local values and its parents'.
    auto fresh = [](const engine::Transform& leaf) {
        std::vector<const engine::Transform*> chain;
        // Inserting at the front puts the root first, so each copy's parent already exists when
        // the copy is created.
        for (const engine::Transform* t = &leaf; t; t = t->Parent()) chain.insert(chain.begin(), t);
        engine::Transform* parent = nullptr;
        for (const engine::Transform* t : chain) {
            auto& copy = SceneObject::Create("copy", parent);
            // Only local values are copied. The new objects have no kept placement from before, so
            // their world values must be worked out from the whole chain.
            copy.GetTransform().SetLocalPosition(t->LocalPosition());
            copy.GetTransform().SetLocalRotation(t->LocalRotation());
            copy.GetTransform().SetLocalScale(t->LocalScale());
            parent = &copy.GetTransform();
        }
        return parent;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        // False for a change that must leave the leaf's version alone.
        bool reachesLeaf = true;
    };
    // The cases build on each other and must run in this order: moving a has no effect on the leaf
    // only because an earlier case put b under other, and the last case needs b to be away from a.
    const std::vector<Case> cases = {
        {"the root moved",
         [&] {
             a.GetTransform().SetPosition({5, 0, 0});
         }},
        {"the root turned",
         [&] {
             a.GetTransform().Rotate({0, 30, 0});
         }},
        {"the middle scaled",
         [&] {
             b.GetTransform().SetLocalScale({2, 1, 3});
         }},
        {"the middle turned by angles",
         [&] {
             b.GetTransform().SetLocalEulerAngles({10, 0, 45});
         }},
        {"the middle moved under another root",
         [&] { b.GetTransform().SetParent(&other.GetTransform(), false); }},
        {"the leaf moved in world space",
         [&] {
             c.GetTransform().Translate({1, 1, 1}, engine::Space::World);
         }},
        {"the old root moved while no longer above",
         [&] {
             a.GetTransform().SetPosition({-9, 0, 0});
         },
         false},
        {"the middle back under the old root, world placement kept",
         [&] { b.GetTransform().SetParent(&a.GetTransform(), true); }},
    };
    (void)c.GetTransform().Position();  // a reader reads the placement before the version
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Taken while the leaf's placement is up to date: the read before the loop, or the
        // comparisons of the previous round, have brought it there.
        const std::uint64_t version = c.GetTransform().Version();
        k.change();
        const engine::Transform& now = c.GetTransform();
        const engine::Transform& copy = *fresh(now);
        EXPECT_EQ(now.Position(), copy.Position());
        EXPECT_EQ(now.Rotation(), copy.Rotation());
        EXPECT_EQ(now.LossyScale(), copy.LossyScale());
        // The version tells a reader whether to read again.
        EXPECT_EQ(now.Version() != version, k.reachesLeaf);
    }
    // Nothing changed: the version stays.
    const std::uint64_t settled = c.GetTransform().Version();
    (void)c.GetTransform().Position();
    // Reading alone must not raise the version, or readers that watch it would see a change every
    // time.
    EXPECT_EQ(c.GetTransform().Version(), settled);
}

TEST_F(SceneTest, ReparentingKeepsWorldOrLocalPlacement) {
    auto& p = SceneObject::Create("p");
    p.GetTransform().SetPosition({10, 0, 0});
    p.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    p.GetTransform().SetLocalScale({2, 2, 2});
    auto& o = SceneObject::Create("o");
    o.GetTransform().SetPosition({0, 0, 5});
    // Keeping the world placement means new local values: to stay at (0, 0, 5) under this parent,
    // the local position becomes (-2.5, 0, -5).
    o.GetTransform().SetParent(&p.GetTransform(), true);
    auto pos = o.GetTransform().Position();
    EXPECT_NEAR(pos.x, 0, 1e-4);
    EXPECT_NEAR(pos.z, 5, 1e-4);
    // The parent's scale of 2 is made up for by a local scale of 0.5, so the world scale stays 1.
    EXPECT_NEAR(o.GetTransform().LossyScale().x, 1, 1e-5);
    auto& q = SceneObject::Create("q");
    q.GetTransform().SetLocalPosition({0, 0, 1});
    // Here the local values are kept, so the object moves in the world as soon as it gets the
    // parent.
    q.GetTransform().SetParent(&p.GetTransform(), false);
    EXPECT_EQ(q.GetTransform().LocalPosition(), (engine::Vector3{0, 0, 1}));
    // Forward (z) turned 90 degrees about y is x; scaled by 2.
    auto w = q.GetTransform().Position();
    // The local (0, 0, 1) is scaled to 2, turned onto x and added to the parent's 10, which gives
    // 12.
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    auto back = p.GetTransform().InverseTransformPoint(w);
    // The inverse undoes move, turn and scale, and so returns to the local z of 1.
    EXPECT_NEAR(back.z, 1, 1e-4);
    // A parent inside one's own subtree is refused.
    p.GetTransform().SetParent(&q.GetTransform());
    // q is already a child of p, so accepting the call would close a loop, and a walk up the
    // parents would never end. The old parent stays, which is none.
    EXPECT_EQ(p.GetTransform().Parent(), nullptr);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 1u);
}

}  // namespace
