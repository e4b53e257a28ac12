/*
 * Follows the server's copy of the player data into the store. A remote start only registers the
 * table; the handshake then replays queued deltas over the copy, loads its synced members, writes
 * them to the preferences, and lets the local load supply the rest before the save loop runs. If
 * the import fails, one exception line is logged, the copy becomes "{}" and the device's values
 * are used instead. Preferences and queue must be filled before the handshake, and probes attached
 * between RemoteStart and Handshake, because the import can replace stat objects. The last tests
 * cover round trips and the conversion of text to values.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "foundation/scheduling/CoroutineController.h"
#include "tests/stats/store/PlayerDataFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace storetest {
namespace {

using engine::Json;
using engine::Prefs;
using testsupport::stats::ChangedProbe;
using ZantraCoroutine::CoroutineController;

// Name of the save loop's coroutine. Whether it runs tells the tests if the store has finished its
// start.
constexpr const char* kLoopKey = "PlayerStatsSaveLoop";

class PlayerDataImportTest : public PlayerDataTest {};

// Level and Int synced, Local not; what the device kept from an earlier session: Level 3, Int 4, Local 5.
std::shared_ptr<StatDictionary> SmallTable() {
    // Level and IntList stand ahead of Int and FloatList, the members that the failure cases
    // break, so an import that stopped halfway would have touched the first two.
    return std::make_shared<StatDictionary>(StatDictionary{
        {"Level", std::make_shared<IntStat>(0, 100, 1)},
        {"IntList", std::make_shared<ListStat<std::int32_t>>("")},
        {"Int", std::make_shared<IntStat>(0, 100, 0)},
        {"FloatList", std::make_shared<ListStat<float>>("")},
        {"Local", std::make_shared<IntStat>(0, 100, 0, false)},
    });
}

void KeepEarlierSession() {
    // The values differ from the table's defaults and from the copies used below, so a result
    // shows its source: for Level, 1 is the default, 3 the device and 9 the server.
    Prefs::SetInt("Level", 3);
    Prefs::SetInt("Int", 4);
    Prefs::SetInt("Local", 5);
}

TEST_F(PlayerDataImportTest, RemoteStartWaitsForTheHandshakeThenLoadsTheServersCopyBeforeTheLocalLoad) {
    KeepEarlierSession();
    auto table = SmallTable();
    RemoteStart(table);
    EXPECT_FALSE(Prefs::HasKey("IntList"));  // nothing loaded or written yet
    EXPECT_FALSE(CoroutineController::IsCoroutineRunning(kLoopKey));
    // Holding the old stat keeps it alive, so its address cannot be reused and the comparison
    // after the handshake is reliable.
    const auto oldLevel = table->At("Level");

    Handshake(R"({"Level":9,"IntList":{"_list":[7,8]},"Local":77})");

    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 9);
    // The import also writes the value to the preferences, over the 3 from the earlier session.
    EXPECT_EQ(Prefs::GetInt("Level", -1), 9);
    EXPECT_NE(table->At("Level"), oldLevel);  // replaced, as a preference read does
    EXPECT_EQ(PlayerStats::Get<IntList>("IntList")->Items(), (std::vector<std::int32_t>{7, 8}));
    // The "-" fallback tells a key that was never written from one with a stored text.
    EXPECT_EQ(Prefs::GetString("IntList", "-"), R"({"_list":[7,8]})");
    // Stats the copy does not hold, and the stats that are not synced, come from the device.
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 4);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Local"), 5);
    // The copy's 77 reached neither the stat nor the preferences, since Local is not synced.
    EXPECT_EQ(Prefs::GetInt("Local", -1), 5);
    // Neither the copy nor the device had this list, so the local load writes out its empty
    // default.
    EXPECT_EQ(Prefs::GetString("FloatList", "-"), R"({"_list":[]})");
    for (const auto& [key, stat] : *table) EXPECT_FALSE(stat->IsDirty()) << key;
    // With no queued deltas, the copy stays exactly as the handshake delivered it, the unsynced
    // Local included.
    EXPECT_EQ(ZanGm::RemotePlayerData(), R"({"Level":9,"IntList":{"_list":[7,8]},"Local":77})");
    EXPECT_EQ(ImportFailures(), 0u);
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));
}

TEST_F(PlayerDataImportTest, ImportRaisesNoChangedAndKeepsListenersOfTextBackedStats) {
    auto table = SmallTable();
    RemoteStart(table);
    // The probes hang on the objects that are in the table before the import. Afterwards they show
    // which of them are still in use.
    ChangedProbe level(table->At("Level"));
    ChangedProbe list(table->At("IntList"));
    Handshake(R"({"Level":9,"IntList":{"_list":[1]}})");
    EXPECT_EQ(level.Count(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 9);
    PlayerStats::Get<IntList>("IntList")->Add(2);
    EXPECT_EQ(list.Count(), 1);  // re-seeded in place: the stat object kept its listeners
    PlayerStats::Set<std::int32_t>("Level", 10);
    EXPECT_EQ(level.Count(), 0);  // the old object left the table
}

TEST_F(PlayerDataImportTest, NoImportWhenTheHandshakeTurnsRemoteDataOffOrTheCopyIsEmpty) {
    // One way to skip the import per pass: first the handshake turns remote data off although the
    // copy holds Level 9, then remote data is on but the copy is empty.
    for (const bool remoteEnabled : {false, true}) {
        SCOPED_TRACE(remoteEnabled);
        // The second pass must not meet the store or the preferences of the first.
        engine::Engine::ResetProcessState();
        Prefs::DeleteAll();
        KeepEarlierSession();
        RemoteStart(SmallTable());
        Handshake(remoteEnabled ? "{}" : R"({"Level":9})", remoteEnabled);
        EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 3);
        EXPECT_EQ(Prefs::GetInt("Level", -1), 3);
        // Skipping is not a failure: nothing is logged, and the local load and the save loop go
        // ahead.
        EXPECT_EQ(ImportFailures(), 0u);
        EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));
    }
}

TEST_F(PlayerDataImportTest, AHandshakeAlreadyDoneImportsInsideInitialize) {
    KeepEarlierSession();
    // Player id and copy are set before the store starts, and no Initialized event is raised
    // afterwards. Level 9 right after RemoteStart therefore shows that Initialize imported by
    // itself.
    ZanGm::SetPlayerId(42);
    ZanGm::SetRemotePlayerData(R"({"Level":9})");
    RemoteStart(SmallTable());
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 9);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 4);
}

TEST_F(PlayerDataImportTest, QueuedDeltasReplayInAscendingCountAcrossMediationTypes) {
    // Each delta carries only its own step, so replaying out of order gives another result.
    const std::string v1 = R"({"Level":1,"IntList":{"_list":[]}})";
    const std::string v2 = R"({"Level":2,"IntList":{"_list":[1]}})";
    const std::string v3 = R"({"Level":3,"IntList":{"_list":[1,2]}})";
    const std::string v4 = R"({"Level":4,"IntList":{"_list":[1,2]}})";
    const std::string v5 = R"({"Level":5,"IntList":{"_list":[1,2,3]}})";
    // Sorted by count, the replay is 5 (v1 to v2), 7 (v2 to v3), then the two records with 9 in
    // queue order (v3 to v4, v4 to v5). The queue lists 7 ahead of 5, so queue order alone would
    // go wrong. The records with no delta or an empty one add no step and must not count as
    // failures.
    Queue({
        {MediationType::IronSource, 7, Delta(v2, v3)},
        {MediationType::IronSource, 0, std::nullopt},  // a record without delta
        {MediationType::Max, 5, Delta(v1, v2)},
        {MediationType::Max, 6, ""},  // a delta that was cleared
        // Equal counts, as after the backend restarted its count: queue order decides.
        {MediationType::Max, 9, Delta(v3, v4)},
        {MediationType::Invalid, 9, Delta(v4, v5)},
    });
    RemoteStart(SmallTable());
    // The copy is the state before the first delta, so the whole chain has to apply to reach v5.
    Handshake(v1);

    EXPECT_EQ(ImportFailures(), 0u);
    // The replayed result is kept as the new copy, not just loaded into the stats.
    EXPECT_EQ(ZanGm::RemotePlayerData(), v5);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 5);
    EXPECT_EQ(PlayerStats::Get<IntList>("IntList")->Items(), (std::vector<std::int32_t>{1, 2, 3}));
}

// One way for an import to fail: the server's copy, the queue stored beside it, and what the log
// line must mention.
struct FailureCase {
    const char* name;
    const char* copy;
    const char* queue;   // the stored queue text; empty: none
    const char* logged;  // part of the logged message
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerDataImportFailureTest : public PlayerDataTest,
                                    public ::testing::WithParamInterface<FailureCase> {};

// Every copy starts with members that would load (Level, IntList), so a half-done import would show.
const FailureCase kFailures[] = {
    {"NullMember", R"({"Level":9,"IntList":{"_list":[7]},"Int":null})", "",
     R"(member "Int": a null value has no text)"},
    {"FractionForAnInt", R"({"Level":9,"IntList":{"_list":[7]},"Int":1.5})", "",
     R"(member "Int": Input string was not in a correct format.)"},
    {"BeyondInt32", R"({"Level":9,"IntList":{"_list":[7]},"Int":2147483648})", "",
     R"(member "Int": Value was either too large or too small for an Int32.)"},
    {"NotAnObject", R"([{"Level":9}])", "", "is not a JSON object"},
    {"NotJson", R"({"Level":9,)", "", "not a JSON text"},
    {"DeltaThatDoesNotApply", R"({"Level":9,"IntList":{"_list":[7]}})",
     R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[)"
     R"({"k":"42_1","d":1,"i":"{}","r":"{\"Gone\":{\"x\":[1,2]}}","c":1}]}}})",
     "Gone"},
    {"UnreadableQueue", R"({"Level":9})", "{\"SentSessionDataCollectionByMediationType\":", ""},
    {"ListTextThatDoesNotRead", R"({"Level":9,"IntList":{"_list":[7]},"FloatList":{"_list":"x"}})", "",
     R"(member "FloatList")"},
};

// Runs once per entry of kFailures. Whether the copy, a member or the queue is at fault, the
// outcome has to be the same as if the server had sent nothing, apart from the log line.
TEST_P(PlayerDataImportFailureTest, FailedImportLeavesNoServerValueAndFallsBackToTheLocalLoad) {
    const FailureCase& c = GetParam();
    KeepEarlierSession();
    // An empty queue text leaves the key unset, which is not the same as storing an empty string.
    if (*c.queue) Prefs::SetString("gmSentSessionData", c.queue);
    auto table = SmallTable();
    RemoteStart(table);
    // IntList is re-seeded in place by an import, so this probe stays on the object in use and
    // would notice an event from the import or from its undoing.
    ChangedProbe probe(table->At("IntList"));

    Handshake(c.copy);

    // Exactly one line per failure. For UnreadableQueue the expected part is empty, which find
    // matches in every message, so there just the count is checked.
    EXPECT_EQ(ImportFailures(c.logged), 1u);
    // The copy is dropped together with the import, so values that could not be loaded do not stay
    // behind as the server's state.
    EXPECT_EQ(ZanGm::RemotePlayerData(), "{}");
    // Every stat from the device: none of the copy's values, none of its members written.
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 3);
    EXPECT_EQ(Prefs::GetInt("Level", -1), 3);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Int"), 4);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Local"), 5);
    // The device had no IntList, so the stat ends up empty and not with the copy's 7.
    EXPECT_TRUE(PlayerStats::Get<IntList>("IntList")->Items().empty());
    EXPECT_EQ(Prefs::GetString("IntList", "-"), R"({"_list":[]})");
    EXPECT_EQ(probe.Count(), 0);
    EXPECT_TRUE(CoroutineController::IsCoroutineRunning(kLoopKey));
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerDataImportFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayerDataImportTest, AKindWithoutPreferenceFormFailsTheImportAndThenTheLocalLoad) {
    KeepEarlierSession();
    auto table = SmallTable();
    // Added last, so the local load has dealt with the other stats by the time it reaches this
    // one.
    table->Add("Big", std::make_shared<ULongStat>(0u, 10u, 1u));
    RemoteStart(table);
    // The import's own failure is logged and does not escape. The exception that comes out of the
    // handshake is from the local load that follows.
    EXPECT_THROW(Handshake(R"({"Level":9,"Big":2})"), InvalidCastException);
    EXPECT_EQ(ImportFailures(R"(member "Big": Wrong Type UInt64 in default player data dictionary )"), 1u);
    EXPECT_EQ(ZanGm::RemotePlayerData(), "{}");
    // The local load ran up to the stat it cannot keep either.
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 3);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Local"), 5);
    EXPECT_EQ(Prefs::GetInt("Level", -1), 3);
}

TEST_F(PlayerDataImportTest, UnknownAndUnsyncedMembersAreIgnoredWithoutALogLine) {
    KeepEarlierSession();
    RemoteStart(SmallTable());
    // A null fails the import when the table has that member, as the NullMember case shows. Here
    // Gone is not in the table, so its value does not matter.
    Handshake(R"({"Gone":null,"Removed":{"x":1},"Local":77,"Level":9})");
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception), 0u);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 9);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Local"), 5);
    EXPECT_EQ(Prefs::GetInt("Local", -1), 5);
    EXPECT_FALSE(Prefs::HasKey("Gone"));
}

TEST_F(PlayerDataImportTest, ImportedValuesAreClampedIntoTheRegisteredRange) {
    auto table = std::make_shared<StatDictionary>(StatDictionary{
        {"Level", std::make_shared<IntStat>(0, 100, 1)},
        {"Energy", std::make_shared<FloatStat>(0.0f, 150.0f, 15.0f)},
        {"Short", std::make_shared<ShortStat>(-10, 10, 0)},
        {"Date", std::make_shared<DateStat>(kLaunch.Ticks())},
    });
    RemoteStart(table);
    // Each value can be read as its type but lies outside the range: Level 250 becomes 100, Energy
    // -3.5 becomes 0, Short -32768 (the lowest 16-bit value) becomes -10, and Date -5 becomes 0
    // ticks.
    Handshake(R"({"Level":250,"Energy":-3.5,"Short":-32768,"Date":-5})");
    EXPECT_EQ(ImportFailures(), 0u);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), 100);
    // The preferences get the clamped value, not the 250 from the copy.
    EXPECT_EQ(Prefs::GetInt("Level", -1), 100);
    EXPECT_EQ(PlayerStats::Get<float>("Energy"), 0.0f);
    EXPECT_EQ(PlayerStats::Get<std::int16_t>("Short"), -10);
    EXPECT_EQ(PlayerStats::Get<engine::DateTime>("Date").Ticks(), 0);
    // The import replaces the Level object, so this checks that the registered range went along to
    // the new one.
    EXPECT_EQ(PlayerStats::GetMax<std::int32_t>("Level"), 100);
}

TEST_F(PlayerDataImportTest, FractionsReadBackInACommaDecimalCulture) {
    // The comma marks the fraction here and the dot groups digits, whereas JSON writes the
    // fraction with a dot. The import must carry 1234.5 across that difference without losing its
    // fraction.
    engine::Culture::SetCurrent(engine::Culture(",", ".", "\xE2\x88\x92"));
    auto table = std::make_shared<StatDictionary>(StatDictionary{
        {"Energy", std::make_shared<FloatStat>(-1e6f, 1e6f, 0.0f)},
        {"Ratio", std::make_shared<DoubleStat>(-1e308, 1e308, 0.0)},
        {"Tiny", std::make_shared<DoubleStat>(-1.0, 1.0, 0.0)},
        {"Level", std::make_shared<IntStat>(-100, 100, 0)},
        {"Distances", std::make_shared<ListStat<float>>("")},
    });
    RemoteStart(table);
    Handshake(
        R"({"Energy":1234.5,"Ratio":-2.5e+300,"Tiny":1.5e-7,"Level":-7,"Distances":{"_list":[0.1,2.5]}})");
    EXPECT_EQ(ImportFailures(), 0u);
    EXPECT_EQ(PlayerStats::Get<float>("Energy"), 1234.5f);
    EXPECT_EQ(PlayerStats::Get<double>("Ratio"), -2.5e300);
    EXPECT_EQ(PlayerStats::Get<double>("Tiny"), 1.5e-7);
    EXPECT_EQ(PlayerStats::Get<std::int32_t>("Level"), -7);
    EXPECT_EQ(PlayerStats::Get<FloatList>("Distances")->Items(), (std::vector<float>{0.1f, 2.5f}));
    // The export stays in JSON's own number form.
    EXPECT_EQ(
        Export(),
        R"({"Energy":1234.5,"Ratio":-2.5e+300,"Tiny":1.5e-07,"Level":-7,"Distances":{"_list":[0.1,2.5]}})");
}

// Every kind with values that are easy to lose on the way (64-bit extremes, a date's ticks, binary
// fractions, not-a-number): what the export writes, the import reads back, and exporting again gives
// the same text.
TEST_F(PlayerDataImportTest, ExportReadsBackThroughTheImportToTheSameValues) {
    // A tick is 100 nanoseconds and a millisecond has 10,000 of them, so the extra 4567 ticks
    // would vanish if the date were rounded to milliseconds on the way.
    const engine::DateTime when = engine::DateTime(engine::DateTime(2023, 5, 6, 7, 8, 9, 123).Ticks() + 4567);
    // Builds a new table per call, so the second device shares no stat objects with the first and
    // its values can only come from the import.
    const auto table = [] {
        auto t = EveryKind();
        // The range covers the full 64 bits, so the lowest value set below is not clamped.
        t->Set("Long", std::make_shared<LongStat>(std::numeric_limits<std::int64_t>::min(),
                                                  std::numeric_limits<std::int64_t>::max(), 0));
        t->Add("Inf", std::make_shared<DoubleStat>(0.0, std::numeric_limits<double>::infinity(), 0.0));
        return t;
    };
    PlayerStats::Initialize(table(), GameSettings(), true);
    PlayerStats::Set<std::int32_t>("Int", 99);
    PlayerStats::Set<std::string>("String", "5449:1");
    PlayerStats::Set<bool>("Bool", true);
    PlayerStats::Set<std::int64_t>("Long", std::numeric_limits<std::int64_t>::min());
    PlayerStats::Set<engine::DateTime>("Date", when);
    PlayerStats::Set<std::uint8_t>("Byte", 200);
    PlayerStats::Set<double>("Double", 0.1 + 0.2);
    PlayerStats::Set<std::uint16_t>("UShort", 65535);
    PlayerStats::Set<std::uint32_t>("UInt", 4000000000u);
    PlayerStats::Set<double>("Inf", std::numeric_limits<double>::infinity());
    PlayerStats::Get<FloatList>("FloatList")->Add(1.0f / 3.0f);
    PlayerStats::Get<Dict>("Dict")->Set("k", -2);
    PlayerStats::Set<ScientificFloat>("Coins", std::make_shared<ScientificFloat>(9.99f, 12));
    PlayerStats::Set<float>("Float", std::numeric_limits<float>::quiet_NaN());
    const std::string exported = Export();
    ASSERT_NE(exported.find(R"("Date":)" + std::to_string(when.Ticks())), std::string::npos);

    // A new device: nothing stored, the server's copy holds the export.
    Restart();
    // The first store wrote its values to the preferences. Left there, the local load could supply
    // them and hide an import that did nothing.
    Prefs::DeleteAll();
    RemoteStart(table());
    Handshake(exported);

    EXPECT_EQ(ImportFailures(), 0u);
    EXPECT_EQ(PlayerStats::Get<engine::DateTime>("Date").Ticks(), when.Ticks());
    // The tick count needs a 64-bit preference; a date of 2023 is far beyond 32 bits.
    EXPECT_EQ(Prefs::GetInt64("Date", -1), when.Ticks());
    EXPECT_EQ(PlayerStats::Get<std::int64_t>("Long"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(PlayerStats::Get<std::uint32_t>("UInt"), 4000000000u);
    EXPECT_EQ(PlayerStats::Get<double>("Double"), 0.1 + 0.2);
    // NaN is not equal to itself, so EXPECT_EQ would fail even on a correct result.
    EXPECT_TRUE(std::isnan(PlayerStats::Get<float>("Float")));
    EXPECT_EQ(PlayerStats::Get<double>("Inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(PlayerStats::Get<FloatList>("FloatList")->Items().back(), 1.0f / 3.0f);
    EXPECT_EQ(PlayerStats::Get<ScientificFloat>("Coins")->Power(), 12);
    // Comparing the whole text again covers the kinds that have no check of their own above, such
    // as Byte, UShort and Dict.
    EXPECT_EQ(Export(), exported);
}

TEST_F(PlayerDataImportTest, NotANumberTravelsAsItsNameAndComesBack) {
    auto table = std::make_shared<StatDictionary>(StatDictionary{
        {"Energy", std::make_shared<FloatStat>(0.0f, 10.0f, 1.0f)},
        {"Ratio", std::make_shared<DoubleStat>(-1.0, 1.0, 0.0)},
    });
    RemoteStart(table);
    Handshake(R"({"Energy":"NaN","Ratio":"-Infinity"})");
    EXPECT_EQ(ImportFailures(), 0u);
    // NaN passes through the range 0 to 10 unchanged, and the preference keeps it as well.
    EXPECT_TRUE(std::isnan(PlayerStats::Get<float>("Energy")));
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("Energy", 0.0f)));
    EXPECT_EQ(PlayerStats::Get<double>("Ratio"), -1.0);  // clamped like any value
    // NaN goes out under its name again, while the clamped Ratio is an ordinary number by now.
    EXPECT_EQ(Export(), R"({"Energy":"NaN","Ratio":-1.0})");
}

TEST_F(PlayerDataImportTest, TextConvertsToEachValueTypeInTheCurrentCulture) {
    using testsupport::stats::ExpectInvalidCast;
    // Spaces around a number are accepted and so is a leading plus, but a string value further
    // down keeps its spaces.
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<std::int32_t>(" -12 "), -12);
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<std::int32_t>("+5"), 5);
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<std::uint64_t>("18446744073709551615"),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<std::int64_t>("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    // The comma groups digits and the exponent applies last: 1000.5 times 10 is 10005.
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<float>("1,000.5e1"), 10005.0f);
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<bool>(" tRuE "), true);
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<bool>("FALSE"), false);
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<std::string>(" a,b "), " a,b ");
    // A fraction mark is refused for an integer even when the value is whole, and a bool takes its
    // words but not digits. Both are format errors, unlike the overflows below.
    EXPECT_THROW(PlayerStats::LoadValueFromJsonString<std::int32_t>("1.0"), engine::FormatError);
    EXPECT_THROW(PlayerStats::LoadValueFromJsonString<bool>("1"), engine::FormatError);
    testsupport::stats::ExpectThrowWithMessage<OverflowException>(
        [] { PlayerStats::LoadValueFromJsonString<std::uint8_t>("256"); },
        "Value was either too large or too small for a Byte.");
    // Too long even for 64 bits, yet still reported as an overflow of the target type and not as a
    // format error.
    testsupport::stats::ExpectThrowWithMessage<OverflowException>(
        [] { PlayerStats::LoadValueFromJsonString<std::int16_t>("99999999999999999999"); },
        "Value was either too large or too small for an Int16.");
    // A minus sign is valid number text, so a negative value for an unsigned type counts as out of
    // range.
    testsupport::stats::ExpectThrowWithMessage<OverflowException>(
        [] { PlayerStats::LoadValueFromJsonString<std::uint32_t>("-1"); },
        "Value was either too large or too small for a UInt32.");
    // DateTime has no conversion from text, although the import accepts a Date member given as a
    // tick count.
    ExpectInvalidCast([] { PlayerStats::LoadValueFromJsonString<engine::DateTime>("5"); });

    engine::Culture::SetCurrent(engine::Culture(",", "."));
    // With the separators swapped, the dot groups and the comma marks the fraction, so the text is
    // read by the current culture and not by a fixed one.
    EXPECT_EQ(PlayerStats::LoadValueFromJsonString<double>("1.234,5"), 1234.5);
}

}  // namespace
}  // namespace storetest
