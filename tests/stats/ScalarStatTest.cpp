/*
 * Exercises the stats that hold a single value: bool, the integer kinds, float, double, date and
 * string. A matrix first tries a list of requested types on each kind, then a typed suite runs the
 * common range rules over the integer kinds, and the other tests cover where kinds differ. For the
 * numeric kinds a Set clamps the value, compares the result with the value held, and marks the
 * stat dirty and raises Changed only if the two do not count as equal. Several tests switch the
 * current culture to separate texts that follow it from texts that do not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/DateTime.h"
#include "engine/text/Culture.h"
#include "stats/kinds/BoolStat.h"
#include "stats/kinds/ByteStat.h"
#include "stats/kinds/DateStat.h"
#include "stats/kinds/DoubleStat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/kinds/LongStat.h"
#include "stats/kinds/ShortStat.h"
#include "stats/kinds/UIntStat.h"
#include "stats/kinds/ULongStat.h"
#include "stats/kinds/UShortStat.h"
#include "stats/text/StringStat.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace {

using namespace ZantraGM::YolStats;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;
using testsupport::stats::ExpectThrowWithMessage;

class ScalarStatTest : public testsupport::EngineTest {};

// ---- requested-type matrix -------------------------------------------------------------------------

using RequestedTypes =
    std::tuple<bool, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t, std::int64_t,
               std::uint64_t, float, double, engine::DateTime, std::string>;

// Supplies a value to hand to Set for each requested type. It differs from what the matrix stats
// start with (3, or false), so a Set that converted the value instead of refusing it would show in
// the text.
template <class T>
StatValue<T> Sample() {
    // The branches must be chosen at compile time, since T(7) does not compile for a string and
    // "7" does not convert to a number.
    if constexpr (std::is_same_v<T, engine::DateTime>)
        return engine::DateTime(2024, 5, 6);
    else if constexpr (std::is_same_v<T, std::string>)
        return "7";
    else if constexpr (std::is_same_v<T, bool>)
        return true;
    else
        return T(7);
}

// Every requested type but the stat's own fails with the invalid-cast error, in Get and in Set, before
// anything is read or changed; the own type passes.
template <class Own, class... T>
void CheckMatrix(const std::shared_ptr<BaseStat>& stat, std::tuple<T...>*) {
    ChangedProbe probe(stat);
    const std::string before = stat->StringValue();
    // The pointer only carries the type R, so that the lambda can deduce it; it is null and never
    // dereferenced.
    auto one = [&]<class R>(R*) {
        SCOPED_TRACE(StatType::Of<R>().Name());
        if constexpr (std::is_same_v<R, Own>) {
            // Set is left out for the own type, because a successful one would change the stat and
            // spoil the checks after the loop.
            EXPECT_NO_THROW(stat->Get<R>());
        } else {
            ExpectInvalidCast([&] { stat->Get<R>(); });
            ExpectInvalidCast([&] { stat->Set<R>(Sample<R>()); });
        }
    };
    (one(static_cast<T*>(nullptr)), ...);
    // Checked once, after all the refused calls: none of them may have left a trace.
    EXPECT_EQ(stat->StringValue(), before);
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
}

TEST_F(ScalarStatTest, OnlyTheOwnTypeIsAccepted) {
    // A null pointer is enough to deduce the list of types, so only the own type is spelled out
    // below. The stat parameter depends on no template argument, which lets a shared pointer to
    // each kind convert to one to BaseStat.
    auto* all = static_cast<RequestedTypes*>(nullptr);
    // clang-format off
    { SCOPED_TRACE("BoolStat");   CheckMatrix<bool>(std::make_shared<BoolStat>(false), all); }
    { SCOPED_TRACE("ByteStat");   CheckMatrix<std::uint8_t>(std::make_shared<ByteStat>(0, 100, 3), all); }
    { SCOPED_TRACE("ShortStat");  CheckMatrix<std::int16_t>(std::make_shared<ShortStat>(0, 100, 3), all); }
    { SCOPED_TRACE("UShortStat"); CheckMatrix<std::uint16_t>(std::make_shared<UShortStat>(0, 100, 3), all); }
    { SCOPED_TRACE("IntStat");    CheckMatrix<std::int32_t>(std::make_shared<IntStat>(0, 100, 3), all); }
    { SCOPED_TRACE("UIntStat");   CheckMatrix<std::uint32_t>(std::make_shared<UIntStat>(0, 100, 3), all); }
    { SCOPED_TRACE("LongStat");   CheckMatrix<std::int64_t>(std::make_shared<LongStat>(0, 100, 3), all); }
    { SCOPED_TRACE("ULongStat");  CheckMatrix<std::uint64_t>(std::make_shared<ULongStat>(0, 100, 3), all); }
    { SCOPED_TRACE("FloatStat");  CheckMatrix<float>(std::make_shared<FloatStat>(0, 100, 3), all); }
    { SCOPED_TRACE("DoubleStat"); CheckMatrix<double>(std::make_shared<DoubleStat>(0, 100, 3), all); }
    { SCOPED_TRACE("DateStat");   CheckMatrix<engine::DateTime>(std::make_shared<DateStat>(std::int64_t{3}), all); }
    { SCOPED_TRACE("StringStat"); CheckMatrix<std::string>(std::make_shared<StringStat>("3"), all); }
    // clang-format on
}

TEST_F(ScalarStatTest, StatTypesNameTheirValueTypes) {
    EXPECT_EQ(IntStat(0, 1).GetStatType(), StatType::Of<std::int32_t>());
    // The names are those of the .NET types, hence Single for float and Boolean for bool.
    EXPECT_EQ(IntStat(0, 1).GetStatType().Name(), "Int32");
    EXPECT_EQ(ULongStat(0, 1).GetStatType().Name(), "UInt64");
    EXPECT_EQ(FloatStat(0, 1).GetStatType().Name(), "Single");
    EXPECT_EQ(BoolStat(true).GetStatType().Name(), "Boolean");
    // The date kind reports the date-time, not the integer of its ticks.
    EXPECT_EQ(DateStat().GetStatType(), StatType::Of<engine::DateTime>());
    EXPECT_FALSE(DateStat().GetStatType() == StatType::Of<std::int64_t>());
    // Types of the same width but different signedness must stay apart, or the matrix above could
    // not tell IntStat from UIntStat.
    EXPECT_FALSE(StatType::Of<std::int32_t>() == StatType::Of<std::uint32_t>());
    EXPECT_FALSE(StatType::Of<std::string>().ImplementsObservableModel());
}

// ---- the integer kinds --------------------------------------------------------------------------

template <class K>
class IntegerKindTest : public testsupport::EngineTest {};
using IntegerKinds =
    ::testing::Types<IntStat, ByteStat, ShortStat, UShortStat, UIntStat, LongStat, ULongStat>;
// Each typed test below is run for each kind in the list. Its literals therefore have to fit the
// narrowest ones: nothing negative, because of the unsigned kinds, and nothing above 255, because
// of ByteStat.
TYPED_TEST_SUITE(IntegerKindTest, IntegerKinds);

TYPED_TEST(IntegerKindTest, ConstructorsClampAndStayClean) {
    using K = TypeParam;
    using V = typename K::ValueType;
    struct Row {
        V current;
        V held;
    };
    // The range is 10 to 20: 5 is raised to 10, 30 is lowered to 20, and both bounds are
    // themselves allowed.
    for (const Row& row : {Row{5, 10}, Row{30, 20}, Row{15, 15}, Row{10, 10}, Row{20, 20}}) {
        auto stat = std::make_shared<K>(V(10), V(20), row.current);
        // The unary plus promotes the value to int, so a failure of ByteStat prints a number and
        // not a character.
        EXPECT_EQ(stat->Current(), row.held) << +row.current;
        // The word template is required because the type of the stat depends on the kind under
        // test.
        EXPECT_EQ(stat->template Get<V>(), row.held);
        EXPECT_FALSE(stat->IsDirty());
        EXPECT_TRUE(stat->SyncRemote());
    }
    // Without a current value the stat starts at its minimum.
    K atMin(V(10), V(20));
    EXPECT_EQ(atMin.Current(), V(10));
    EXPECT_FALSE(atMin.IsDirty());
    EXPECT_TRUE(atMin.SyncRemote());
    // A bool in third place is the sync flag, not a start value. The next line gives both.
    EXPECT_FALSE(K(V(10), V(20), false).SyncRemote());
    EXPECT_FALSE(K(V(10), V(20), V(12), false).SyncRemote());
    // The full range of the type clamps nothing.
    K full(std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), std::numeric_limits<V>::max());
    EXPECT_EQ(full.Current(), std::numeric_limits<V>::max());
}

TYPED_TEST(IntegerKindTest, SetClampsAndReportsOnlyChanges) {
    using K = TypeParam;
    using V = typename K::ValueType;
    auto stat = std::make_shared<K>(V(10), V(20), V(15));
    ChangedProbe probe(stat);
    struct Row {
        V value;
        bool changed;
        V held;
    };
    // The rows run in order on one stat, so each outcome depends on the value left by the row
    // before. Whether something changed is decided after clamping: 25 becomes 20 and counts, then
    // 21 also becomes 20 and does not.
    const Row rows[] = {
        {15, false, 15},  // the current value again
        {25, true, 20},   // above Max
        {21, false, 20},  // clamps to the current value
        {5, true, 10},    // below Min
        {10, false, 10}, {12, true, 12},
    };
    // A running total, as the probe is not reset between rows.
    int raises = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(stat->template Set<V>(row.value), row.changed) << +row.value;
        EXPECT_EQ(stat->Current(), row.held);
        raises += row.changed ? 1 : 0;
        EXPECT_EQ(probe.Count(), raises);
    }
    // Each raise saw the new value and the stat already dirty.
    EXPECT_EQ(probe.texts, (std::vector<std::string>{"20", "10", "12"}));
    EXPECT_EQ(probe.dirtySeen, (std::vector<bool>{true, true, true}));
}

TYPED_TEST(IntegerKindTest, MinimumAboveMaximum) {
    using K = TypeParam;
    using V = typename K::ValueType;
    // 15 lies between the two bounds, but the range itself is refused before any clamping. The
    // message quotes the minimum and leaves the maximum bare.
    ExpectThrowWithMessage<ArgumentException>([] { K(V(20), V(10), V(15)); },
                                              "'20' cannot be greater than 10.");
    // Accepted without a current value; then the stat can be read but never set.
    auto stat = std::make_shared<K>(V(20), V(10));
    ChangedProbe probe(stat);
    // Nothing is clamped when no current value is given, so the minimum is taken over without a
    // look at the maximum.
    EXPECT_EQ(stat->Current(), V(20));
    EXPECT_EQ(stat->template Get<V>(), V(20));
    EXPECT_EQ(stat->StringValue(), "20");
    // Even 20, the value already held, throws: the range is checked before the comparison with the
    // current value.
    for (V value : {V(20), V(15), V(5)})
        ExpectThrowWithMessage<ArgumentException>([&] { stat->template Set<V>(value); },
                                                  "'20' cannot be greater than 10.");
    EXPECT_EQ(stat->Current(), V(20));
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
}

TEST_F(ScalarStatTest, SignedKindsWriteTheCulturesNegativeSign) {
    ShortStat stat(-5, 5, 0);
    EXPECT_TRUE(stat.Set<std::int16_t>(-7));
    EXPECT_EQ(stat.Current(), -5);
    EXPECT_EQ(stat.StringValue(), "-5");
    engine::Culture::SetCurrent(engine::Culture(",", ".", "~"));
    // The stat was not touched since the last read, so the text is formatted at each call with the
    // culture of that moment.
    EXPECT_EQ(stat.StringValue(), "~5");
    // The digits of the lowest 64-bit value exceed the highest positive one by one, so they cannot
    // be produced by negating it in the same type.
    EXPECT_EQ(LongStat(std::numeric_limits<std::int64_t>::min(), 0).StringValue(), "~9223372036854775808");
    // -1 is above -3, so the range is inverted, and the error message uses the culture's sign too.
    ExpectThrowWithMessage<ArgumentException>([] { IntStat(-1, -3, -2); }, "'~1' cannot be greater than ~3.");
}

TEST_F(ScalarStatTest, UnsignedKindsCompareUnsigned) {
    UIntStat wide(0, 4294967295u, 0);
    // 2147483648 is 2^31, which would be negative if read as a signed 32-bit number and would then
    // fall to the minimum.
    EXPECT_TRUE(wide.Set<std::uint32_t>(2147483648u));
    EXPECT_EQ(wide.Current(), 2147483648u);
    EXPECT_TRUE(wide.Set<std::uint32_t>(4294967295u));
    EXPECT_EQ(wide.StringValue(), "4294967295");
    // A minimum above zero tests the lower side: 2^31 must pass it, while 1 is raised to 10.
    UIntStat fromTen(10, 4294967295u);
    EXPECT_TRUE(fromTen.Set<std::uint32_t>(2147483648u));
    EXPECT_EQ(fromTen.Current(), 2147483648u);
    EXPECT_TRUE(fromTen.Set<std::uint32_t>(1));
    EXPECT_EQ(fromTen.Current(), 10u);

    ULongStat huge(0, std::numeric_limits<std::uint64_t>::max(), 0);
    // This is 2^63 + 5: negative as a signed 64-bit number, and not exactly representable as a
    // double, so a detour through either would lose it.
    EXPECT_TRUE(huge.Set<std::uint64_t>(9223372036854775813ull));
    EXPECT_EQ(huge.Current(), 9223372036854775813ull);
    EXPECT_EQ(huge.StringValue(), "9223372036854775813");

    // As a signed byte 200 would be -56 and the range would look valid; compared unsigned, 200 is
    // above 10 and Set throws.
    ByteStat inverted(200, 10);
    EXPECT_EQ(inverted.Get<std::uint8_t>(), 200);
    EXPECT_EQ(inverted.StringValue(), "200");
    ExpectThrowWithMessage<ArgumentException>([&] { inverted.Set<std::uint8_t>(200); },
                                              "'200' cannot be greater than 10.");
    EXPECT_EQ(inverted.Current(), 200);
}

TEST_F(ScalarStatTest, GameStyleIntStats) {
    IntStat level(1, 2147483647);
    EXPECT_EQ(level.Current(), 1);
    EXPECT_FALSE(level.Set<std::int32_t>(0));  // clamps to 1, the current value
    EXPECT_FALSE(level.IsDirty());
    // A start value of 50 is lowered to 30 by the constructor, which does not count as a change.
    IntStat language(0, 30, 50);
    EXPECT_EQ(language.Current(), 30);
    EXPECT_FALSE(language.IsDirty());
}

TEST_F(ScalarStatTest, BoolStat) {
    auto stat = std::make_shared<BoolStat>(false);
    ChangedProbe probe(stat);
    // The texts are capitalised, False and True.
    EXPECT_EQ(stat->StringValue(), "False");
    EXPECT_TRUE(stat->Set<bool>(true));
    EXPECT_TRUE(stat->Current());
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_FALSE(stat->Set<bool>(true));
    EXPECT_EQ(probe.texts, std::vector<std::string>{"True"});
    EXPECT_FALSE(BoolStat(true, false).SyncRemote());
}

// ---- floating point -------------------------------------------------------------------------------

TEST_F(ScalarStatTest, FloatStatNeverRefusesARange) {
    // The lower bound is tested first, and its result is not tested against the upper one. With 10
    // and 0, a 5 becomes 10 and stays there, while 20 passes the lower test and is lowered to 0.
    EXPECT_EQ(FloatStat(10, 0, 5).Current(), 10.0f);
    EXPECT_EQ(FloatStat(10, 0, 20).Current(), 0.0f);
    FloatStat inverted(10, 0);
    EXPECT_EQ(inverted.Current(), 10.0f);
    struct Row {
        float value;
        bool changed;
        float held;
    };
    // Starting from 10: 5 and 7 both clamp to 10 and change nothing, 15 is above the upper bound
    // and gives 0, and 3 is below the lower bound and gives 10 again.
    for (const Row& row : {Row{5, false, 10}, Row{7, false, 10}, Row{15, true, 0}, Row{3, true, 10}}) {
        EXPECT_EQ(inverted.Set<float>(row.value), row.changed) << row.value;
        EXPECT_EQ(inverted.Current(), row.held);
    }

    auto stat = std::make_shared<FloatStat>(0, 100, 100);
    ChangedProbe probe(stat);
    // 250 is lowered to 100, the value already held.
    EXPECT_FALSE(stat->Set<float>(250));
    EXPECT_EQ(probe.Count(), 0);
    EXPECT_TRUE(stat->Set<float>(99.5f));
    EXPECT_EQ(probe.texts, std::vector<std::string>{"99.5"});
}

TEST_F(ScalarStatTest, DoubleStatRefusesAnInvertedRange) {
    ExpectThrowWithMessage<ArgumentException>([] { DoubleStat(10.5, 0.25, 5); },
                                              "'10.5' cannot be greater than 0.25.");
    // As with the integer kinds, the inverted range is accepted when no start value is given, and
    // the throw comes with the first Set.
    DoubleStat inverted(10, 0);
    EXPECT_EQ(inverted.Current(), 10.0);
    // 10 is the value held, yet it throws, because the range check precedes the comparison.
    ExpectThrowWithMessage<ArgumentException>([&] { inverted.Set<double>(10); },
                                              "'10' cannot be greater than 0.");
    ExpectThrowWithMessage<ArgumentException>([&] { inverted.Set<double>(5); },
                                              "'10' cannot be greater than 0.");
    EXPECT_EQ(inverted.Current(), 10.0);
    EXPECT_FALSE(inverted.IsDirty());
    // The message is written for people, in the device's number format.
    engine::Culture::SetCurrent(engine::Culture(",", ".", "-"));
    ExpectThrowWithMessage<ArgumentException>([] { DoubleStat(10.5, -0.25, 5); },
                                              "'10,5' cannot be greater than -0,25.");
}

TEST_F(ScalarStatTest, NotANumberInfinitiesAndEpsilon) {
    constexpr float fnan = std::numeric_limits<float>::quiet_NaN();
    constexpr float finf = std::numeric_limits<float>::infinity();
    constexpr double dnan = std::numeric_limits<double>::quiet_NaN();
    constexpr double dinf = std::numeric_limits<double>::infinity();
    // This machine keeps subnormals, so the float test is exact equality for finite values.
    ASSERT_EQ(FloatEpsilon(), std::numeric_limits<float>::denorm_min());

    struct FloatRow {
        const char* what;
        float min, max, start, value;
        bool changed;
        std::string text;
    };
    // Comparisons with NaN are false, so a NaN value is not clamped, a NaN bound does not limit,
    // and NaN never counts as equal to itself. Infinity minus infinity is NaN as well, which is
    // why the same infinity is a change. In the last row nothing is stored, so the text stays that
    // of +0.
    const FloatRow floatRows[] = {
        {"NaN is stored", 0, 100, 50, fnan, true, "NaN"},
        {"NaN over NaN changes again", 0, 100, fnan, fnan, true, "NaN"},
        {"infinity over the same infinity", -finf, finf, finf, finf, true, "Infinity"},
        {"NaN lower bound switches that side off", fnan, 10, 5, -1000, true, "-1000"},
        {"NaN lower bound keeps the upper side", fnan, 10, 5, 20, true, "10"},
        {"smallest subnormal differs from zero", 0, 1, 0, std::numeric_limits<float>::denorm_min(), true,
         "1.401298E-45"},
        {"-0 equals +0", -1, 1, 0, -0.0f, false, "0"},
    };
    for (const FloatRow& row : floatRows) {
        SCOPED_TRACE(row.what);
        // Each row gets a fresh stat, so the order of the rows does not matter.
        auto stat = std::make_shared<FloatStat>(row.min, row.max, row.start);
        ChangedProbe probe(stat);
        EXPECT_EQ(stat->Set<float>(row.value), row.changed);
        EXPECT_EQ(probe.Count(), row.changed ? 1 : 0);
        EXPECT_EQ(stat->StringValue(), row.text);
    }

    struct DoubleRow {
        const char* what;
        double min, max, start, value;
        bool changed;
        std::string text;
    };
    // Doubles are compared with the same tiny float epsilon, about 1.4E-45. 1E-300 is a distinct
    // double but lies below it and counts as 0, while 1E-44 lies above it. With NaN bounds, the
    // test for minimum above maximum is false, so no range error is raised.
    const DoubleRow doubleRows[] = {
        {"1E-300 counts as equal to 0", -1, 1, 0, 1e-300, false, "0"},
        {"1E-44 is beyond epsilon", -1, 1, 0, 1e-44, true, "1E-44"},
        {"NaN is stored", 0, 100, 50, dnan, true, "NaN"},
        {"NaN over NaN changes again", 0, 100, dnan, dnan, true, "NaN"},
        {"infinity over the same infinity", -dinf, dinf, -dinf, -dinf, true, "-Infinity"},
        {"NaN bounds raise no range error", dnan, dnan, 5, 1e300, true, "1E+300"},
        {"NaN upper bound switches that side off", 10, dnan, 10, 1e20, true, "1E+20"},
    };
    for (const DoubleRow& row : doubleRows) {
        SCOPED_TRACE(row.what);
        auto stat = std::make_shared<DoubleStat>(row.min, row.max, row.start);
        ChangedProbe probe(stat);
        EXPECT_EQ(stat->Set<double>(row.value), row.changed);
        EXPECT_EQ(probe.Count(), row.changed ? 1 : 0);
        EXPECT_EQ(stat->StringValue(), row.text);
    }
}

TEST_F(ScalarStatTest, FloatingTextsAreInvariantGeneralFormat) {
    // A decimal comma is set to show that StringValue ignores it for these kinds and keeps the
    // point, unlike the range error of DoubleStat, which follows the culture.
    engine::Culture::SetCurrent(engine::Culture(",", ".", "-"));
    struct Row {
        float f;
        std::string text;
    };
    // Seven significant digits are kept: 1234567 fits and stays plain, 12345678 is rounded and
    // gets an exponent. On the small side 0.0001 is still written out and 0.00001 is not. The wide
    // bounds clamp nothing.
    for (const Row& row : {Row{1.0f / 3.0f, "0.3333333"}, Row{1e-5f, "1E-05"}, Row{0.0001f, "0.0001"},
                           Row{1234567.0f, "1234567"}, Row{12345678.0f, "1.234568E+07"}, Row{1.46f, "1.46"},
                           Row{-2.5f, "-2.5"}})
        EXPECT_EQ(FloatStat(-1e30f, 1e30f, row.f).StringValue(), row.text) << row.text;
    struct DRow {
        double d;
        std::string text;
    };
    // Fifteen digits for doubles: 0.1 + 0.2 is slightly above 0.3 and rounds to it, and 1e15, with
    // sixteen digits, switches to the exponent form.
    for (const DRow& row :
         {DRow{0.1 + 0.2, "0.3"}, DRow{1.0 / 3.0, "0.333333333333333"},
          DRow{123456789012345.0, "123456789012345"}, DRow{1e15, "1E+15"}, DRow{-1.5e-7, "-1.5E-07"}})
        EXPECT_EQ(DoubleStat(-1e30, 1e30, row.d).StringValue(), row.text) << row.text;
}

// ---- dates ------------------------------------------------------------------------------------------

TEST_F(ScalarStatTest, DateStatHoldsClampedTicks) {
    // Ticks outside the range of a date are clamped at both ends, not refused.
    EXPECT_EQ(DateStat(-5).Current(), 0);
    EXPECT_EQ(DateStat(std::numeric_limits<std::int64_t>::max()).Current(), engine::DateTime::MaxTicks);
    DateStat fresh;
    EXPECT_EQ(fresh.Get<engine::DateTime>(), engine::DateTime::MinValue());
    EXPECT_TRUE(fresh.SyncRemote());
    // A lone bool is the sync flag and leaves the date at its minimum.
    EXPECT_FALSE(DateStat(false).SyncRemote());
    EXPECT_FALSE(DateStat(std::int64_t{7}, false).SyncRemote());

    auto stat = std::make_shared<DateStat>();
    ChangedProbe probe(stat);
    const engine::DateTime utc(2024, 2, 29, 13, 45, 10, 250, engine::DateTimeKind::Utc);
    EXPECT_TRUE(stat->Set<engine::DateTime>(utc));
    const engine::DateTime back = stat->Get<engine::DateTime>();
    EXPECT_EQ(back.Ticks(), utc.Ticks());
    // Only the ticks are held, so the kind is lost and comes back as unspecified.
    EXPECT_EQ(back.Kind(), engine::DateTimeKind::Unspecified);
    // The text is the plain tick count, not a formatted date.
    EXPECT_EQ(stat->StringValue(), std::to_string(utc.Ticks()));
    // The same instant of another kind is the same value.
    EXPECT_FALSE(stat->Set<engine::DateTime>(engine::DateTime(utc.Ticks(), engine::DateTimeKind::Local)));
    EXPECT_FALSE(stat->Set<engine::DateTime>(back));
    // Three Sets but a single raise, because the later two carried the same ticks.
    EXPECT_EQ(probe.Count(), 1);
}

}  // namespace
