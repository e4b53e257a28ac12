/*
 * Checks a stat that holds text: characters are kept and compared exactly, digits give no numeric
 * access, and Reconstruct moves the sync flag alone. Tests that count Changed events keep the stat
 * in a shared_ptr, which the probe takes. A probe counts from the moment it is made, so its place
 * among the Set calls matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "stats/text/StringStat.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace {

using namespace ZantraGM::YolStats;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;

class StringStatTest : public testsupport::EngineTest {};

TEST_F(StringStatTest, KeepsItsTextAsGiven) {
    StringStat stat("  4749,4849 ");
    EXPECT_EQ(stat.StringValue(), "  4749,4849 ");
    EXPECT_EQ(stat.Get<std::string>(), "  4749,4849 ");
    EXPECT_FALSE(stat.IsDirty());
    EXPECT_TRUE(stat.SyncRemote());
    EXPECT_FALSE(StringStat("", false).SyncRemote());
    EXPECT_EQ(stat.GetStatType().Name(), "String");
}

TEST_F(StringStatTest, SetComparesExactly) {
    auto stat = std::make_shared<StringStat>("Abc");
    ChangedProbe probe(stat);
    struct Row {
        std::string text;
        bool changed;
    };
    // The rows share one stat, so each expected flag depends on the text the row before left: "abc
    // " is a change after "abc" and none the second time.
    for (const Row& row : {Row{"Abc", false}, Row{"abc", true}, Row{"abc ", true}, Row{"abc ", false},
                           Row{"", true}, Row{"", false}}) {
        EXPECT_EQ(stat->Set<std::string>(row.text), row.changed) << '"' << row.text << '"';
        EXPECT_EQ(stat->StringValue(), row.text);
    }
    // Each handler saw the new text and the stat already dirty.
    EXPECT_EQ(probe.texts, (std::vector<std::string>{"abc", "abc ", ""}));
    EXPECT_EQ(probe.dirtySeen, (std::vector<bool>{true, true, true}));
}

TEST_F(StringStatTest, DigitsAreNotANumber) {
    StringStat stat("12345");
    ExpectInvalidCast([&] { stat.Get<std::int32_t>(); });
    ExpectInvalidCast([&] { stat.Set<std::int32_t>(5); });
    // The refused Set must leave the text alone, not store "5".
    EXPECT_EQ(stat.StringValue(), "12345");
}

TEST_F(StringStatTest, ReconstructTakesOnlyTheSyncFlag) {
    auto stat = std::make_shared<StringStat>("old");
    stat->Set<std::string>("dirty");
    // Made after the Set, so a count of 0 speaks for Reconstruct alone.
    ChangedProbe probe(stat);
    stat->Reconstruct("other", false);
    EXPECT_FALSE(stat->SyncRemote());
    EXPECT_EQ(stat->StringValue(), "dirty");
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
}

}  // namespace
