/*
 * Checks the typed calls of PlayerStats: reads, writes, bound queries and saves, and the error
 * each misuse raises. InitRanged loads a table of ranged stats and keeps the same table in table_,
 * so a test can act through the static calls and then inspect or change the stat objects behind
 * them. Saves are judged three ways: by the Prefs entries, by each stat's dirty flag and by the
 * count of DirtyStatsSaved events. One case leaves InitRanged out on purpose, to see the state
 * before Initialize.
 */
#include <stdexcept>
#include <string>

#include "tests/stats/store/StoreFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace storetest {
namespace {

using engine::Prefs;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;
using testsupport::stats::ExpectThrowWithMessage;

class PlayerStatsAccessTest : public StoreTest {
  protected:
    // The numeric stats take minimum, maximum, value in that order. Within each stat the three
    // differ, so a bound query that answered with the wrong one would fail. Several maxima, such
    // as 200, 60000 and 4000000000, do not fit the signed type of the same width, which would
    // expose a narrowing on the way.
    std::shared_ptr<StatDictionary> Ranged() {
        return std::make_shared<StatDictionary>(StatDictionary{
            {"Int", std::make_shared<IntStat>(-1, 100, 5)},
            {"Float", std::make_shared<FloatStat>(-1.5f, 2.5f, 1.0f)},
            {"Long", std::make_shared<LongStat>(-3, 3000000000LL, 1)},
            {"Byte", std::make_shared<ByteStat>(2, 200, 3)},
            {"Double", std::make_shared<DoubleStat>(-0.5, 0.75, 0.0)},
            {"Short", std::make_shared<ShortStat>(-40, 40, 0)},
            {"UShort", std::make_shared<UShortStat>(7, 60000, 8)},
            {"UInt", std::make_shared<UIntStat>(9u, 4000000000u, 10u)},
            {"Date", std::make_shared<DateStat>(kLaunch.Ticks())},
            {"Text", std::make_shared<StringStat>("t")},
            {"Wide", std::make_shared<ULongStat>(0u, 5u, 1u)},
        });
    }
    // Adding to the table after Init still reaches PlayerStats, because it works on the caller's
    // table and not on a copy.
    void InitRanged() {
        auto table = Ranged();
        table->Remove("Wide");  // it has no entry form; the bound tests add it after the load
        Init(table);
        table->Add("Wide", std::make_shared<ULongStat>(0u, 5u, 1u));
        table_ = table;
    }
    // Null until InitRanged has finished, so a test must call that first.
    std::shared_ptr<StatDictionary> table_;
};

TEST_F(PlayerStatsAccessTest, BoundsOfEveryNumericKind) {
    InitRanged();
    EXPECT_EQ(PlayerStats::GetMin<std::int32_t>("Int"), -1);
    EXPECT_EQ(PlayerStats::GetMax<std::int32_t>("Int"), 100);
    EXPECT_EQ(PlayerStats::GetMin<float>("Float"), -1.5f);
    EXPECT_EQ(PlayerStats::GetMax<float>("Float"), 2.5f);
    EXPECT_EQ(PlayerStats::GetMin<std::int64_t>("Long"), -3);
    EXPECT_EQ(PlayerStats::GetMax<std::int64_t>("Long"), 3000000000LL);
    EXPECT_EQ(PlayerStats::GetMin<std::uint8_t>("Byte"), 2);
    EXPECT_EQ(PlayerStats::GetMax<std::uint8_t>("Byte"), 200);
    EXPECT_EQ(PlayerStats::GetMin<double>("Double"), -0.5);
    EXPECT_EQ(PlayerStats::GetMax<double>("Double"), 0.75);
    EXPECT_EQ(PlayerStats::GetMin<std::int16_t>("Short"), -40);
    EXPECT_EQ(PlayerStats::GetMax<std::int16_t>("Short"), 40);
    EXPECT_EQ(PlayerStats::GetMin<std::uint16_t>("UShort"), 7);
    EXPECT_EQ(PlayerStats::GetMax<std::uint16_t>("UShort"), 60000);
    EXPECT_EQ(PlayerStats::GetMin<std::uint32_t>("UInt"), 9u);
    EXPECT_EQ(PlayerStats::GetMax<std::uint32_t>("UInt"), 4000000000u);
}

TEST_F(PlayerStatsAccessTest, MisuseReachesTheCallerAsItsError) {
    InitRanged();
    // A bound of another kind than the stat's.
    ExpectInvalidCast([] { PlayerStats::GetMax<std::int32_t>("Float"); });
    // Widening 32 to 64 bits would lose nothing, yet it is refused: the requested type must match
    // the stat's type exactly.
    ExpectInvalidCast([] { PlayerStats::GetMin<std::int64_t>("Int"); });
    ExpectInvalidCast([] { PlayerStats::GetMin<std::int32_t>("Text"); });
    // A bound of a type no numeric kind holds, whatever the key.
    ExpectThrowWithMessage<CustomStatException>([] { PlayerStats::GetMin<engine::DateTime>("Date"); },
                                                "Given Type: DateTime is NOT numerical");
    // The stat exists and has bounds 0 to 5, but 64-bit unsigned is not among the kinds that
    // answer bound queries.
    ExpectThrowWithMessage<CustomStatException>([] { PlayerStats::GetMax<std::uint64_t>("Wide"); },
                                                "Given Type: UInt64 is NOT numerical");
    // The type is checked before the key is looked up. With a numeric type the same missing key
    // gives KeyNotFoundException instead, as further down.
    ExpectThrowWithMessage<CustomStatException>([] { PlayerStats::GetMax<bool>("Missing"); },
                                                "Given Type: Boolean is NOT numerical");
    ExpectThrowWithMessage<CustomStatException>([] { PlayerStats::GetMin<std::string>("Text"); },
                                                "Given Type: String is NOT numerical");
    // A read or write of another type than the stat's.
    ExpectInvalidCast([] { PlayerStats::Get<std::int64_t>("Int"); });
    ExpectInvalidCast([] { PlayerStats::Set<float>("Int", 1.0f); });
    ExpectInvalidCast([] { PlayerStats::Get<std::string>("Int"); });
    // The refused Set above left the registered value alone.
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 5);
    // An unknown key.
    EXPECT_THROW(PlayerStats::Get<std::int32_t>("Missing"), KeyNotFoundException);
    EXPECT_THROW(PlayerStats::Set<std::int32_t>("Missing", 1), KeyNotFoundException);
    EXPECT_THROW(PlayerStats::GetMin<std::int32_t>("Missing"), KeyNotFoundException);
    EXPECT_THROW(PlayerStats::GetMax<float>("Missing"), KeyNotFoundException);
    EXPECT_TRUE(PlayerStats::HasStat("Int"));
    EXPECT_FALSE(PlayerStats::HasStat("Missing"));
}

