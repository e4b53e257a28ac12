/*
 * Checks the dirty flag and the change event that stats share, using IntStat as the example.
 * Setting a new value stores it, marks the stat dirty and then raises the event, whose handlers
 * run one after another on the caller's stack. The tests fix the order of those steps, how
 * handlers are matched on removal, and what a handler that removes itself or throws does to the
 * raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "stats/kinds/IntStat.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/stats/ChangedProbe.h"

namespace {

using namespace ZantraGM::YolStats;
using testsupport::stats::ChangedProbe;

class BaseStatTest : public testsupport::EngineTest {};

// Both listeners write their id to one shared list, which shows the order across objects. The list
// is not owned and must outlive them.
struct Listener {
    std::vector<int>* calls;
    int id;
    void OnChanged() { calls->push_back(id); }
};

TEST_F(BaseStatTest, WritingTrueToIsDirtyRaisesEveryTimeFalseNever) {
    auto stat = std::make_shared<IntStat>(0, 10, 5);
    ChangedProbe probe(stat);
    stat->SetIsDirty(true);
    stat->SetIsDirty(true);
    // The second write raises as well, although the flag was already true.
    EXPECT_EQ(probe.Count(), 2);
    stat->SetIsDirty(false);
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 2);
    // A dirty stat stays dirty through further changes, each raising again.
    stat->Set<std::int32_t>(6);
    stat->Set<std::int32_t>(7);
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 4);
}

TEST_F(BaseStatTest, AStatWithoutHandlersIsStillMarkedDirty) {
    IntStat stat(0, 10, 5);
    EXPECT_TRUE(stat.Set<std::int32_t>(6));
    EXPECT_TRUE(stat.IsDirty());
}

TEST_F(BaseStatTest, HandlersRunInOrderAndUnsubscribeByEquality) {
    IntStat stat(0, 10, 0);
    std::vector<int> calls;
    Listener a{&calls, 1};
    Listener b{&calls, 2};
    stat.Changed().Subscribe(&a, &Listener::OnChanged);
    stat.Changed().Subscribe(&b, &Listener::OnChanged);
    stat.Changed().Subscribe(&a, &Listener::OnChanged);  // twice: runs twice
    stat.Set<std::int32_t>(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    // A newly made handler equal to a subscribed one removes the most recent registration.
    stat.Changed().Unsubscribe(&a, &Listener::OnChanged);
    calls.clear();
    stat.Set<std::int32_t>(2);
    // Removing the first registration instead would have left the order 2, 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // A handler that was not subscribed is reported with false, and the list stays unchanged.
    EXPECT_FALSE(stat.Changed().Unsubscribe(engine::Delegate<>::Wrap([] {})));
}

TEST_F(BaseStatTest, AHandlerRemovingItselfDoesNotStopTheRaise) {
    IntStat stat(0, 10, 0);
    std::vector<int> calls;
    // Declared before it is assigned because the handler captures it by reference in order to name
    // itself when unsubscribing.
    engine::Delegate<> self;
    self = engine::Delegate<>::Wrap([&] {
        calls.push_back(1);
        stat.Changed().Unsubscribe(self);
    });
    stat.Changed().Subscribe(self);
    stat.Changed().Subscribe(engine::Delegate<>::Wrap([&] { calls.push_back(2); }));
    stat.Set<std::int32_t>(1);
    stat.Set<std::int32_t>(2);
    // The first raise still reaches the second handler (1, 2) after the first one has removed
    // itself; the second raise finds only the second handler (2).
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(BaseStatTest, AFailingHandlerReachesTheCallerAfterTheValueIsStored) {
    IntStat stat(0, 10, 0);
    int later = 0;
    stat.Changed().Subscribe(engine::Delegate<>::Wrap([] { throw std::runtime_error("handler failed"); }));
    stat.Changed().Subscribe(engine::Delegate<>::Wrap([&] { ++later; }));
    EXPECT_THROW(stat.Set<std::int32_t>(3), std::runtime_error);
    EXPECT_EQ(stat.Current(), 3);
    EXPECT_TRUE(stat.IsDirty());
    // The exception ends the raise, so handlers subscribed after the failing one do not run, even
    // though the value and the dirty flag are already in place.
    EXPECT_EQ(later, 0);
}

}  // namespace
