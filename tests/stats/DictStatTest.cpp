/*
 * Checks a stat that holds a dictionary and its JSON text, with keys and values in two parallel
 * arrays. Changing the dictionary obtained from Get marks the stat dirty, raises the event and
 * rewrites the text; setting a text goes the other way and refills that same dictionary.
 * Reconstruct instead swaps in a new dictionary without raising. In both cases the text is parsed
 * before anything is changed, so a bad one leaves the stat intact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "stats/text/DictStat.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace {

using namespace ZantraGM::YolStats;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;
using Dict = ZantraUtils::ObservableDict<std::string, std::int32_t>;
using Stat = DictStat<std::string, std::int32_t>;

class DictStatTest : public testsupport::EngineTest {};

// Copies the entries in iteration order, so comparisons check the order as well as the contents.
std::vector<std::pair<std::string, std::int32_t>> Entries(Stat& stat) {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (const auto& entry : *stat.Get<Dict>()) entries.emplace_back(entry.first, entry.second);
    return entries;
}

constexpr const char* kEmpty = "{\"_keys\":[],\"_values\":[]}";

TEST_F(DictStatTest, ConstructorNormalisesItsText) {
    Stat empty("");
    // An empty text is accepted and rewritten to the form with two empty arrays.
    EXPECT_EQ(empty.StringValue(), kEmpty);
    EXPECT_EQ(empty.Get<Dict>()->Count(), 0u);
    EXPECT_TRUE(empty.SyncRemote());
    EXPECT_FALSE(empty.IsDirty());

    Stat spaced("{\n  \"_keys\" : [\"a\", \"b\"],\n  \"_values\" : [1, 2]\n}");
    // The text is written anew from the parsed entries, so the original spacing is lost.
    EXPECT_EQ(spaced.StringValue(), "{\"_keys\":[\"a\",\"b\"],\"_values\":[1,2]}");
    // A repeated key keeps its last value; a key without a value gets the default.
    Stat repeated("{\"_keys\":[\"a\",\"b\",\"a\",\"c\"],\"_values\":[1,2,3]}");
    // "a" keeps its first position but takes the later value 3, and "c", the fourth key beside
    // three values, becomes 0.
    EXPECT_EQ(Entries(repeated),
              (std::vector<std::pair<std::string, std::int32_t>>{{"a", 3}, {"b", 2}, {"c", 0}}));
    EXPECT_THROW(Stat("{\"_keys\":"), engine::JsonFormError);
}

TEST_F(DictStatTest, ChangesMarkDirtyBeforeTheTextIsRewritten) {
    auto stat = std::make_shared<Stat>("");
    ChangedProbe probe(stat);
    stat->Get<Dict>()->Add("coins", 5);
    // The probe notes the text at the moment of the event. Handlers still see the text from before
    // the change; the new one can be read once Add has returned.
    EXPECT_EQ(probe.texts, std::vector<std::string>{kEmpty});
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(stat->StringValue(), "{\"_keys\":[\"coins\"],\"_values\":[5]}");
    probe.Reset();
    stat->Get<Dict>()->Set("coins", 6);
    stat->Get<Dict>()->Remove("missing");
    // Only the Set counts: removing a key that does not exist changes nothing and raises nothing.
    EXPECT_EQ(probe.Count(), 1);
    EXPECT_EQ(stat->StringValue(), "{\"_keys\":[\"coins\"],\"_values\":[6]}");
}

TEST_F(DictStatTest, RequestedTypes) {
    auto stat = std::make_shared<Stat>("");
    ChangedProbe probe(stat);
    // Get hands out the stat's own dictionary and not a copy, which is why edits to it reach the
    // stat.
    EXPECT_EQ(stat->Get<Dict>().get(), stat->Get<Dict>().get());
    EXPECT_NE(stat->GetStatType().Name().find("ObservableDict"), std::string::npos);
    ExpectInvalidCast([&] { stat->Get<ZantraUtils::ObservableDict<std::string, float>>(); });
    ExpectInvalidCast([&] { stat->Get<std::string>(); });
    ExpectInvalidCast([&] { stat->Get<ZantraUtils::ObservableList<std::int32_t>>(); });
    // Even the stat's own dictionary type is refused by Set; new contents have to come in as text.
    // The failed casts leave no dirty mark and raise no event.
    ExpectInvalidCast([&] { stat->Set<Dict>(std::make_shared<Dict>()); });
    ExpectInvalidCast([&] { stat->Set<double>(1.0); });
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
}

TEST_F(DictStatTest, SetRefillsTheSameDictionary) {
    auto stat = std::make_shared<Stat>("{\"_keys\":[\"a\",\"b\",\"c\"],\"_values\":[1,2,3]}");
    auto dict = stat->Get<Dict>();
    ChangedProbe probe(stat);
    // A text equal to the current one returns false and is not treated as a change.
    EXPECT_FALSE(stat->Set<std::string>(stat->StringValue()));
    EXPECT_EQ(probe.Count(), 0);

    EXPECT_TRUE(stat->Set<std::string>("{\"_keys\":[\"x\",\"y\"], \"_values\":[7,8]}"));
    EXPECT_EQ(probe.Count(), 4);  // clear, two adds, the final mark
    // The dictionary object survives a Set, so a pointer taken earlier sees the new entries.
    EXPECT_EQ(stat->Get<Dict>().get(), dict.get());
    EXPECT_EQ(Entries(*stat), (std::vector<std::pair<std::string, std::int32_t>>{{"x", 7}, {"y", 8}}));
    EXPECT_EQ(stat->StringValue(), "{\"_keys\":[\"x\",\"y\"],\"_values\":[7,8]}");
    // The empty text reads as an empty dictionary.
    EXPECT_TRUE(stat->Set<std::string>(""));
    EXPECT_EQ(stat->StringValue(), kEmpty);
}

TEST_F(DictStatTest, ReconstructReplacesTheDictionarySilently) {
    auto stat = std::make_shared<Stat>("");
    auto former = stat->Get<Dict>();
    // Marked dirty before the probe is attached, so this raise is not counted and the check below
    // can show that Reconstruct leaves the flag alone.
    stat->SetIsDirty(true);
    ChangedProbe probe(stat);
    const std::string other = "{ \"_values\": [4], \"_keys\": [\"k\"] }";
    stat->Reconstruct(other, false);
    // Unlike the constructor and Set, Reconstruct keeps the given text as it is, including its
    // spacing and the order of its two arrays.
    EXPECT_EQ(stat->StringValue(), other);
    EXPECT_FALSE(stat->SyncRemote());
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
    EXPECT_EQ(Entries(*stat), (std::vector<std::pair<std::string, std::int32_t>>{{"k", 4}}));

    stat->SetIsDirty(false);
    // The stat has let go of its former dictionary, so a late change made through an old pointer
    // no longer marks it dirty.
    former->Add("late", 1);
    EXPECT_FALSE(stat->IsDirty());

    stat->Reconstruct("", true);
    EXPECT_EQ(stat->StringValue(), "");  // until the next change
    EXPECT_EQ(stat->Get<Dict>()->Count(), 0u);
    stat->Get<Dict>()->Add("n", 2);
    EXPECT_EQ(stat->StringValue(), "{\"_keys\":[\"n\"],\"_values\":[2]}");
}

TEST_F(DictStatTest, AnUnreadableTextLeavesTheStatAsItWas) {
    const std::string good = "{\"_keys\":[\"a\"],\"_values\":[1]}";
    auto stat = std::make_shared<Stat>(good);
    auto dict = stat->Get<Dict>();
    ChangedProbe probe(stat);
    // Three ways to be unreadable: an array in place of the object, a number as a key, and a
    // string as a value.
    for (const std::string bad :
         {"[1]", "{\"_keys\":[1],\"_values\":[1]}", "{\"_keys\":[\"a\"],\"_values\":[\"x\"]}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(stat->Set<std::string>(bad), engine::JsonFormError);
        EXPECT_THROW(stat->Reconstruct(bad, false), engine::JsonFormError);
        EXPECT_EQ(stat->StringValue(), good);
        EXPECT_EQ(stat->Get<Dict>().get(), dict.get());
        // Still true although the failed Reconstruct was passed false, so not even that flag is
        // taken over before the text has been parsed.
        EXPECT_TRUE(stat->SyncRemote());
        EXPECT_FALSE(stat->IsDirty());
    }
    EXPECT_EQ(probe.Count(), 0);
}

}  // namespace
