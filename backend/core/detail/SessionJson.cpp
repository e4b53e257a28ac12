/*
 * Turns session records and their collections into JSON and back, in either of two forms that
 * differ in the list's member name and in how a missing r is written. The collection functions
 * pass each list item through the record functions, and ListKey gives writer and reader the same
 * name, so text must be read in the form it was written in.
 */
#include "backend/core/detail/SessionJson.h"

#include <utility>

namespace ZantraGM::detail {
namespace {

const char* ListKey(SessionForm form) {
    return form == SessionForm::Engine ? "impressionDataList" : "SentImpressionDataList";
}

}  // namespace

Json RecordToJson(const SentSessionData& record, SessionForm form) {
    Json j = Json::object();
    j["k"] = record.k;
    j["d"] = record.d;
    j["i"] = record.i;
    if (record.r) {
        j["r"] = *record.r;
    } else if (form == SessionForm::Engine) {
        j["r"] = "";
    } else {
        j["r"] = nullptr;
    }
    j["c"] = record.c;
    return j;
}

SentSessionData RecordFromJson(const Json& value) {
    JsonMembers::RequireObject(value, "a session record");
    SentSessionData record;
    JsonMembers::ReadText(value, "k", record.k);
    JsonMembers::ReadValue(value, "d", record.d);
    JsonMembers::ReadText(value, "i", record.i);
    JsonMembers::ReadText(value, "r", record.r);
    JsonMembers::ReadValue(value, "c", record.c);
    return record;
}

Json CollectionToJson(const SentSessionDataCollection& collection, SessionForm form) {
    Json list = Json::array();
    // An absent list is written as an empty array, so the member is present in either form.
    if (collection.impressionDataList) {
        for (const auto& record : *collection.impressionDataList) list.push_back(RecordToJson(record, form));
    }
    Json j = Json::object();
    j[ListKey(form)] = std::move(list);
    return j;
}

SentSessionDataCollection CollectionFromJson(const Json& value, SessionForm form) {
    // Null, or an object without the list, gives a default collection; another kind of value
    // throws. The code below relies on a default collection already holding a list.
    if (value.is_null()) return SentSessionDataCollection();
    JsonMembers::RequireObject(value, "a session record collection");
    SentSessionDataCollection collection;
    const auto it = value.find(ListKey(form));
    if (it == value.end() || it->is_null()) return collection;
    if (!it->is_array()) {
        throw engine::JsonFormError(std::string("member \"") + ListKey(form) + "\": an array was expected");
    }
    collection.impressionDataList->reserve(it->size());
    for (const auto& item : *it) collection.impressionDataList->push_back(RecordFromJson(item));
    return collection;
}

}  // namespace ZantraGM::detail
