/*
 * Checks how an engine::Event orders, matches, removes and skips its subscribers. Handlers append
 * a short label to the fixture's calls list, and most tests compare that list with an expected
 * order after a raise. Free functions reach the same list through gCalls, which SetUp points at
 * the running fixture before the test body starts.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

// Plain functions cannot capture anything, so they find the list here. It must point at a live
// fixture's list before FreeA or FreeB is raised.
std::vector<std::string>* gCalls = nullptr;
void FreeA(int) {
    gCalls->push_back("A");
}
void FreeB(int) {
    gCalls->push_back("B");
}

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void On(int v) { calls->push_back(name + std::to_string(v)); }
    void Other(int) { calls->push_back(name + "other"); }
};

struct ListenerBehaviour : engine::Behaviour {
    std::vector<std::string>* calls = nullptr;
    void On(int) { calls->push_back("behaviour"); }
};

class EventTest : public testsupport::EngineTest {
  protected:
    std::vector<std::string> calls;
    void SetUp() override {
        EngineTest::SetUp();
        gCalls = &calls;
    }
};

TEST_F(EventTest, RaisesInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    engine::Event<int> e;
    Listener l{&calls, "L"};
    e.Subscribe(&FreeA);
    e.Subscribe(&l, &Listener::On);
    e.Subscribe(&FreeB);
    e.Subscribe(&FreeA);
    e.Raise(1);
    // FreeA holds two separate entries, so it runs first and last; L1 is the listener's name
    // followed by the raised 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "L1", "B", "A"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualRegistration) {
    engine::Event<int> e;
    Listener l1{&calls, "x"}, l2{&calls, "y"};
    e.Subscribe(&l1, &Listener::On);
    e.Subscribe(&l2, &Listener::On);
    e.Subscribe(&l1, &Listener::Other);
    e.Subscribe(&l1, &Listener::On);
    // The entries are x.On, y.On, x.Other, x.On. Taking the last one leaves x0, y0, xother; taking
    // the first would give y0, xother, x0.
    EXPECT_TRUE(e.Unsubscribe(&l1, &Listener::On));
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"x0", "y0", "xother"}));
    // Another object's same method, or another method, is not equal.
    engine::Event<int> f;
    f.Subscribe(&l1, &Listener::On);
    EXPECT_FALSE(f.Unsubscribe(&l2, &Listener::On));
    EXPECT_FALSE(f.Unsubscribe(&l1, &Listener::Other));
    EXPECT_EQ(f.Count(), 1u);
}

TEST_F(EventTest, WrappedCallableEqualsOnlyItsCopies) {
    engine::Event<int> e;
    auto fn = [this](int) { calls.push_back("w"); };
    auto d1 = engine::Delegate<int>::Wrap(fn);
    auto d2 = engine::Delegate<int>::Wrap(fn);
    e += d1;
    e += d2;
    e -= engine::Delegate<int>::Wrap(fn);  // a fresh wrap matches nothing
    EXPECT_EQ(e.Count(), 2u);
    auto copy = d1;
    // A copy keeps the identity of d1, so this removes one entry and leaves d2, although both wrap
    // the same callable.
    e -= copy;
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    engine::Event<int> e;
    engine::Delegate<int> late = engine::Delegate<int>::Wrap([this](int) { calls.push_back("late"); });
    engine::Delegate<int> second = engine::Delegate<int>::Wrap([this](int) { calls.push_back("second"); });
    engine::Delegate<int> first = engine::Delegate<int>::Wrap([&](int) {
        calls.push_back("first");
        e.Subscribe(late);
        // second already belongs to the running raise, so it is still called once; late has to
        // wait for the next one.
        e.Unsubscribe(second);
    });
    e += first;
    e += second;
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Unsubscribe(first);
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventTest, HandlerOfADestroyedObjectIsSkippedAndDropped) {
    engine::Event<int> e;
    auto& obj = engine::SceneObject::Create("o");
    auto& b = obj.AddComponent<ListenerBehaviour>();
    b.calls = &calls;
    e.Subscribe(&b, &ListenerBehaviour::On);
    // The owner passed to Wrap ties this callable to b, though it captures only the fixture.
    e.Subscribe(engine::Delegate<int>::Wrap(&b, [this](int) { calls.push_back("owned"); }));
    e.Subscribe(&FreeA);
    engine::SceneObject::Destroy(obj);
    e.Raise(0);  // destruction waits for the end of the frame
    EXPECT_EQ(calls, (std::vector<std::string>{"behaviour", "owned", "A"}));
    RunFrames(1);
    calls.clear();
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    // The raise also removed the two dead entries, so three became one.
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, ExceptionReachesTheRaiserAndStopsTheRaise) {
    engine::Event<int> e;
    // The thrower is subscribed ahead of FreeA, so an empty list shows that later handlers were
    // not reached.
    e += engine::Delegate<int>::Wrap([](int) { throw std::runtime_error("boom"); });
    e.Subscribe(&FreeA);
    EXPECT_THROW(e.Raise(0), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, CopiedOwnerDoesNotCopyListeners) {
    struct Owner {
        engine::Event<int> Changed;
    };
    Owner a;
    a.Changed.Subscribe(&FreeA);
    Owner b = a;
    EXPECT_EQ(b.Changed.Count(), 0u);
}

}  // namespace
