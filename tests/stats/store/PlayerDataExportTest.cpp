/*
 * Pins the JSON text that the store writes for its table: member order, number forms, which stats
 * are left out and which converter writes them. A test builds a table, hands it to
 * PlayerStats::Initialize, changes values through the store or the table, and compares the result
 * of Export. The store is process-wide state, so Initialize has to come before Set and Export, and
 * the last test checks the answer without it. Text is compared whole where order or number form
 * counts, and parsed first where single members do.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/text/Culture.h"
#include "tests/stats/store/PlayerDataFixture.h"

namespace storetest {
namespace {

using engine::Json;

class PlayerDataExportTest : public PlayerDataTest {};

constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kULongMax = std::numeric_limits<std::uint64_t>::max();

// A small table with one stat of every kind, the unsigned 64-bit one included. The store has no
// preference form for that one, so the load fails at it, after the table is in place.
std::shared_ptr<StatDictionary> GoldenTable() {
    auto table = EveryKind();
    table->Add("ULong", std::make_shared<ULongStat>(0u, kULongMax, kULongMax));
    return table;
}

void InitGolden(const std::shared_ptr<StatDictionary>& table) {
    // The exception is expected and does not undo the start: the table is already in place, so
    // Set, Get and Export work on it afterwards.
    EXPECT_THROW(PlayerStats::Initialize(table, GameSettings(), true), InvalidCastException);
}

TEST_F(PlayerDataExportTest, GoldenExportOfEveryKindInTableOrder) {
    auto table = GoldenTable();
    InitGolden(table);
    // Short, UShort and FloatList are not set here, so their expected -3, 4 and [1.5] come from
    // the table itself.
    PlayerStats::Set<std::int32_t>("Int", 42);
    // Must come out as 0.1; widened to double first, the same float would print as
    // 0.10000000149011612.
    PlayerStats::Set<float>("Float", 0.1f);
    PlayerStats::Set<std::string>("String", "5449:1 \"q\"");
    PlayerStats::Set<bool>("Bool", true);
    PlayerStats::Set<std::int64_t>("Long", kLongMax);
    // A date is exported as its tick count, for this one 3155378975999999999.
    PlayerStats::Set<engine::DateTime>("Date", engine::DateTime::MaxValue());
    PlayerStats::Set<std::uint8_t>("Byte", 255);
    // The sum is not the double nearest to 0.3. It needs 17 significant digits,
    // 0.30000000000000004, to read back as the same value.
    PlayerStats::Set<double>("Double", 0.1 + 0.2);
    PlayerStats::Set<std::uint32_t>("UInt", 4000000000u);
    // Changes the list that Get hands out, with no Set afterwards; the export must still show the
    // 3.
    PlayerStats::Get<IntList>("IntList")->Add(3);
    PlayerStats::Get<Dict>("Dict")->Set("a", 1);

    // Compared as text, since parsing could hide a changed member order or number form. Coins has
    // no text yet and is written as "".
    EXPECT_EQ(Export(),
              R"({"Int":42,"Float":0.1,"String":"5449:1 \"q\"","Bool":true,"Long":9223372036854775807,)"
              R"("Date":3155378975999999999,"Byte":255,"Double":0.30000000000000004,"Short":-3,"UShort":4,)"
              R"("UInt":4000000000,"IntList":{"_list":[3]},"FloatList":{"_list":[1.5]},)"
              R"("Dict":{"_keys":["a"],"_values":[1]},"Coins":"","ULong":18446744073709551615})");

    // A whole float keeps its fraction mark; the coin amount is a nested object once it has a text.
    PlayerStats::Set<float>("Float", 10.0f);
    PlayerStats::Set<ScientificFloat>("Coins", std::make_shared<ScientificFloat>(1.5f, 3));
    const Json data = Json::parse(Export());
    EXPECT_EQ(data["Float"].dump(), "10.0");
    EXPECT_EQ(data["Coins"].dump(), R"({"_prefix":1.5,"_power":3})");
}

TEST_F(PlayerDataExportTest, NumbersAreWrittenTheSameInEveryCulture) {
    auto table = GoldenTable();
    InitGolden(table);
    PlayerStats::Set<float>("Float", 2.5f);
    PlayerStats::Set<double>("Double", -1234.5);
    // Taken before the culture changes, as the text to compare with.
    const std::string invariant = Export();
    engine::Culture::SetCurrent(engine::Culture(",", ".", "\xE2\x88\x92"));
    EXPECT_EQ(Export(), invariant);
    // The comma after the number pins its end, so 2.50 would not pass for 2.5.
    EXPECT_NE(invariant.find(R"("Float":2.5,)"), std::string::npos);
    EXPECT_NE(invariant.find(R"("Double":-1234.5,)"), std::string::npos);
}

TEST_F(PlayerDataExportTest, NotANumberAndInfinitiesAreNamedStrings) {
    auto table = GoldenTable();
    InitGolden(table);
    // The stat is replaced in the table that the store already holds, so the next export sees it
    // without another Initialize.
    table->Set("Float", std::make_shared<FloatStat>(-1.0f, 10.0f, std::numeric_limits<float>::quiet_NaN()));
    // The range reaches both infinities, so -Infinity lies within it.
    table->Set("Double", std::make_shared<DoubleStat>(-std::numeric_limits<double>::infinity(),
                                                      std::numeric_limits<double>::infinity(),
                                                      -std::numeric_limits<double>::infinity()));
    const Json data = Json::parse(Export());
    EXPECT_EQ(data["Float"], "NaN");
    EXPECT_EQ(data["Double"], "-Infinity");
    table->Set("Double", std::make_shared<DoubleStat>(0.0, std::numeric_limits<double>::infinity(),
                                                      std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Json::parse(Export())["Double"], "Infinity");
}

TEST_F(PlayerDataExportTest, SkipLocalDataLeavesOutTheStatsThatAreNotSynced) {
    auto table = std::make_shared<StatDictionary>(StatDictionary{
        {"Level", std::make_shared<IntStat>(0, 100, 1)},
        {"Local", std::make_shared<IntStat>(0, 100, 2, false)},
        {"Name", std::make_shared<StringStat>("", false)},
        // Made with syncR false, synced all the same.
        {"CoinAmount", std::make_shared<CoinStat>("", false)},
    });
    PlayerStats::Initialize(table, GameSettings(), true);
    // Local and Name drop out because of their false sync flag; CoinAmount stays although it was
    // made with the same flag.
    EXPECT_EQ(Export(true), R"({"Level":1,"CoinAmount":""})");
    EXPECT_EQ(Export(false), R"({"Level":1,"Local":2,"Name":"","CoinAmount":""})");
}

// Writes every IntStat as a text, and claims nothing else.
class IntAsTextConverter final : public JsonConverter {
  public:
    // The pointer form of dynamic_cast gives null for another kind of stat, which turns into
    // false; the reference form would throw.
    bool CanConvert(const BaseStat& value) const override { return dynamic_cast<const IntStat*>(&value); }
    Json WriteJson(BaseStat& value) const override { return "#" + value.StringValue(); }
    std::shared_ptr<BaseStat> ReadJson(const Json&) const override { return nullptr; }
};

TEST_F(PlayerDataExportTest, TheSettingsDecideFormattingAndWhichConverterWrites) {
    auto table = std::make_shared<StatDictionary>(StatDictionary{
        {"Level", std::make_shared<IntStat>(0, 100, 1)},
        {"On", std::make_shared<BoolStat>(true)},
    });
    JsonSerializerSettings settings;
    settings.formatting = Formatting::Indented;
    // Level is claimed by the first converter and becomes "#1", while the first one refuses On,
    // which is written as plain true.
    settings.Converters = {std::make_shared<IntAsTextConverter>(), std::make_shared<BaseStatConverter>()};
    PlayerStats::Initialize(table, settings, true);
    EXPECT_EQ(Export(), "{\n  \"Level\": \"#1\",\n  \"On\": true\n}");

    // Without converters every stat is written in the store's own form.
    PlayerStats::Initialize(table, {}, true);
    EXPECT_EQ(Export(), R"({"Level":1,"On":true})");

    EXPECT_EQ(BaseStatConverter().ReadJson(Json(1)), nullptr);
}

TEST_F(PlayerDataExportTest, BeforeInitializeThereIsNoTextAndAnErrorLine) {
    // Starts with a text of its own, so the test shows that a failed call empties the output and
    // does not just leave it alone.
    std::string text = "stale";
    EXPECT_FALSE(PlayerStats::TryGetPlayerDataAsJsonString(true, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(engine::Log::Count(
                  engine::LogType::Error,
                  "[PlayerStats] [TryGetPlayerDataAsJsonString]: Player Stats is NOT initialized yet!"),
              1u);
}

}  // namespace
}  // namespace storetest
