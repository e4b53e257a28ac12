/*
 * Checks which calls on the observable dictionary raise Changed, how it watches models held as
 * values, and how its content passes through JSON. A Counter subscribed to Changed keeps a running
 * total, so the expected numbers build on one another and a call inserted in a test shifts the
 * later ones. For model values, the listener count on the Model shows from the other side whether
 * a dictionary still holds a subscription. Loading goes through two stored arrays and does not
 * raise Changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/ObservableDict.h"
#include "tests/foundation/collections/CollectionsFixture.h"

using collectionstest::Counter;
using collectionstest::Model;
using ZantraUtils::ObservableDict;

namespace {

using ModelDict = ObservableDict<std::string, std::shared_ptr<Model>>;

// Collects the pairs in a vector rather than a map, so that a comparison also checks the order of
// enumeration.
template <class D>
std::vector<std::pair<std::string, int>> Entries(const D& d) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& kv : d) out.emplace_back(kv.first, kv.second);
    return out;
}

using E = std::vector<std::pair<std::string, int>>;

TEST(ObservableDictTest, MutationsRaiseChangedAndFailuresChangeNothing) {
    ObservableDict<std::string, int> d;
    Counter c;
    d.Changed().Subscribe(&c, &Counter::Hit);
    d.Add("a", 1);
    d.Set("b", 2);
    d.Set("a", 3);
    EXPECT_EQ(c.Count, 3);
    EXPECT_EQ(d["a"], 3);
    // The count is 3 from one Add and two Sets. The next four calls throw and must leave count and
    // entries alone. CopyTo throws although five places are ample for two entries.
    EXPECT_THROW(d.Add("a", 9), std::invalid_argument);
    EXPECT_THROW(d["zz"], std::out_of_range);
    std::vector<std::pair<std::string, int>> target(5);
    EXPECT_THROW(d.CopyTo(target, 0), std::logic_error);
    EXPECT_THROW(d.Remove(std::pair<std::string, int>("a", 3)), std::logic_error);
    EXPECT_EQ(c.Count, 3);
    EXPECT_EQ(Entries(d), (E{{"a", 3}, {"b", 2}}));
    EXPECT_FALSE(d.Remove("zz"));
    EXPECT_EQ(c.Count, 3);
    int v = -1;
    // v starts at -1 to show that a miss overwrites it with 0.
    EXPECT_FALSE(d.TryGetValue("zz", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(d.TryGetValue("b", v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(d.Contains({"b", 2}));
    EXPECT_FALSE(d.Contains({"b", 3}));
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_EQ(c.Count, 4);
    // Clear raises even when the dictionary is already empty: 4 after Remove, then 5 and 6.
    d.Clear();
    d.Clear();
    EXPECT_EQ(c.Count, 6);
    EXPECT_EQ(d.Count(), 0u);
}

TEST(ObservableDictTest, EnumerationFollowsSlotOrderAndFailsAfterAChange) {
    ObservableDict<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    // Removing b frees the middle of three slots and d goes there, so enumeration gives a, d, c
    // and not the order of insertion.
    d.Remove("b");
    d.Add("d", 4);  // takes the freed slot
    EXPECT_EQ(Entries(d), (E{{"a", 1}, {"d", 4}, {"c", 3}}));
    std::vector<std::string> keys(d.Keys().begin(), d.Keys().end());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(d.Values().Count(), 3u);
    EXPECT_THROW(
        for (const auto& kv
             : d) {
            if (kv.first == "a") d.Set("e", 5);
        },
        std::logic_error);
}

TEST(ObservableDictTest, ModelValuesAreWatchedAndLetGoOf) {
    ModelDict d;
    Counter c;
    d.Changed().Subscribe(&c, &Counter::Hit);
    auto m1 = std::make_shared<Model>(), m2 = std::make_shared<Model>();
    d.Add("x", m1);
    m1->Touch();
    EXPECT_EQ(c.Count, 2);
    EXPECT_THROW(d.Add("x", m2), std::invalid_argument);  // nothing subscribed either
    EXPECT_EQ(m2->Listeners(), 0u);
    d.Set("x", m2);  // replaced: the old one is let go of, the new one watched
    EXPECT_EQ(c.Count, 3);
    // Only m2 is watched now, so the two touches together add one: 3 becomes 4.
    m1->Touch();
    m2->Touch();
    EXPECT_EQ(c.Count, 4);
    EXPECT_EQ(m1->Listeners(), 0u);
    EXPECT_TRUE(d.Remove("x"));
    // Remove itself made the fifth raise; this touch comes after the release and adds nothing.
    m2->Touch();
    EXPECT_EQ(c.Count, 5);
    d.Add("y", m1);
    d.Clear();
    EXPECT_EQ(m1->Listeners(), 0u);
}

TEST(ObservableDictTest, CopiesWatchWithoutRaisingAndDestructionIsSilent) {
    auto m = std::make_shared<Model>();
    Counter c;
    {
        ModelDict d;
        d.Add("k", m);
        // The copy subscribes to m on its own account, which makes two listeners together with d.
        // The counter hangs on the copy alone, so one touch counts once.
        ModelDict copy(d);
        copy.Changed().Subscribe(&c, &Counter::Hit);
        EXPECT_EQ(c.Count, 0);
        m->Touch();
        EXPECT_EQ(c.Count, 1);
        EXPECT_EQ(m->Listeners(), 2u);
    }
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(m->Listeners(), 0u);
}

TEST(ObservableDictTest, SerialisationHooksMoveTheContentThroughTwoArrays) {
    ObservableDict<std::string, int> d;
    d.OnBeforeSerialize();
    EXPECT_FALSE(d.StoredKeys());
    EXPECT_EQ(engine::JsonUtility::ToJson(d), R"({"_keys":[],"_values":[]})");
    d.Add("a", 1);
    d.Add("b", 2);
    EXPECT_EQ(engine::JsonUtility::ToJson(d), R"({"_keys":["a","b"],"_values":[1,2]})");

    Counter c;
    struct Case {
        const char* text;
        E want;
    } cases[] = {
        {R"({"_keys":["a","b","a"],"_values":[1,2,3]})", {{"a", 3}, {"b", 2}}},
        {R"({"_keys":["a","b"],"_values":[1]})", {{"a", 1}, {"b", 0}}},
        {R"({"_keys":[],"_values":[]})", {}},
    };
    // A repeated key keeps its first place but takes its last value, hence a is 3 and still ahead
    // of b. A key without a value gets 0. Both arrays are dropped after each load.
    for (const auto& k : cases) {
        auto loaded = engine::JsonUtility::FromJsonShared<ObservableDict<std::string, int>>(k.text);
        EXPECT_EQ(Entries(*loaded), k.want) << k.text;
        EXPECT_FALSE(loaded->StoredKeys());
        EXPECT_FALSE(loaded->StoredValues());
    }
    // keys without values: the map stays, the arrays go
    ObservableDict<std::string, int> existing;
    existing.Add("keep", 7);
    existing.Changed().Subscribe(&c, &Counter::Hit);
    engine::JsonUtility::FromJsonOverwrite(R"({"_keys":["z"]})", existing);
    EXPECT_EQ(Entries(existing), (E{{"keep", 7}}));
    EXPECT_FALSE(existing.StoredKeys());
    // With both arrays present the load replaces the content instead of merging, so "keep" is
    // gone.
    engine::JsonUtility::FromJsonOverwrite(R"({"_keys":["z"],"_values":[9]})", existing);
    EXPECT_EQ(Entries(existing), (E{{"z", 9}}));
    EXPECT_EQ(c.Count, 0);
}

TEST(ObservableDictTest, LoadingLetsGoOfTheModelsItReplaces) {
    ModelDict d;
    auto m = std::make_shared<Model>();
    d.Add("old", m);
    engine::JsonUtility::FromJsonOverwrite(R"({"_keys":["n"],"_values":[{"Value":4}]})", d);
    EXPECT_EQ(m->Listeners(), 0u);
    ASSERT_EQ(d.Count(), 1u);
    EXPECT_EQ(d["n"]->Value, 4);
    EXPECT_EQ(d["n"]->Listeners(), 0u);  // read values are not watched
}

}  // namespace
