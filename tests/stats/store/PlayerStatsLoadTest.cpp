/*
 * Checks what Initialize makes of the entries found in Prefs. A missing entry is written from the
 * stat's default, a readable one is loaded and clamped to the registered range, and an unreadable
 * one is logged while the default stays. Tests put entries into Prefs, directly or through
 * SaveDirtyStats, before they call Init, and then compare PlayerStats, the table's objects and the
 * log. Restart separates two starts within one test. A kind that has no entry form is the
 * exception that ends Initialize with an error.
 */
#include <cmath>
#include <limits>
#include <string>

#include "foundation/scheduling/CoroutineController.h"
#include "tests/stats/store/StoreFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace storetest {
namespace {

using engine::Prefs;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;
using testsupport::stats::ExpectThrowWithMessage;
using ZantraCoroutine::CoroutineController;

class PlayerStatsLoadTest : public StoreTest {};

// Has to match the key the save loop runs under. With another name the checks that no loop is
// running would pass without proving anything.
constexpr const char* kLoopKey = "PlayerStatsSaveLoop";

TEST_F(PlayerStatsLoadTest, FirstStartWritesEveryDefaultInItsKindsEntryAndRaisesNothing) {
    auto table = EveryKind();
    std::vector<std::unique_ptr<ChangedProbe>> probes;
    // Attached before Init so that an event raised during the load is counted. The unique_ptr
    // keeps each probe at one address while the vector grows.
    for (const auto& [key, stat] : *table) probes.push_back(std::make_unique<ChangedProbe>(stat));

    Init(table);

    // The fallback given to each scalar getter here differs from the expected value, so a missing
    // entry cannot pass as a written one.
    EXPECT_EQ(Prefs::GetInt("Int", -1), 5);
    EXPECT_EQ(Prefs::GetFloat("Float", -1), 1.5f);
    EXPECT_EQ(Prefs::GetString("String", "-"), "a");
    EXPECT_TRUE(Prefs::HasKey("Bool"));
    EXPECT_FALSE(Prefs::GetBool("Bool", true));
    EXPECT_EQ(Prefs::GetInt64("Long", -1), 7);
    EXPECT_EQ(Prefs::GetInt64("Date", -1), kLaunch.Ticks());
    // Byte, Short and UShort have no entry type of their own; they share the 32-bit int entry,
    // which holds all their values.
    EXPECT_EQ(Prefs::GetInt("Byte", -1), 3);
    EXPECT_EQ(Prefs::GetDouble("Double", -1), 2.5);
    EXPECT_EQ(Prefs::GetInt("Short", 0), -3);
    EXPECT_EQ(Prefs::GetInt("UShort", -1), 4);
    EXPECT_EQ(Prefs::GetUInt32("UInt", 0), 6u);
    // A list is wrapped in an object under "_list", and a dictionary becomes two parallel arrays,
    // "_keys" and "_values".
    EXPECT_EQ(Prefs::GetString("IntList", "-"), R"({"_list":[]})");
    EXPECT_EQ(Prefs::GetString("FloatList", "-"), R"({"_list":[1.5]})");
    EXPECT_EQ(Prefs::GetString("Dict", "-"), R"({"_keys":[],"_values":[]})");
    EXPECT_EQ(Prefs::GetString("Coins", "-"), "");
    EXPECT_TRUE(Prefs::HasKey("Coins"));

    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 5);
    EXPECT_EQ(PlayerStats::Get<engine::DateTime>("Date").Ticks(), kLaunch.Ticks());
    EXPECT_EQ(PlayerStats::Get<ScientificFloat>("Coins")->Prefix(), 0.0f);
    for (const auto& probe : probes) EXPECT_EQ(probe->Count(), 0);
    // Writing the defaults leaves the stats clean, so the next save does not write them again.
    for (const auto& [key, stat] : *table) EXPECT_FALSE(stat->IsDirty()) << key;
}

