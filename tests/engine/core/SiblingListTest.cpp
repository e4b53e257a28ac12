#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;

class SiblingListTest : public testsupport::EngineTest {
  protected:
    // Every way of reading the children agrees with the expected order.
    static void ExpectChildren(const SceneObject& parent, const std::vector<SceneObject*>& want) {
        const engine::Transform& t = parent.GetTransform();
        ASSERT_EQ(t.ChildCount(), static_cast<int>(want.size()));
        ASSERT_EQ(parent.Children().size(), want.size());
        std::vector<SceneObject*> iterated, reversed;
        for (const auto& c : parent.Children()) iterated.push_back(c.get());
        for (auto it = parent.Children().rbegin(); it != parent.Children().rend(); ++it)
            reversed.insert(reversed.begin(), it->get());
        EXPECT_EQ(iterated, want);
        EXPECT_EQ(reversed, want);
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(parent.Children()[i].get(), want[i]) << i;
            EXPECT_EQ(t.GetChild(static_cast<int>(i)), &want[i]->GetTransform()) << i;
            EXPECT_EQ(want[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i)) << i;
        }
    }
};

// Random moves among the children of two parents, against a plain list: taking objects out, adding them
// last, moving them to the front, the end or a middle index. The lists pass through long runs of holes,
// their compactions and index queries while holes remain.
TEST_F(SiblingListTest, RandomMovesKeepOrderAndIndicesExact) {
    auto& a = SceneObject::Create("a");
    auto& b = SceneObject::Create("b");
    std::vector<SceneObject*> inA, inB;
    for (int i = 0; i < 60; ++i)
        inA.push_back(&SceneObject::Create("c" + std::to_string(i), &a.GetTransform()));
    std::mt19937 rng(11);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int step = 0; step < 2400; ++step) {
        const bool fromA = inB.empty() || (!inA.empty() && pick(2) == 0);
        auto& from = fromA ? inA : inB;
        auto& to = fromA ? inB : inA;
        SceneObject& other = fromA ? b : a;
        const std::size_t at = pick(from.size());
        SceneObject* o = from[at];
        // Calm stretches only take objects out and add them last, so holes pile up to a compaction; the
        // others also insert at the front and in the middle.
        const bool calm = (step / 300) % 2 == 0;
        switch (pick(calm ? 3 : 5)) {
            case 0:
            case 1:  // to the other parent, last
                o->GetTransform().SetParent(&other.GetTransform());
                from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
                to.push_back(o);
                break;
            case 2:
                o->GetTransform().SetAsLastSibling();
                from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
                from.push_back(o);
                break;
            case 3:
                o->GetTransform().SetAsFirstSibling();
                from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
                from.insert(from.begin(), o);
                break;
            case 4: {
                const std::size_t index = pick(from.size() + 2);  // past the end means last
                o->GetTransform().SetSiblingIndex(static_cast<int>(index));
                from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
                from.insert(from.begin() + static_cast<std::ptrdiff_t>(std::min(index, from.size())), o);
                break;
            }
        }
        if (step % 25 == 0) {
            SCOPED_TRACE("step " + std::to_string(step));
            ExpectChildren(a, inA);
            ExpectChildren(b, inB);
            if (HasFatalFailure()) return;
        }
    }
    ExpectChildren(a, inA);
    ExpectChildren(b, inB);
}

struct Recorder : engine::Behaviour {
    std::function<void()> onDestroy;
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

// Destroying every other child in one frame: each destroy callback reads the parent's children while the
// ones destroyed before it have already left, and the survivors keep their order.
TEST_F(SiblingListTest, MassDestroyInOneFrameKeepsSurvivorsInOrderAndIndicesExactMeanwhile) {
    auto& parent = SceneObject::Create("parent");
    std::vector<SceneObject*> children;
    for (int i = 0; i < 100; ++i)
        children.push_back(&SceneObject::Create("c" + std::to_string(i), &parent.GetTransform()));
    SceneObject* last = children.back();
    std::vector<int> counts, lastIndices;
    std::vector<SceneObject*> atK;
    for (int i = 0; i < 100; i += 2) {
        children[i]->AddComponent<Recorder>().onDestroy = [&] {
            const int k = static_cast<int>(counts.size());
            counts.push_back(parent.GetTransform().ChildCount());
            lastIndices.push_back(last->GetTransform().GetSiblingIndex());
            atK.push_back(&parent.GetTransform().GetChild(k)->Object());
        };
        SceneObject::Destroy(*children[i]);
    }
    RunFrames(1);
    std::vector<SceneObject*> survivors;
    for (int i = 1; i < 100; i += 2) survivors.push_back(children[i]);
    ExpectChildren(parent, survivors);
    ASSERT_EQ(counts.size(), 50u);
    for (int k = 0; k < 50; ++k) {
        // k children have left before the k-th callback; the one calling is still there, after the k odd
        // ones before it.
        EXPECT_EQ(counts[k], 100 - k) << k;
        EXPECT_EQ(lastIndices[k], 99 - k) << k;
        EXPECT_EQ(atK[k], children[2 * k]) << k;
    }
}

// Objects made or moved while the children are walked are reached by the same walk.
TEST_F(SiblingListTest, AWalkReachesChildrenAddedDuringIt) {
    auto& parent = SceneObject::Create("parent");
    SceneObject::Create("c0", &parent.GetTransform());
    SceneObject::Create("c1", &parent.GetTransform());
    std::vector<std::string> seen;
    for (const auto& c : parent.Children()) {
        seen.push_back(c->Name());
        if (seen.size() == 1) {
            for (int i = 0; i < 40; ++i) SceneObject::Create("n" + std::to_string(i), &parent.GetTransform());
        }
    }
    EXPECT_EQ(seen.size(), 42u);
    EXPECT_EQ(seen[1], "c1");
    EXPECT_EQ(seen.back(), "n39");
}

TEST_F(SiblingListTest, UnloadingASceneWithManyRootsDestroysThemInRootOrder) {
    std::vector<std::string> destroyed;
    engine::SceneManager::RegisterScene("many", [&](engine::Scene&) {
        for (int i = 0; i < 50; ++i) {
            auto& o = SceneObject::Create("r" + std::to_string(i));
            auto& r = o.AddComponent<Recorder>();
            r.onDestroy = [&destroyed, &o] { destroyed.push_back(o.Name()); };
        }
    });
    engine::SceneManager::RegisterScene("next", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("many");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), 50u);
    engine::SceneManager::LoadSceneNow("next");
    ASSERT_EQ(destroyed.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(destroyed[i], "r" + std::to_string(i));
}

}  // namespace
