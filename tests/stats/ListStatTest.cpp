/*
 * Exercises ListStat over integer, float and ScientificFloat elements: building it from text,
 * editing the list it hands out, setting new text, reconstructing, refusing wrong types and ending
 * its life. Text given to the stat fills an ObservableList, and an edit of that list marks the
 * stat dirty and rewrites the text. The probes are attached after construction, so their counts
 * cover only what the test does next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "foundation/numbers/ScientificFloat.h"
#include "stats/text/ListStat.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace {

using namespace ZantraGM::YolStats;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;
using IntList = ZantraUtils::ObservableList<std::int32_t>;
using FloatList = ZantraUtils::ObservableList<float>;

class ListStatTest : public testsupport::EngineTest {};

// Reads the live list through Get and copies its elements out, so a check on it is independent of
// the stat's text.
std::vector<std::int32_t> Elements(ListStat<std::int32_t>& stat) {
    return stat.Get<IntList>()->Items();
}

TEST_F(ListStatTest, ConstructorNormalisesItsText) {
    struct Row {
        std::string given;
        std::vector<std::int32_t> held;
        std::string text;
    };
    const Row rows[] = {
        {"", {}, "{\"_list\":[]}"},
        {"[1,2,3]", {1, 2, 3}, "{\"_list\":[1,2,3]}"},  // a bare array is wrapped
        {" [ 3 , 0 ,12 ] ", {3, 0, 12}, "{\"_list\":[3,0,12]}"},
        {"{\"_list\" : [4]}", {4}, "{\"_list\":[4]}"},  // already a list object
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        ListStat<std::int32_t> stat(row.given);
        EXPECT_EQ(Elements(stat), row.held);
        // The text is written from the parsed elements, so the spaces of the third and fourth rows
        // are gone.
        EXPECT_EQ(stat.StringValue(), row.text);
        EXPECT_FALSE(stat.IsDirty());
        EXPECT_TRUE(stat.SyncRemote());
    }
    ListStat<float> position("[1.5,-2.25,0.1]");
    EXPECT_EQ(position.Get<FloatList>()->Items(), (std::vector<float>{1.5f, -2.25f, 0.1f}));
    // Feeding the stat's own text to a second stat must give the same floats, which checks the
    // round trip without fixing how 0.1 is printed.
    EXPECT_EQ(ListStat<float>(position.StringValue()).Get<FloatList>()->Items(),
              position.Get<FloatList>()->Items());
    EXPECT_THROW(ListStat<std::int32_t>("oops"), engine::JsonFormError);
}

TEST_F(ListStatTest, ListChangesMarkDirtyBeforeTheTextIsRewritten) {
    auto stat = std::make_shared<ListStat<std::int32_t>>("[3,0,12]");
    ChangedProbe probe(stat);
    auto list = stat->Get<IntList>();

    // One Add gives one raise. A handler that reads StringValue during it still gets three
    // elements; the 7 is in the text once Add has returned.
    list->Add(7);
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(probe.texts, std::vector<std::string>{"{\"_list\":[3,0,12]}"});  // the text before the change
    EXPECT_EQ(stat->StringValue(), "{\"_list\":[3,0,12,7]}");

    struct Step {
        const char* what;
        void (*change)(IntList&);
        int raises;
        std::string text;
    };
    // The steps share one list and must run in this order, as each text builds on the one before.
    // Remove takes a value, not an index: Remove(0) on 9,0,12,7 leaves 9,12,7, where dropping
    // index 0 would leave 0,12,7.
    const Step steps[] = {
        {"element write", [](IntList& l) { l.Set(0, 9); }, 1, "{\"_list\":[9,0,12,7]}"},
        {"remove of a missing element", [](IntList& l) { l.Remove(42); }, 0, "{\"_list\":[9,0,12,7]}"},
        {"remove", [](IntList& l) { l.Remove(0); }, 1, "{\"_list\":[9,12,7]}"},
        {"clear", [](IntList& l) { l.Clear(); }, 1, "{\"_list\":[]}"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Without the reset the counts would add up over the steps.
        probe.Reset();
        step.change(*list);
        EXPECT_EQ(probe.Count(), step.raises);
        EXPECT_EQ(stat->StringValue(), step.text);
    }
}

TEST_F(ListStatTest, RequestedTypes) {
    auto stat = std::make_shared<ListStat<std::int32_t>>("[1]");
    ChangedProbe probe(stat);
    EXPECT_EQ(stat->Get<IntList>().get(), stat->Get<IntList>().get());
    EXPECT_EQ(stat->GetStatType(), StatType::Of<IntList>());
    EXPECT_NE(stat->GetStatType().Name().find("ObservableList"), std::string::npos);
    ExpectInvalidCast([&] { stat->Get<FloatList>(); });  // passes the name test, fails the exact one
    ExpectInvalidCast([&] { stat->Get<std::int32_t>(); });
    ExpectInvalidCast([&] { stat->Get<std::string>(); });
    // A list object cannot be swapped in, even one of the right type; new contents come in as text
    // or through the list itself.
    ExpectInvalidCast([&] { stat->Set<IntList>(std::make_shared<IntList>()); });
    ExpectInvalidCast([&] { stat->Set<std::int32_t>(1); });
    EXPECT_EQ(stat->StringValue(), "{\"_list\":[1]}");
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
}

TEST_F(ListStatTest, SetRefillsTheSameList) {
    auto stat = std::make_shared<ListStat<std::int32_t>>("[1,2,3]");
    auto list = stat->Get<IntList>();
    ChangedProbe probe(stat);
    // This is exactly the text held, so Set returns false and the list is not touched.
    EXPECT_FALSE(stat->Set<std::string>("{\"_list\":[1,2,3]}"));
    EXPECT_EQ(probe.Count(), 0);

    const std::string given = "{\"_list\": [8, 9]}";
    EXPECT_TRUE(stat->Set<std::string>(given));
    // The list is refilled in place, so pointers handed out earlier stay current.
    EXPECT_EQ(stat->Get<IntList>().get(), list.get());
    EXPECT_EQ(list->Items(), (std::vector<std::int32_t>{8, 9}));
    // Clear, one Add per element, and the final mark: n + 2 raises.
    EXPECT_EQ(probe.texts,
              (std::vector<std::string>{given, "{\"_list\":[]}", "{\"_list\":[8]}", "{\"_list\":[8,9]}"}));
    // Traced for 8 and 9: the given text is stored first and seen by the raise of Clear, each
    // later raise sees the text left by the step before, and the compact form is what remains.
    EXPECT_EQ(stat->StringValue(), "{\"_list\":[8,9]}");
    // The same elements in another layout go through everything again.
    probe.Reset();
    // The held text has no spaces by now, so it differs from the given one although the elements
    // match.
    EXPECT_TRUE(stat->Set<std::string>(given));
    EXPECT_EQ(probe.Count(), 4);
}

TEST_F(ListStatTest, ReconstructReplacesTheListSilently) {
    auto stat = std::make_shared<ListStat<std::int32_t>>("[1]");
    auto former = stat->Get<IntList>();
    ChangedProbe probe(stat);
    const std::string indented = "{\n    \"_list\": [\n        5,\n        6\n    ]\n}";
    stat->Reconstruct(indented, false);
    EXPECT_EQ(stat->StringValue(), indented);
    // The second argument of Reconstruct becomes the sync flag.
    EXPECT_FALSE(stat->SyncRemote());
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);
    auto current = stat->Get<IntList>();
    EXPECT_NE(current.get(), former.get());
    EXPECT_EQ(current->Items(), (std::vector<std::int32_t>{5, 6}));

    former->Add(2);  // no longer watched
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(stat->StringValue(), indented);
    // The first edit of the new list replaces the indented layout with the compact one.
    current->Add(7);
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(stat->StringValue(), "{\"_list\":[5,6,7]}");
}

TEST_F(ListStatTest, AnUnreadableTextLeavesTheStatAsItWas) {
    auto stat = std::make_shared<ListStat<std::int32_t>>("[1,2]");
    auto list = stat->Get<IntList>();
    ChangedProbe probe(stat);
    // Only the constructor wraps a bare array or accepts the empty text.
    for (const std::string bad : {"[3]", "", "not json", "{\"_list\":[1.5]}", "{\"_list\":{}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(stat->Set<std::string>(bad), engine::JsonFormError);
        // Passing false makes the SyncRemote check below meaningful: the flag must not be taken
        // over before the text has parsed.
        EXPECT_THROW(stat->Reconstruct(bad, false), engine::JsonFormError);
        EXPECT_EQ(stat->StringValue(), "{\"_list\":[1,2]}");
        EXPECT_EQ(stat->Get<IntList>().get(), list.get());
        EXPECT_EQ(list->Items(), (std::vector<std::int32_t>{1, 2}));
        EXPECT_TRUE(stat->SyncRemote());
        EXPECT_FALSE(stat->IsDirty());
    }
    EXPECT_EQ(probe.Count(), 0);
    // Exactly one raise shows that the ten failed calls neither dropped the subscription nor added
    // a second one.
    list->Add(3);  // still watched
    EXPECT_EQ(probe.Count(), 1);
}

TEST_F(ListStatTest, ModelElementsAreWatchedFromReconstructAndAdd) {
    using Tamvira::FloatingPoint::ScientificFloat;
    using ModelList = ZantraUtils::ObservableList<std::shared_ptr<ScientificFloat>>;
    const std::string text = "{\"_list\":[{\"_prefix\":1.0,\"_power\":2}]}";
    auto stat = std::make_shared<ListStat<std::shared_ptr<ScientificFloat>>>(text);
    EXPECT_EQ(stat->GetStatType().Name(), "ObservableList<ScientificFloat>");
    (*stat->Get<ModelList>())[0]->SetPower(3);  // read by the constructor: not watched
    EXPECT_FALSE(stat->IsDirty());

    // From here the elements are watched too, so a change inside one, with the list itself
    // unchanged, marks the stat dirty.
    stat->Reconstruct(text, true);
    (*stat->Get<ModelList>())[0]->SetPower(4);
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(stat->StringValue(), engine::JsonUtility::ToJson(*stat->Get<ModelList>()));

    stat->SetIsDirty(false);
    auto added = std::make_shared<ScientificFloat>(2.0f, 0);
    stat->Get<ModelList>()->Add(added);
    // Add has marked the stat dirty by itself, so the flag is cleared again to let only SetPrefix
    // account for the last check.
    stat->SetIsDirty(false);
    added->SetPrefix(3.0f);
    EXPECT_TRUE(stat->IsDirty());
}

TEST_F(ListStatTest, AListOutlivingItsStatNoLongerCallsIt) {
    std::shared_ptr<IntList> list;
    {
        ListStat<std::int32_t> stat("[1]");
        list = stat.Get<IntList>();
    }
    // The list is shared and survives the stat. The stat must unsubscribe when destroyed, or this
    // Add would call into a dead object.
    list->Add(2);
    EXPECT_EQ(list->Changed().Count(), 0u);
}

}  // namespace