TEST_F(PlayerStatsLoadTest, EveryKindComesBackExactlyAcrossARestart) {
    Init(EveryKind());
    // This is 2^53 + 1; passing through a double would give 9007199254740992.
    const std::int64_t bigLong = 9007199254740993;  // not a double
    const float tenth = 0.1f;
    // The sum is slightly above 0.3, so an entry that kept only 15 digits would come back as a
    // different double.
    const double sum = 0.1 + 0.2;
    PlayerStats::Set<std::int32_t>("Int", 42);
    PlayerStats::Set<float>("Float", tenth);
    // Covers a two-byte UTF-8 character, quotes and a newline. The second hex escape ends at the n
    // only because n is no hex digit; a letter from a to f there would become part of the escape.
    PlayerStats::Set<std::string>("String", "\xC3\xBCn \"q\"\n");
    PlayerStats::Set<bool>("Bool", true);
    PlayerStats::Set<std::int64_t>("Long", bigLong);
    PlayerStats::Set<engine::DateTime>("Date", engine::DateTime::MaxValue());
    // This and the two 16-bit values below sit at the ends of their types. The ranges in EveryKind
    // must include them, or Set would clamp them and the comparison after the restart would fail.
    PlayerStats::Set<std::uint8_t>("Byte", 255);
    PlayerStats::Set<double>("Double", sum);
    PlayerStats::Set<std::int16_t>("Short", -32768);
    PlayerStats::Set<std::uint16_t>("UShort", 65535);
    PlayerStats::Set<std::uint32_t>("UInt", 4000000000u);
    // Changes the list held by the stat, with no Set call. The Add itself has to mark the stat
    // dirty, otherwise the save below would skip it.
    for (int v : {3, 0, 12}) PlayerStats::Get<IntList>("IntList")->Add(v);
    PlayerStats::Get<FloatList>("FloatList")->Add(-2.25f);
    PlayerStats::Get<Dict>("Dict")->Set("a", 1);
    PlayerStats::Set<ScientificFloat>("Coins", std::make_shared<ScientificFloat>(1.5f, 3));
    PlayerStats::SaveDirtyStats();

    Restart();
    // A new table holding only defaults, so the changed values below can come from nowhere but the
    // entries.
    auto table = EveryKind();
    Init(table);

    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 42);
    EXPECT_EQ(PlayerStats::Get<float>("Float"), tenth);
    EXPECT_EQ(PlayerStats::Get<std::string>("String"), "\xC3\xBCn \"q\"\n");
    EXPECT_TRUE(PlayerStats::Get<bool>("Bool"));
    EXPECT_EQ(PlayerStats::Get<std::int64_t>("Long"), bigLong);
    EXPECT_EQ(PlayerStats::Get<engine::DateTime>("Date").Ticks(), engine::DateTime::MaxTicks);
    EXPECT_EQ(PlayerStats::Get<std::uint8_t>("Byte"), 255);
    EXPECT_EQ(PlayerStats::Get<double>("Double"), sum);
    EXPECT_EQ(PlayerStats::Get<std::int16_t>("Short"), -32768);
    EXPECT_EQ(PlayerStats::Get<std::uint16_t>("UShort"), 65535);
    EXPECT_EQ(PlayerStats::Get<std::uint32_t>("UInt"), 4000000000u);
    EXPECT_EQ(PlayerStats::Get<IntList>("IntList")->Items(), (std::vector<std::int32_t>{3, 0, 12}));
    // The new table's list already holds 1.5. Loading replaces the contents; appending would give
    // 1.5 twice.
    EXPECT_EQ(PlayerStats::Get<FloatList>("FloatList")->Items(), (std::vector<float>{1.5f, -2.25f}));
    EXPECT_EQ((*PlayerStats::Get<Dict>("Dict"))["a"], 1);
    const auto coins = PlayerStats::Get<ScientificFloat>("Coins");
    EXPECT_EQ(coins->Prefix(), 1.5f);
    EXPECT_EQ(coins->Power(), 3);
    EXPECT_EQ(Prefs::GetString("Coins"), R"({"_prefix":1.5,"_power":3})");
    for (const auto& [key, stat] : *table) EXPECT_FALSE(stat->IsDirty()) << key;
}

