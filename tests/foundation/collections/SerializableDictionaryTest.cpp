/*
 * Checks a dictionary that turns into two parallel arrays for storage and is rebuilt from them on
 * load. Typed calls, untyped calls through std::any and the JSON path all work on the same map.
 * Storing leaves the arrays filled, a completed load drops them, and a load that stops early keeps
 * them. So the presence of both arrays afterwards tells whether the rebuild ran to its end.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/SerializableDictionary.h"

using ZantraUtils::SerializableDictionary::SerializableDictionary;

namespace {

// The numbers matter because keys are written to JSON as integers: Water, Grass becomes [2,1].
enum class Tile : int { Grass = 1, Water = 2 };

// A concrete table adds nothing but its constructor.
class TileCounts : public SerializableDictionary<Tile, int> {};

using E = std::vector<std::pair<std::string, int>>;

// Keeps the order of enumeration, which the load cases compare along with the values.
E Entries(const SerializableDictionary<std::string, int>& d) {
    E out;
    for (const auto& kv : d) out.emplace_back(kv.first, kv.second);
    return out;
}

TEST(SerializableDictionaryTest, BehavesAsAMapWithItsErrors) {
    SerializableDictionary<std::string, int> d;
    d.Add("a", 1);
    d.Set("b", 2);
    d.Set("a", 5);
    EXPECT_EQ(d["a"], 5);
    EXPECT_THROW(d["x"], std::out_of_range);
    EXPECT_THROW(d.Add("a", 9), std::invalid_argument);
    EXPECT_EQ(d["a"], 5);
    int v = 3;
    EXPECT_FALSE(d.TryGetValue("x", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(d.Contains(std::pair<std::string, int>("b", 2)));
    // Removing a pair needs the value to match too: b holds 2, so the pair with 3 removes nothing.
    EXPECT_FALSE(d.Remove(std::pair<std::string, int>("b", 3)));
    EXPECT_TRUE(d.Remove(std::pair<std::string, int>("b", 2)));
    EXPECT_FALSE(d.ContainsKey("b"));
    std::vector<std::pair<std::string, int>> out(2);
    // Only a is left, so it fits at index 1 of two; index 2 leaves no room.
    d.CopyTo(out, 1);
    EXPECT_EQ(out[1].first, "a");
    EXPECT_THROW(d.CopyTo(out, 2), std::out_of_range);
    EXPECT_FALSE(d.IsReadOnly());
}

TEST(SerializableDictionaryTest, UntypedKeysOfAnotherTypeAreNotThere) {
    TileCounts d;
    d.Add(Tile::Grass, 3);
    EXPECT_TRUE(d.Contains(std::any(Tile::Grass)));
    // Grass has the number 1, but a std::any holding an int is not one holding a Tile. A lookup
    // with the wrong type is a plain miss, while storing under such a key throws.
    EXPECT_FALSE(d.Contains(std::any(1)));
    EXPECT_FALSE(d.Contains(std::any(Tile::Water)));
    EXPECT_FALSE(d.GetUntyped(std::any(Tile::Water)).has_value());
    EXPECT_EQ(std::any_cast<int>(d.GetUntyped(std::any(Tile::Grass))), 3);
    EXPECT_THROW(d.SetUntyped(std::any(std::string("x")), std::any(1)), std::invalid_argument);
    d.SetUntyped(std::any(Tile::Water), std::any(4));
    EXPECT_EQ(d[Tile::Water], 4);
}

TEST(SerializableDictionaryTest, StoringFillsBothArraysAndKeepsThem) {
    SerializableDictionary<std::string, int> empty;
    EXPECT_EQ(engine::JsonUtility::ToJson(empty), R"({"m_keys":[],"m_values":[]})");
    // An empty dictionary still gets arrays: they are present with no elements, which differs from
    // being absent.
    ASSERT_TRUE(empty.StoredKeys());
    EXPECT_TRUE(empty.StoredKeys()->empty());

    TileCounts tiles;
    tiles.Add(Tile::Water, 2);
    tiles.Add(Tile::Grass, 8);
    EXPECT_EQ(engine::JsonUtility::ToJson(tiles), R"({"m_keys":[2,1],"m_values":[2,8]})");
    EXPECT_EQ(tiles.StoredKeys()->size(), 2u);
    EXPECT_EQ(tiles.Count(), 2u);
    auto back = engine::JsonUtility::FromJson<TileCounts>(engine::JsonUtility::ToJson(tiles));
    EXPECT_EQ(back[Tile::Water], 2);
    EXPECT_EQ(back[Tile::Grass], 8);
    EXPECT_EQ(back.begin()->first, Tile::Water);
}

TEST(SerializableDictionaryTest, LoadRules) {
    struct Case {
        const char* text;
        E want;
        bool arraysKept;
    } cases[] = {
        {R"({"m_keys":["a","b"],"m_values":[1,2]})", {{"a", 1}, {"b", 2}}, false},
        {R"({"m_keys":["a","b","a"],"m_values":[1,2,3]})", {{"a", 3}, {"b", 2}}, false},
        {R"({"m_keys":["a","b"],"m_values":[1]})", {}, true},  // lengths differ: nothing rebuilt
        {R"({"m_values":[1]})", {}, false},                    // keys absent
        {R"({"m_keys":["a"]})", {}, false},                    // values absent
        {R"({})", {}, false},
    };
    for (const auto& c : cases) {
        auto d = engine::JsonUtility::FromJson<SerializableDictionary<std::string, int>>(c.text);
        EXPECT_EQ(Entries(d), c.want) << c.text;
        // This asks for both arrays at once. In the cases with one array absent it is false
        // whatever became of the other, so it shows nothing about that one.
        EXPECT_EQ(d.StoredKeys().has_value() && d.StoredValues().has_value(), c.arraysKept) << c.text;
    }

    // A load that stops keeps the map it had.
    SerializableDictionary<std::string, int> existing;
    existing.Add("keep", 1);
    engine::JsonUtility::FromJsonOverwrite(R"({"m_keys":["a","b"],"m_values":[1]})", existing);
    EXPECT_EQ(Entries(existing), (E{{"keep", 1}}));
}

struct Thing {
    int Id = 0;
};

// Stands in for the engine's loader, which sets the stored arrays before the hook runs.
struct ThingTable : SerializableDictionary<std::shared_ptr<Thing>, int> {
    // Each call sets both arrays anew, so a Load after a failed one does not depend on what that
    // one left behind.
    void Load(std::vector<std::shared_ptr<Thing>> keys, std::vector<int> values) {
        m_keys = std::move(keys);
        m_values = std::move(values);
        OnAfterDeserialize();
    }
};

TEST(SerializableDictionaryTest, AnAbsentKeyStopsTheLoadPartWay) {
    ThingTable d;
    auto a = std::make_shared<Thing>(), b = std::make_shared<Thing>();
    // Entries are added one by one: a goes in, the null key throws, b is never reached. The map
    // therefore keeps one entry and the arrays stay.
    EXPECT_THROW(d.Load({a, nullptr, b}, {1, 2, 3}), std::invalid_argument);
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_EQ(d[a], 1);
    EXPECT_TRUE(d.StoredKeys());
    EXPECT_TRUE(d.StoredValues());
    EXPECT_THROW(d.Add(nullptr, 2), std::invalid_argument);
    EXPECT_THROW((void)d.ContainsKey(nullptr), std::invalid_argument);
    // A later load with valid keys runs to its end and drops the arrays again.
    d.Load({b, a}, {5, 6});
    EXPECT_EQ(d[b], 5);
    EXPECT_FALSE(d.StoredKeys());
}

}  // namespace