TEST_F(PlayerStatsAccessTest, BeforeInitializeOnlyHasStatAndSavingAnswer) {
    int saved = 0;
    auto handler = engine::Delegate<>::Wrap([&] { ++saved; });
    PlayerStats::DirtyStatsSaved().Subscribe(handler);
    EXPECT_FALSE(PlayerStats::HasStat("Int"));
    EXPECT_NO_THROW(PlayerStats::SaveDirtyStats());
    // Before Initialize a save returns without raising the event; afterwards even a save with
    // nothing to write raises it.
    EXPECT_EQ(saved, 0);
    ExpectThrowWithMessage<std::logic_error>([] { PlayerStats::Get<std::int32_t>("Int"); },
                                             "Player Stats is NOT initialized yet!");
    EXPECT_THROW(PlayerStats::Set<std::int32_t>("Int", 1), std::logic_error);
    EXPECT_THROW(PlayerStats::GetMax<std::int32_t>("Int"), std::logic_error);
    EXPECT_THROW(PlayerStats::Initialize(nullptr, {}, true), ArgumentException);
}

TEST_F(PlayerStatsAccessTest, SetClampsAndMarksDirtyOnlyOnAChange) {
    InitRanged();
    // Taken from the table after the load, since loading a stored entry can put a new object under
    // the key.
    ChangedProbe probe(table_->At("Int"));
    // Equal to the current value, so there is neither a flag nor an event.
    PlayerStats::Set<std::int32_t>("Int", 5);
    EXPECT_FALSE(table_->At("Int")->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
    // Clamped to the maximum 100, which differs from 5 and so counts as a change.
    PlayerStats::Set<std::int32_t>("Int", 500);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 100);
    EXPECT_TRUE(table_->At("Int")->IsDirty());
    EXPECT_EQ(probe.Count(), 1);
}