TEST_F(PlayerStatsLoadTest, StoredValuesOutsideTheRegisteredRangeComeBackClamped) {
    // Each number here fits the width of its kind, for example 150 in a byte and -300 in 16 bits.
    // That makes it a clamping case; a value too wide for its kind is treated as unreadable and
    // gives the default instead.
    Prefs::SetInt("IntHigh", 250);
    Prefs::SetInt("IntLow", -5);
    Prefs::SetFloat("Float", 25.0f);
    Prefs::SetInt64("Long", -7);
    Prefs::SetDouble("Double", 3.5);
    Prefs::SetInt("Byte", 150);
    Prefs::SetInt("Short", -300);
    Prefs::SetInt("UShort", 0);
    Prefs::SetUInt32("UInt", 5000u);
    Prefs::SetInt64("Date", -5);
    Init(std::make_shared<StatDictionary>(StatDictionary{
        {"IntHigh", std::make_shared<IntStat>(0, 100, 1)},
        {"IntLow", std::make_shared<IntStat>(0, 100, 1)},
        {"Float", std::make_shared<FloatStat>(0.0f, 10.0f, 1.0f)},
        {"Long", std::make_shared<LongStat>(0, 1000, 1)},
        {"Double", std::make_shared<DoubleStat>(0.0, 1.0, 0.5)},
        {"Byte", std::make_shared<ByteStat>(0, 100, 1)},
        {"Short", std::make_shared<ShortStat>(-10, 10, 1)},
        {"UShort", std::make_shared<UShortStat>(5, 10, 6)},
        {"UInt", std::make_shared<UIntStat>(0u, 1000u, 1u)},
        {"Date", std::make_shared<DateStat>(kLaunch.Ticks())},
    }));

    EXPECT_EQ(PlayerStats::Get<std::int32_t>("IntHigh"), 100);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("IntLow"), 0);
    EXPECT_EQ(PlayerStats::Get<float>("Float"), 10.0f);
    EXPECT_EQ(PlayerStats::Get<std::int64_t>("Long"), 0);
    EXPECT_EQ(PlayerStats::Get<double>("Double"), 1.0);
    EXPECT_EQ(PlayerStats::Get<std::uint8_t>("Byte"), 100);
    EXPECT_EQ(PlayerStats::Get<std::int16_t>("Short"), -10);
    EXPECT_EQ(PlayerStats::Get<std::uint16_t>("UShort"), 5);
    EXPECT_EQ(PlayerStats::Get<std::uint32_t>("UInt"), 1000u);
    // DateStat is registered without a range, but ticks have a floor of their own: -5 becomes 0.
    EXPECT_EQ(PlayerStats::Get<engine::DateTime>("Date").Ticks(), 0);
    // The range kept too: a later set is clamped by the registered bounds.
    PlayerStats::Set<std::int32_t>("IntLow", 1000);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("IntLow"), 100);
    // The entry itself is only rewritten when the stat changes.
    EXPECT_EQ(Prefs::GetInt("IntHigh"), 250);
}

