/*
 * Exercises the event's subscriber list: order of calls, removal, changes during a raise, targets
 * that are destroyed, and delegates that need no heap memory. Handlers write a number for
 * themselves into the vector that gCalls points to, and the fixture aims that pointer at its own
 * vector before each test. RaiseAndTake raises the event once and hands back those numbers, which
 * a test compares with the expected sequence. Several tests use 20 or more subscribers to reach
 * the list's behaviour at length.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

// Counts the allocations made while a test asks for it, to show that a delegate holds a bound member
// function without any.
namespace {
// Kept per thread, so allocations made by other threads while a test is counting do not show up in
// its result.
thread_local bool gCounting = false;
thread_local int gAllocations = 0;
}  // namespace

// Replaces the global operator for the whole program, so outside a counting stretch it must act
// like the ordinary one: it throws on failure, and a request for 0 bytes asks malloc for 1, since
// malloc(0) may return null.
void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory now comes from malloc and has to go back through free. The sized form below does the
// same, as either may be called for a delete.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Handlers take only the event's argument, so they find the record through this pointer. It must
// be set before any of them runs.
std::vector<int>* gCalls = nullptr;

// A plain object as target. Other adds 1000 to the id, so two methods bound to the same object can
// be told apart in the record.
struct Listener {
    int id = 0;
    void On(int) { gCalls->push_back(id); }
    void Other(int) { gCalls->push_back(1000 + id); }
};

void FreeA(int) {
    gCalls->push_back(-1);
}
void FreeB(int) {
    gCalls->push_back(-2);
}

// A target that is a component, so its object can be destroyed while it is still subscribed.
struct ListenerBehaviour : engine::Behaviour {
    int id = 0;
    void On(int) { gCalls->push_back(id); }
};

class EventListTest : public testsupport::EngineTest {
  protected:
    std::vector<int> calls;
    void SetUp() override {
        EngineTest::SetUp();
        gCalls = &calls;
    }
    // Empties the record before and after the raise, so one result never contains calls from
    // another.
    std::vector<int> RaiseAndTake(engine::Event<int>& e) {
        calls.clear();
        e.Raise(0);
        return std::exchange(calls, {});
    }
};

// A long run of subscriptions and removals in random order, against a plain list that removes the most
// recent equal registration: the order of a raise and the count agree at every step, through the lists'
// growth past the index threshold, their compactions and their shrinking back.
TEST_F(EventListTest, LongRandomRunsMatchAPlainListThatRemovesTheMostRecentEqual) {
    // Sized once and not grown later, because the delegates below keep the addresses of its
    // elements.
    std::vector<Listener> listeners(12);
    for (int i = 0; i < 12; ++i) listeners[i].id = i;
    struct Entry {
        engine::Delegate<int> handler;
        std::vector<int> calls;  // what one raise of it records
    };
    std::vector<Entry> pool;
    for (auto& l : listeners) {
        pool.push_back({engine::Delegate<int>(&l, &Listener::On), {l.id}});
        pool.push_back({engine::Delegate<int>(&l, &Listener::Other), {1000 + l.id}});
    }
    pool.push_back({engine::Delegate<int>(&FreeA), {-1}});
    pool.push_back({engine::Delegate<int>(&FreeB), {-2}});
    // With these the pool holds 24 member, 2 free and 6 wrapped handlers. A wrapped lambda is
    // found again through the delegate stored in the pool, which is used both to subscribe and to
    // unsubscribe.
    for (int k = 0; k < 6; ++k)
        pool.push_back({engine::Delegate<int>::Wrap([k](int) { gCalls->push_back(500 + k); }), {500 + k}});

    // The fixed seed makes a failing round and step come up again on the next run.
    std::mt19937 rng(7);
    engine::Event<int> e;
    std::vector<std::size_t> model;  // pool indices in subscription order
    for (int round = 0; round < 8; ++round) {
        // Even rounds grow the list by roughly 480 - 120 = 360 entries; odd rounds mostly remove,
        // so the list shrinks again and some removals find nothing.
        const double subscribeChance = round % 2 == 0 ? 0.8 : 0.2;
        for (int step = 0; step < 600; ++step) {
            std::size_t pick = std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng);
            if (std::uniform_real_distribution<double>(0, 1)(rng) < subscribeChance) {
                e.Subscribe(pool[pick].handler);
                model.push_back(pick);
            } else {
                bool expected = false;
                // Goes backwards so that the latest of several equal entries is the one removed.
                // If there is none, `expected` stays false and Unsubscribe must return false as
                // well.
                for (std::size_t i = model.size(); i-- > 0;)
                    if (model[i] == pick) {
                        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
                        expected = true;
                        break;
                    }
                ASSERT_EQ(e.Unsubscribe(pool[pick].handler), expected)
                    << "round " << round << " step " << step;
            }
            ASSERT_EQ(e.Count(), model.size());
            if (step % 50 == 0) {
                std::vector<int> want;
                for (std::size_t i : model)
                    want.insert(want.end(), pool[i].calls.begin(), pool[i].calls.end());
                ASSERT_EQ(RaiseAndTake(e), want) << "round " << round << " step " << step;
            }
        }
    }
}

TEST_F(EventListTest, ChangesDuringARaiseOfALongListTakeEffectFromTheNextRaise) {
    std::vector<Listener> listeners(20);
    engine::Event<int> e;
    for (int i = 0; i < 20; ++i) {
        listeners[i].id = i;
        e.Subscribe(&listeners[i], &Listener::On);
    }
    Listener late{99};
    bool first = true;
    auto changer = engine::Delegate<int>::Wrap([&](int) {
        // The changer is still subscribed during the raise it makes itself; without this guard it
        // would call itself without end.
        if (!first) return;
        first = false;
        EXPECT_TRUE(e.Unsubscribe(&listeners[5], &Listener::On));
        e.Subscribe(&late, &Listener::On);
        EXPECT_TRUE(e.Unsubscribe(&listeners[0], &Listener::On));
        // A raise inside the raise sees the changes made so far.
        std::vector<int> outer = std::exchange(calls, {});
        // The 20 ids recorded so far are set aside around this raise, so that its calls can be
        // counted alone: 20 - 2 removed + late = 19. The changer runs too but records nothing.
        e.Raise(0);
        std::vector<int> inner = std::exchange(calls, outer);
        EXPECT_EQ(inner.size(), 19u);  // 18 listeners, late
        EXPECT_EQ(inner.back(), 99);
    });
    e.Subscribe(changer);
    std::vector<int> all;
    for (int i = 0; i < 20; ++i) all.push_back(i);
    // The changer was subscribed last, so all 20 listeners have run before it changes anything.
    // Late is added during this raise and must not appear in it.
    EXPECT_EQ(RaiseAndTake(e), all);
    std::vector<int> next;
    for (int i = 1; i < 20; ++i)
        if (i != 5) next.push_back(i);
    next.push_back(99);
    EXPECT_EQ(RaiseAndTake(e), next);
    EXPECT_EQ(e.Count(), 20u);  // 18 listeners, changer, late
}

TEST_F(EventListTest, DestroyedTargetsLeaveALongListAndTheRestCanStillBeRemoved) {
    engine::Event<int> e;
    std::vector<ListenerBehaviour*> behaviours;
    for (int i = 0; i < 20; ++i) {
        auto& b = engine::SceneObject::Create("o" + std::to_string(i)).AddComponent<ListenerBehaviour>();
        b.id = i;
        behaviours.push_back(&b);
        e.Subscribe(&b, &ListenerBehaviour::On);
    }
    // Destroys the targets with even ids without unsubscribing them; the list has to drop them by
    // itself once the frame has run.
    for (int i = 0; i < 20; i += 2) engine::SceneObject::Destroy(behaviours[i]->Object());
    RunFrames(1);
    std::vector<int> odd;
    for (int i = 1; i < 20; i += 2) odd.push_back(i);
    EXPECT_EQ(RaiseAndTake(e), odd);
    EXPECT_EQ(e.Count(), 10u);
    // Index 7 is odd, so this target is still alive. It was subscribed once, so the second removal
    // finds nothing and the count goes from 10 to 9.
    EXPECT_TRUE(e.Unsubscribe(behaviours[7], &ListenerBehaviour::On));
    EXPECT_FALSE(e.Unsubscribe(behaviours[7], &ListenerBehaviour::On));
    EXPECT_EQ(e.Count(), 9u);
}

TEST_F(EventListTest, BoundMemberAndFreeFunctionDelegatesDoNotAllocate) {
    Listener l{3};
    auto& b = engine::SceneObject::Create("o").AddComponent<ListenerBehaviour>();
    b.id = 4;
    // Without the reserve, the first push_back during the counted stretch would allocate and spoil
    // the result.
    calls.reserve(8);  // the handlers' own records
    gAllocations = 0;
    gCounting = true;
    {
        // The delegates live in an inner block so that their destruction is counted too, along
        // with making, copying, calling and comparing them.
        engine::Delegate<int> member(&l, &Listener::On);
        engine::Delegate<int> bound(&b, &ListenerBehaviour::On);
        engine::Delegate<int> free(&FreeA);
        engine::Delegate<int> copy = bound;
        member(0);
        copy(0);
        free(0);
        EXPECT_TRUE(copy == bound);
        // Equal delegates must have equal hashes, or a lookup by hash would miss a handler that is
        // there.
        EXPECT_EQ(copy.Hash(), bound.Hash());
    }
    // Counting stops before the checks below, which build a vector of their own and so allocate.
    gCounting = false;
    EXPECT_EQ(calls, (std::vector<int>{3, 4, -1}));
    EXPECT_EQ(gAllocations, 0);
}

}  // namespace
