/*
 * Checks the in-memory stats: reading, writing, bounds and the errors for wrong use. Each test
 * hands its table to TempStats::Initialize and then goes through the static calls, looking at the
 * same stat objects through the table to see what changed. None of them opens a preference file.
 */
#include <string>

#include "stats/store/TempStats.h"
#include "tests/stats/store/StoreFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace storetest {
namespace {

using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;

class TempStatsTest : public testsupport::EngineTest {
  protected:
    // GoogleTest makes a new fixture object for each test, so each one gets a new table and
    // changes made by one test do not reach the next.
    std::shared_ptr<StatDictionary> table_ = std::make_shared<StatDictionary>(StatDictionary{
        {"Int", std::make_shared<IntStat>(0, 10, 1)},
        {"Float", std::make_shared<FloatStat>(0.0f, 2.0f, 1.0f)},
        {"Long", std::make_shared<LongStat>(-5, 5000000000LL, 0)},
        {"Short", std::make_shared<ShortStat>(-5, 5, 0)},
        {"List", std::make_shared<ListStat<std::int32_t>>("[1]")},
    });
};

// Writing the current value 1 raises no change, while 50 is clamped to the maximum 10 and raises
// one. The frames give a deferred save the chance to run; the stat stays dirty and no preference
// key appears.
TEST_F(TempStatsTest, ReadsAndWritesInMemoryAndAChangedStatStaysDirty) {
    TempStats::Initialize(table_);
    ChangedProbe probe(table_->At("Int"));
    TempStats::Set<std::int32_t>("Int", 1);
    EXPECT_EQ(probe.Count(), 0);
    TempStats::Set<std::int32_t>("Int", 50);
    EXPECT_EQ(TempStats::Get<std::int32_t>("Int"), 10);
    EXPECT_EQ(probe.Count(), 1);
    EXPECT_TRUE(table_->At("Int")->IsDirty());
    RunFrames(3);
    EXPECT_TRUE(table_->At("Int")->IsDirty());
    EXPECT_FALSE(engine::Prefs::HasKey("Int"));
    EXPECT_EQ(TempStats::Get<IntList>("List")->Items(), (std::vector<std::int32_t>{1}));

    // The table is the caller's: a stat added later is there too, and a replaced one is what is read.
    table_->Add("Later", std::make_shared<StringStat>("x"));
    table_->Set("Int", std::make_shared<IntStat>(0, 10, 4));
    EXPECT_EQ(TempStats::Get<std::string>("Later"), "x");
    EXPECT_EQ(TempStats::Get<std::int32_t>("Int"), 4);
}

// The type asked for has to be the stat's own, with no conversion between numeric types. A short
// stat has limits too, but asking for them is an invalid cast. The Long maximum of 5000000000 does
// not fit in 32 bits, so a narrowed bound would fail the check.
TEST_F(TempStatsTest, BoundsOnlyForIntFloatAndLongStats) {
    TempStats::Initialize(table_);
    EXPECT_EQ(TempStats::GetMin<std::int32_t>("Int"), 0);
    EXPECT_EQ(TempStats::GetMax<float>("Float"), 2.0f);
    EXPECT_EQ(TempStats::GetMin<std::int64_t>("Long"), -5);
    EXPECT_EQ(TempStats::GetMax<std::int64_t>("Long"), 5000000000LL);
    ExpectInvalidCast([] { TempStats::GetMax<std::int16_t>("Short"); });
    ExpectInvalidCast([] { TempStats::GetMin<engine::DateTime>("Int"); });
    ExpectInvalidCast([] { TempStats::GetMax<std::int32_t>("Float"); });
    ExpectInvalidCast([] { TempStats::Get<float>("Int"); });
    ExpectInvalidCast([] { TempStats::Set<std::int64_t>("Int", 1); });
}

// The first read has to stay ahead of Initialize, because it tests the state in which no table is
// set. After that, an unknown key fails in all four calls, and a null table is refused.
TEST_F(TempStatsTest, UnknownKeysAndUseBeforeInitializeAreErrors) {
    EXPECT_THROW(TempStats::Get<std::int32_t>("Int"), std::logic_error);
    TempStats::Initialize(table_);
    EXPECT_THROW(TempStats::Get<std::int32_t>("Missing"), KeyNotFoundException);
    EXPECT_THROW(TempStats::Set<std::int32_t>("Missing", 1), KeyNotFoundException);
    EXPECT_THROW(TempStats::GetMin<std::int32_t>("Missing"), KeyNotFoundException);
    EXPECT_THROW(TempStats::GetMax<std::int64_t>("Missing"), KeyNotFoundException);
    EXPECT_THROW(TempStats::Initialize(nullptr), ArgumentException);
}

}  // namespace
}  // namespace storetest