TEST_F(PlayerStatsAccessTest, SaveDirtyStatsWritesOnlyTheDirtyStatsAndAlwaysReportsTheSave) {
    InitRanged();
    table_->Remove("Wide");
    int saved = 0;
    auto handler = engine::Delegate<>::Wrap([&] { ++saved; });
    PlayerStats::DirtyStatsSaved().Subscribe(handler);

    // The stat still holds 0, so a save that rewrote every stat would turn this 33 back into 0.
    Prefs::SetInt("Short", 33);  // a clean stat's entry is not touched
    PlayerStats::SaveDirtyStats();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Prefs::GetInt("Short"), 33);

    PlayerStats::Set<std::int32_t>("Int", 9);
    PlayerStats::Set<std::string>("Text", "u");
    PlayerStats::SaveDirtyStats();
    // Two stats were written but the count rose by one: the event belongs to the save, not to the
    // stat.
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(Prefs::GetInt("Int"), 9);
    EXPECT_EQ(Prefs::GetString("Text"), "u");
    EXPECT_EQ(Prefs::GetInt("Short"), 33);
    for (const auto& [key, stat] : *table_) EXPECT_FALSE(stat->IsDirty()) << key;

    // Pause saves; resume does not; quit saves.
    PlayerStats::OnPauseStateChanged(false);
    EXPECT_EQ(saved, 2);
    PlayerStats::OnPauseStateChanged(true);
    PlayerStats::OnAppQuit();
    // Pause and quit add one each to the 2, although no stat is dirty by then.
    EXPECT_EQ(saved, 4);
}

TEST_F(PlayerStatsAccessTest, AFailedWriteEndsTheSaveWithItsErrorAndLeavesTheRestDirty) {
    InitRanged();
    table_->Remove("Wide");
    table_->Add("Wide", std::make_shared<ULongStat>(0u, 5u, 1u));
    // The save walks the table in insertion order. Int stands before Wide and After behind it, so
    // the test sees both sides of the failure.
    table_->Add("After", std::make_shared<IntStat>(0, 10, 1));
    int saved = 0;
    auto handler = engine::Delegate<>::Wrap([&] { ++saved; });
    PlayerStats::DirtyStatsSaved().Subscribe(handler);
    PlayerStats::Set<std::int32_t>("Int", 9);
    PlayerStats::Set<std::uint64_t>("Wide", 2u);
    PlayerStats::Set<std::int32_t>("After", 2);

    ExpectInvalidCast([] { PlayerStats::SaveDirtyStats(); });

    EXPECT_EQ(Prefs::GetInt("Int"), 9);
    // The flag is cleared stat by stat as each is written, not at the end of the save.
    EXPECT_FALSE(table_->At("Int")->IsDirty());
    EXPECT_TRUE(table_->At("Wide")->IsDirty());
    EXPECT_TRUE(table_->At("After")->IsDirty());
    // After joined the table once the load was over, so no default was written for it, and the
    // missing key proves that the save never got this far.
    EXPECT_FALSE(Prefs::HasKey("After"));
    EXPECT_EQ(saved, 0);
}

}  // namespace
}  // namespace storetest