TEST_F(PlayerStatsLoadTest, ScalarStatsAreReplacedWhileListAndObjectStatsKeepTheirListeners) {
    Prefs::SetInt("Int", 7);
    Prefs::SetString("Text", "stored");
    Prefs::SetString("IntList", R"({"_list":[1,2]})");
    Prefs::SetString("Coins", R"({"_prefix":2.0,"_power":1})");
    auto table = std::make_shared<StatDictionary>(StatDictionary{
        {"Int", std::make_shared<IntStat>(0, 100, 5)},
        {"Text", std::make_shared<StringStat>("default")},
        {"IntList", std::make_shared<ListStat<std::int32_t>>("")},
        {"Coins", std::make_shared<CoinStat>("", false)},
    });
    // These pointers keep the original objects alive after the load swaps some of them out, so the
    // probes and the last check still have something to look at.
    const auto oldInt = table->At("Int");
    const auto oldText = table->At("Text");
    const auto list = table->At("IntList");
    const auto coins = table->At("Coins");
    ChangedProbe intProbe(oldInt), textProbe(oldText), listProbe(list), coinProbe(coins);

    Init(table);

    // The caller's table holds the new objects, in the keys' places; nothing fired during the load.
    EXPECT_NE(table->At("Int"), oldInt);
    EXPECT_NE(table->At("Text"), oldText);
    // List and object stats read their entry into the existing object, so listeners attached
    // before Init go on working.
    EXPECT_EQ(table->At("IntList"), list);
    EXPECT_EQ(table->At("Coins"), coins);
    std::vector<std::string> order;
    for (const auto& [key, stat] : *table) order.push_back(key);
    // Replacing a stat must not move its key, because loads and saves follow this order.
    EXPECT_EQ(order, (std::vector<std::string>{"Int", "Text", "IntList", "Coins"}));
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 7);
    EXPECT_EQ(PlayerStats::Get<std::string>("Text"), "stored");
    EXPECT_EQ(intProbe.Count() + textProbe.Count() + listProbe.Count() + coinProbe.Count(), 0);

    // A listener on a scalar stat has to be attached after Init; the one attached before stays
    // with the replaced object.
    ChangedProbe newIntProbe(table->At("Int"));
    PlayerStats::Set<std::int32_t>("Int", 8);
    PlayerStats::Set<std::string>("Text", "changed");
    PlayerStats::Get<IntList>("IntList")->Add(3);
    PlayerStats::Set<ScientificFloat>("Coins", std::make_shared<ScientificFloat>(3.0f, 2));

    EXPECT_EQ(intProbe.Count(), 0);
    EXPECT_EQ(textProbe.Count(), 0);
    EXPECT_EQ(newIntProbe.Count(), 1);
    EXPECT_EQ(listProbe.Count(), 1);
    EXPECT_EQ(coinProbe.Count(), 1);
    EXPECT_EQ(oldInt->Get<std::int32_t>(), 5);  // the old object is left as it was
}

// One entry that cannot be read back falls back to the stat's registered value, is logged by key and
// is left as it is; the rest of the table loads and the save loop starts.
TEST_F(PlayerStatsLoadTest, AnUnreadableEntryFallsBackToTheDefaultAndTheStartGoesOn) {
    // One bad entry: store writes it under key, and expectDefault checks that the registered value
    // is what PlayerStats returns.
    struct Case {
        const char* name;
        const char* key;
        std::function<void()> store;
        std::function<void()> expectDefault;
    };
    // For the three number cases the default also differs from a truncated value: 300 cut to 8
    // bits would be 44, not 3. For the text "5" under Int the value proves nothing, as the default
    // is 5 too; there the logged error shows the fallback.
    const Case cases[] = {
        {"byte beyond 8 bits", "Byte", [] { Prefs::SetInt("Byte", 300); },
         [] { EXPECT_EQ(PlayerStats::Get<std::uint8_t>("Byte"), 3); }},
        {"short beyond 16 bits", "Short", [] { Prefs::SetInt("Short", 40000); },
         [] { EXPECT_EQ(PlayerStats::Get<std::int16_t>("Short"), -3); }},
        {"negative unsigned short", "UShort", [] { Prefs::SetInt("UShort", -1); },
         [] { EXPECT_EQ(PlayerStats::Get<std::uint16_t>("UShort"), 4); }},
        {"list text not JSON", "IntList", [] { Prefs::SetString("IntList", "{\"_list\":[1,"); },
         [] { EXPECT_EQ(PlayerStats::Get<IntList>("IntList")->Count(), 0u); }},
        {"dictionary of the wrong shape", "Dict",
         [] { Prefs::SetString("Dict", R"({"_keys":[1],"_values":[1]})"); },
         [] { EXPECT_EQ(PlayerStats::Get<Dict>("Dict")->Count(), 0u); }},
        {"coin text not a model", "Coins", [] { Prefs::SetString("Coins", "[]"); },
         [] { EXPECT_EQ(PlayerStats::Get<ScientificFloat>("Coins")->Prefix(), 0.0f); }},
        {"entry of another type", "Int", [] { Prefs::SetString("Int", "5"); },
         [] { EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 5); }},
        {"text entry of another type", "String", [] { Prefs::SetInt("String", 1); },
         [] { EXPECT_EQ(PlayerStats::Get<std::string>("String"), "a"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Removes the bad entry of the previous pass, which would otherwise log a second error in
        // this one.
        Prefs::DeleteAll();
        c.store();
        Prefs::SetInt64("Long", 99);  // a later stat that still loads
        auto table = EveryKind();
        // Taken before Init, to be compared with what the table holds afterwards.
        const auto before = table->At(c.key);

        ASSERT_NO_THROW(Init(table));

        c.expectDefault();
        EXPECT_EQ(PlayerStats::Get<std::int64_t>("Long"), 99);
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error,
                                     std::string("[PlayerStats] [InitializeFromLocal]: The stored entry \"") +
                                         c.key + "\" cannot be read"),
                  1u);
        // Together with the count above, this shows that the bad key gave the only error and the
        // other stats loaded without one.
        EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 1u);
        // Even a scalar stat keeps its object here, since only a successful read replaces it.
        EXPECT_EQ(table->At(c.key), before);
        // Stays clean, so the next save does not overwrite the unreadable entry with the default.
        EXPECT_FALSE(before->IsDirty());
        EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));
    }
    // The bad entry is kept until the stat is written again.
    EXPECT_EQ(Prefs::GetInt("String", -1), 1);
}

