/*
 * Pins down the text forms and list handling of the session records that wait to be sent. Records
 * are collected per mediation type in a container, which is written in the library form, while the
 * request body and the impression totals use the engine form. The two forms differ in field names
 * and in how they write an absent text, so the expected strings are exact. The container hands out
 * shared pointers to its lists, so several tests check who sees a change made through such a
 * pointer, and that the one shared empty list stays empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "backend/core/ImpressionDataContainer.h"
#include "backend/core/SentSessionDataCollection.h"
#include "backend/core/SentSessionDataContainer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ZantraGM;

// Leaves the delta unset, so r has no value and c is 0. Tests use this to tell an absent delta
// from an empty one.
SentSessionData Record(std::string key, std::int32_t duration = 30) {
    SentSessionData record;
    record.SetKey(std::move(key));
    record.SetDuration(duration);
    record.SetImpressionData("{}");
    return record;
}

// Goes through the setter for the delta, which compacts the text, so comparisons with such a
// record see the compacted form.
SentSessionData Patched(std::string key, std::string patch, std::uint64_t count) {
    SentSessionData record = Record(std::move(key));
    record.SetRemotePlayerDataDiff(patch);
    record.SetRemotePlayerDataCount(count);
    return record;
}

class SessionRecordsTest : public testsupport::EngineTest {};

// The three forms as the backend and the stored preference entries hold them.
TEST_F(SessionRecordsTest, FormsMatchTheStoredAndSentTextsByteForByte) {
    // Ad group and revenue are left unset here: the engine form still writes them, as an empty
    // text and as 0.0 with its decimal point.
    ImpressionDataContainer impressions;
    ImpressionData banner;
    banner.SetAdNetwork("NaN");
    banner.SetAdUnitFormat("BANNER");
    banner.SetWatchCount(3);
    impressions.impressionDataList.push_back(banner);
    EXPECT_EQ(impressions.ToEngineJson(),
              R"({"impressionDataList":[{"g":"","n":"NaN","f":"BANNER","c":3,"r":0.0}]})");

    // The engine form has no null for texts: the unset delta comes out as "r":"".
    SentSessionDataCollection body;
    body.impressionDataList->push_back(Record("42_1000"));
    EXPECT_EQ(body.ToEngineJson(),
              R"({"impressionDataList":[{"k":"42_1000","d":30,"i":"{}","r":"","c":0}]})");

    // The library form keeps the difference: the same unset delta comes out as "r":null, and the
    // inner list is named SentImpressionDataList.
    SentSessionDataContainer queue;
    queue.AddSessionData(MediationType::Max, Record("42_1000"));
    EXPECT_EQ(
        queue.ToLibraryJson(),
        R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[{"k":"42_1000","d":30,"i":"{}","r":null,"c":0}]}}})");
}

TEST_F(SessionRecordsTest, ADeltaIsStoredCompactedAndWrittenAlikeInBothForms) {
    const SentSessionData record =
        Patched("7_5", "{\"Energy\": [ 12.5, 14 ], \"Name\": [ \"a b\", \"a c\" ]}", 4);
    // The blanks after the colons, commas and brackets are gone by the time the value is stored,
    // while those inside "a b" and "a c" remain. Neither writer has to compact again.
    ASSERT_TRUE(record.RemotePlayerDataDiff().has_value());
    EXPECT_EQ(*record.RemotePlayerDataDiff(), R"({"Energy":[12.5,14],"Name":["a b","a c"]})");

    SentSessionDataCollection body;
    body.impressionDataList->push_back(record);
    SentSessionDataContainer queue;
    queue.AddSessionData(MediationType::Max, record);
    // The delta is itself JSON carried as a text, so its quotes appear escaped. Once a delta is
    // present, r and c read the same in both forms.
    const std::string r = R"("r":"{\"Energy\":[12.5,14],\"Name\":[\"a b\",\"a c\"]}","c":4)";
    EXPECT_NE(body.ToEngineJson().find(r), std::string::npos) << body.ToEngineJson();
    EXPECT_NE(queue.ToLibraryJson().find(r), std::string::npos) << queue.ToLibraryJson();
}

TEST_F(SessionRecordsTest, QueueRoundTripKeepsTypeOrderAndEveryField) {
    // 18446744073709551615 fits neither a signed 64-bit integer nor a double exactly, so reading
    // the count through either type would change it.
    const std::uint64_t maxCount = std::numeric_limits<std::uint64_t>::max();
    SentSessionDataContainer queue;
    queue.AddSessionData(MediationType::IronSource, Record("0_900", 1));
    queue.AddSessionData(MediationType::Max, Patched("42_1000", "[1,2]", maxCount));
    // Added after Max, yet it joins the existing IronSource entry: the queue has two entries, and
    // IronSource keeps the first place it got from its first record.
    queue.AddSessionData(MediationType::IronSource, Record("0_901", 2));

    const std::string text = queue.ToLibraryJson();
    const auto read = SentSessionDataContainer::FromLibraryJson(text);
    // Writing the queue again must give the same text, which covers type order, record order and
    // each written field in one comparison.
    EXPECT_EQ(read.ToLibraryJson(), text);
    ASSERT_EQ(read.SentSessionDataCollectionByMediationType().size(), 2u);
    EXPECT_EQ(read.SentSessionDataCollectionByMediationType()[0].first, MediationType::IronSource);
    EXPECT_EQ(read.GetFirstOrDefaultMediationType(), MediationType::IronSource);
    const auto max = read.GetSentSessionDataCollectionByMediationType(MediationType::Max);
    ASSERT_EQ(max->size(), 1u);
    EXPECT_EQ((*max)[0], Patched("42_1000", "[1,2]", maxCount));
    // A null delta has to come back as no value, not as an empty text, or the next write would
    // turn null into "".
    EXPECT_FALSE(
        (*read.GetSentSessionDataCollectionByMediationType(MediationType::IronSource))[0].r.has_value());
}

// A missing map, a null map and an empty map all read as a queue without records, so the caller
// needs no special case for them.
TEST_F(SessionRecordsTest, EmptyQueueTextGivesTheClientTypeAndTheSharedEmptyList) {
    for (const char* text : {"{}", R"({"SentSessionDataCollectionByMediationType":null})",
                             R"({"SentSessionDataCollectionByMediationType":{}})"}) {
        const auto queue = SentSessionDataContainer::FromLibraryJson(text);
        EXPECT_TRUE(queue.SentSessionDataCollectionByMediationType().empty()) << text;
        EXPECT_EQ(queue.GetFirstOrDefaultMediationType(), MediationType::Max) << text;
        const auto list = queue.GetSentSessionDataCollectionByMediationType(MediationType::Max);
        EXPECT_TRUE(SentSessionDataCollection::IsEmptyList(list)) << text;
        // Both sides are shared pointers, so this compares identity: a type without an entry gets
        // the one shared list, not a fresh empty one.
        EXPECT_EQ(list, SentSessionDataCollection::Empty().impressionDataList) << text;
    }
    // A type whose list is empty does not count as holding records.
    const auto queue = SentSessionDataContainer::FromLibraryJson(
        R"({"SentSessionDataCollectionByMediationType":{"IronSource":{"SentImpressionDataList":[]},"Max":{}}})");
    // IronSource stands first but holds nothing, and Max has no list at all. The search passes
    // over both and falls back to Max.
    EXPECT_EQ(queue.GetFirstOrDefaultMediationType(), MediationType::Max);
    EXPECT_TRUE(queue.GetSentSessionDataCollectionByMediationType(MediationType::Max)->empty());
}

TEST_F(SessionRecordsTest, RemovingTheLastRecordAndClearingEmptySessionsDropsTheType) {
    SentSessionDataContainer queue;
    queue.AddSessionData(MediationType::Max, Record("42_1000"));
    queue.AddSessionData(MediationType::IronSource, Record("0_1"));
    // The getter returns the entry's own list, so clearing it here empties the queue's records.
    // The type itself stays in the map until ClearEmptySessions runs.
    queue.GetSentSessionDataCollectionByMediationType(MediationType::Max)->clear();
    queue.ClearEmptySessions();
    EXPECT_EQ(
        queue.ToLibraryJson(),
        R"({"SentSessionDataCollectionByMediationType":{"IronSource":{"SentImpressionDataList":[{"k":"0_1","d":30,"i":"{}","r":null,"c":0}]}}})");
    queue.GetSentSessionDataCollectionByMediationType(MediationType::IronSource)->pop_back();
    queue.ClearEmptySessions();
    // With the last type gone the map is written as an empty object, one of the texts that read
    // back as an empty queue.
    EXPECT_EQ(queue.ToLibraryJson(), R"({"SentSessionDataCollectionByMediationType":{}})");
}

// The first list given for a type becomes that type's list, shared with the caller. A list given
// for a type that already has one is only a source to copy from.
TEST_F(SessionRecordsTest, AddSessionDataListSharesANewTypesListAndCopiesIntoAnExistingOne) {
    SentSessionDataContainer queue;
    auto list = std::make_shared<SentSessionDataCollection::List>();
    list->push_back(Record("a"));
    queue.AddSessionDataList(MediationType::IronSource, list);
    list->push_back(Record("b"));  // the caller's list is the entry's list
    EXPECT_EQ(queue.GetSentSessionDataCollectionByMediationType(MediationType::IronSource), list);
    EXPECT_EQ(queue.GetSentSessionDataCollectionByMediationType(MediationType::IronSource)->size(), 2u);

    // Appending a list to an existing entry, even the entry's own list, appends copies.
    queue.AddSessionDataList(MediationType::IronSource, list);
    // The source and the target are the same vector here: a, b becomes a, b, a, b. The append has
    // to cope with its source growing and possibly moving in memory while it is copied.
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[2].k, "a");
    EXPECT_EQ((*list)[3].k, "b");

    auto other = std::make_shared<SentSessionDataCollection::List>();
    other->push_back(Record("c"));
    queue.AddSessionDataList(MediationType::IronSource, other);
    other->push_back(Record("d"));
    // Four records plus the copy of c. The later d went into the caller's list alone, since this
    // type already had its own list.
    EXPECT_EQ(list->size(), 5u);
}

// The shared empty list is handed to callers whose type has no entry, so a record added to it
// would show up in other containers too.
TEST_F(SessionRecordsTest, NothingIsEverAddedToTheSharedEmptyList) {
    SentSessionDataContainer queue;
    // This is the risky case: a new type normally adopts the list it is given. Were that done
    // here, the record x added next would land in the shared list.
    queue.AddSessionDataList(MediationType::Max, SentSessionDataCollection::Empty().impressionDataList);
    queue.AddSessionData(MediationType::Max, Record("x"));
    // Appends the entry's own list to itself, so the single record x becomes two.
    queue.AddSessionDataList(MediationType::Max,
                             queue.GetSentSessionDataCollectionByMediationType(MediationType::Max));
    EXPECT_TRUE(SentSessionDataCollection::Empty().impressionDataList->empty());
    EXPECT_EQ(queue.GetSentSessionDataCollectionByMediationType(MediationType::Max)->size(), 2u);
}

TEST_F(SessionRecordsTest, ClearRemoteDataClearsEveryDeltaInPlaceAndKeepsTheRest) {
    SentSessionDataContainer queue;
    queue.AddSessionData(MediationType::IronSource, Patched("1_1", "{\"a\":[1]}", 1));
    queue.AddSessionData(MediationType::Max, Patched("1_2", "{\"a\":[1,2]}", 2));
    queue.AddSessionData(MediationType::Max, Record("1_3", 7));
    // Sets each delta to an empty text and its count to 0. The record 1_3 never had a delta, yet
    // its r changes from null to "" as well, while keys, durations and impression texts are
    // untouched.
    queue.ClearRemoteData();
    EXPECT_EQ(
        queue.ToLibraryJson(),
        R"({"SentSessionDataCollectionByMediationType":{"IronSource":{"SentImpressionDataList":[{"k":"1_1","d":30,"i":"{}","r":"","c":0}]},)"
        R"("Max":{"SentImpressionDataList":[{"k":"1_2","d":30,"i":"{}","r":"","c":0},{"k":"1_3","d":7,"i":"{}","r":"","c":0}]}}})");
}

TEST_F(SessionRecordsTest, ContainerConstructorTakesTheMapOrNoneAndRejectsARepeatedType) {
    EXPECT_TRUE(SentSessionDataContainer(std::nullopt).SentSessionDataCollectionByMediationType().empty());
    // The map type is a sequence of pairs, so it can hold the same type twice. The constructor has
    // to reject that, because lookups by type expect one entry for each.
    SentSessionDataContainer::CollectionMap twice{{MediationType::Max, {}}, {MediationType::Max, {}}};
    EXPECT_THROW(SentSessionDataContainer{twice}, std::invalid_argument);
}

// The engine form is a flat list with no mediation type. Members the record does not know, such as
// extra, are skipped.
TEST_F(SessionRecordsTest, OlderQueueIsReadFromTheEngineForm) {
    const auto collection = SentSessionDataCollection::FromEngineJson(
        R"({"impressionDataList":[{"k":"0_5","d":12,"i":"{}","r":"","c":0},{"k":"0_6","d":1,"i":"x","extra":true}]})");
    ASSERT_EQ(collection.impressionDataList->size(), 2u);
    // A present empty text and a missing member stay distinct on reading: the first record gets
    // "", the second below gets no value.
    EXPECT_EQ((*collection.impressionDataList)[0].r, std::optional<std::string>(""));
    EXPECT_EQ((*collection.impressionDataList)[1].d, 1);
    EXPECT_FALSE((*collection.impressionDataList)[1].r.has_value());
    // A missing list and a null list both give a usable empty list, so the pointer can be followed
    // without a check.
    for (const char* empty : {"{}", R"({"impressionDataList":null})"}) {
        EXPECT_TRUE(SentSessionDataCollection::FromEngineJson(empty).impressionDataList->empty()) << empty;
    }
}

TEST_F(SessionRecordsTest, ImpressionTotalsReadBackFromTheEngineForm) {
    const std::string text =
        R"({"impressionDataList":[{"g":"","n":"Net","f":"REWARDED_VIDEO","c":2,"r":12.5}]})";
    const auto totals = ImpressionDataContainer::FromEngineJson(text);
    ASSERT_EQ(totals.impressionDataList.size(), 1u);
    EXPECT_EQ(totals.impressionDataList[0].AdRevenue(), 12.5);
    // Also shows that revenue keeps its fraction and that the members are written in the order in
    // which they were read.
    EXPECT_EQ(totals.ToEngineJson(), text);
    EXPECT_TRUE(ImpressionDataContainer::FromEngineJson("{}").impressionDataList.empty());
    // Numbers given as texts are not converted: "3" for the count is an error, not 3.
    EXPECT_THROW(ImpressionDataContainer::FromEngineJson(R"({"impressionDataList":[{"c":"3"}]})"),
                 engine::JsonFormError);
}

// All these failures surface as one exception type, so a caller needs a single handler for
// damaged, mistyped and oversized texts alike.
TEST_F(SessionRecordsTest, UnreadableQueueTextsRaiseAFormError) {
    // 200 nested arrays, which the case below wraps in one more object. That case and the
    // oversized one are valid JSON under an unknown member, so it is the limits on depth and size
    // that reject them.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"SentSessionDataCollectionByMediationType\":"},
        {"not an object", "[]"},
        {"map not an object", R"({"SentSessionDataCollectionByMediationType":[]})"},
        {"unknown mediation name", R"({"SentSessionDataCollectionByMediationType":{"Other":{}}})"},
        {"list not an array",
         R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":{}}}})"},
        {"record not an object",
         R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[3]}}})"},
        {"duration beyond 32 bits",
         R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[{"d":3000000000}]}}})"},
        {"negative count",
         R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[{"c":-1}]}}})"},
        {"key not a text",
         R"({"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[{"k":5}]}}})"},
        {"nested too deeply", R"({"x":)" + deep + "}"},
        {"too large", "{\"x\":\"" + std::string(16 * 1024 * 1024, 'a') + "\"}"},
    };
    // 3000000000 is above the 32-bit maximum of 2147483647 and -1 is below the range of an
    // unsigned count. Both must raise instead of wrapping to another number.
    for (const auto& c : cases) {
        EXPECT_THROW(SentSessionDataContainer::FromLibraryJson(c.text), engine::JsonFormError) << c.name;
    }
}

}  // namespace