TEST_F(PlayerStatsLoadTest, AFloatListHoldingNaNIsStoredAsNullAndFallsBackOnTheNextStart) {
    Init(EveryKind());
    // JSON has no NaN, so the element is written as null.
    PlayerStats::Get<FloatList>("FloatList")->Add(std::numeric_limits<float>::quiet_NaN());
    PlayerStats::SaveDirtyStats();
    EXPECT_EQ(Prefs::GetString("FloatList"), R"({"_list":[1.5,null]})");

    Restart();
    ASSERT_NO_THROW(Init(EveryKind()));
    // The whole list falls back, not just the null element. Dropping the null would also leave 1.5
    // alone, so it is the error below that tells the two apart.
    EXPECT_EQ(PlayerStats::Get<FloatList>("FloatList")->Items(), (std::vector<float>{1.5f}));
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "\"FloatList\" cannot be read"), 1u);
}

TEST_F(PlayerStatsLoadTest, AKindWithoutAnEntryFormEndsInitializeAndStartsNoSaveLoop) {
    // Builds a new table at each call, so the second Init does not start from objects the first
    // one has handled.
    const auto table = [] {
        return std::make_shared<StatDictionary>(StatDictionary{
            {"Before", std::make_shared<IntStat>(0, 10, 1)},
            {"Wide", std::make_shared<ULongStat>(0u, 10u, 2u)},
            {"After", std::make_shared<StringStat>("x")},
        });
    };
    // First start: writing the default has no form.
    ExpectInvalidCast([&] { Init(table()); });
    // Entries are written in table order: Before was done when Wide failed, and After was never
    // reached.
    EXPECT_TRUE(Prefs::HasKey("Before"));
    EXPECT_FALSE(Prefs::HasKey("Wide"));
    EXPECT_FALSE(Prefs::HasKey("After"));
    // The loop starts only once the whole table has been loaded.
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(kLoopKey));

    // An entry under its key: reading has no form either.
    Prefs::SetInt("Before", 4);
    Prefs::SetString("After", "stored");
    // With an entry present, Init takes the reading path for Wide instead of writing its default.
    Prefs::SetUInt64("Wide", 5u);
    auto second = table();
    const auto after = second->At("After");
    ExpectThrowWithMessage<InvalidCastException>([&] { Init(second); },
                                                 "Wrong Type UInt64 in default player data dictionary ");
    // What was loaded before the error is not rolled back, and PlayerStats answers from this table
    // although Initialize threw.
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Before"), 4);
    EXPECT_EQ(second->At("After"), after);
    // The stored text was not read, because the load stopped one stat earlier.
    EXPECT_EQ(PlayerStats::Get<std::string>("After"), "x");
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(kLoopKey));
    // A kind without an entry form is reported by the exception alone; the log is used for entries
    // that cannot be read.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace storetest
