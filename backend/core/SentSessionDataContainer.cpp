/*
 * Keeps unsent session records in a vector of mediation types and their lists, searched linearly,
 * and converts it to and from stored text. The adding methods first call Find, then append to the
 * list found or open a new entry at the end, which keeps a type from occurring twice. Lists are
 * held by shared pointer, so a list handed out or taken in is the queued one itself and edits show
 * on both sides. OwnList keeps the shared empty list out of this.
 */
#include "backend/core/SentSessionDataContainer.h"

#include <algorithm>
#include <stdexcept>

#include "backend/core/detail/SessionJson.h"

namespace ZantraGM {
namespace {

constexpr const char* kMapKey = "SentSessionDataCollectionByMediationType";

// The general JSON library writes enumeration keys by member name.
const char* MediationName(MediationType type) {
    switch (type) {
        case MediationType::Invalid:
            return "Invalid";
        case MediationType::IronSource:
            return "IronSource";
        case MediationType::Max:
            return "Max";
    }
    // Reached by any value without a case above; ToLibraryJson then throws instead of storing a
    // key that could not be read back.
    throw std::invalid_argument("mediation type " + std::to_string(static_cast<int>(type)) + " has no name");
}

MediationType MediationFromName(const std::string& name) {
    for (const auto type : {MediationType::Invalid, MediationType::IronSource, MediationType::Max}) {
        // Comparing against MediationName keeps both directions in step; case counts, so "max" is
        // refused.
        if (name == MediationName(type)) return type;
    }
    throw engine::JsonFormError("unknown mediation type \"" + name + "\"");
}

// Appending into the shared empty list would hand records to every caller of Empty(); the entry gets a
// list of its own first.
void OwnList(SentSessionDataCollection& collection) {
    if (!collection.impressionDataList ||
        SentSessionDataCollection::IsEmptyList(collection.impressionDataList)) {
        collection.impressionDataList = std::make_shared<SentSessionDataCollection::List>();
    }
}

}  // namespace

SentSessionDataContainer::SentSessionDataContainer(std::optional<CollectionMap> map) {
    if (!map) return;
    for (auto& [type, collection] : *map) {
        // Looks through the entries already taken over, so for Max, IronSource, Max the third pair
        // throws.
        if (Find(type)) {
            throw std::invalid_argument(std::string("mediation type ") + MediationName(type) +
                                        " occurs twice");
        }
        // The collection's constructor replaces a null list by a new one, so each entry made here
        // starts with a list.
        map_.emplace_back(type, SentSessionDataCollection(std::move(collection.impressionDataList)));
    }
}

SentSessionDataCollection* SentSessionDataContainer::Find(MediationType type) {
    for (auto& [key, collection] : map_)
        if (key == type) return &collection;
    return nullptr;
}

const SentSessionDataCollection* SentSessionDataContainer::Find(MediationType type) const {
    for (const auto& [key, collection] : map_)
        if (key == type) return &collection;
    return nullptr;
}

MediationType SentSessionDataContainer::GetFirstOrDefaultMediationType() const {
    for (const auto& [type, collection] : map_)
        if (collection.impressionDataList && !collection.impressionDataList->empty()) return type;
    return MediationType::Max;
}

std::shared_ptr<SentSessionDataContainer::List>
SentSessionDataContainer::GetSentSessionDataCollectionByMediationType(MediationType type) const {
    if (const auto* collection = Find(type)) return collection->impressionDataList;
    // A caller can recognise this list with IsEmptyList; records added to it would not reach the
    // queue.
    return SentSessionDataCollection::Empty().impressionDataList;
}

void SentSessionDataContainer::AddSessionData(MediationType type, SentSessionData record) {
    if (auto* collection = Find(type)) {
        OwnList(*collection);
        collection->impressionDataList->push_back(std::move(record));
        return;
    }
    SentSessionDataCollection collection;
    collection.impressionDataList->push_back(std::move(record));
    map_.emplace_back(type, std::move(collection));
}

void SentSessionDataContainer::AddSessionDataList(MediationType type, std::shared_ptr<List> list) {
    if (auto* collection = Find(type)) {
        if (!list || list->empty()) return;
        OwnList(*collection);
        // Copied first: the list may be the entry's own.
        const List records = *list;
        // With [a, b] queued and `list` being that same list, the result is [a, b, a, b].
        collection->impressionDataList->insert(collection->impressionDataList->end(), records.begin(),
                                               records.end());
        return;
    }
    // The entry adopts the caller's list without copying it, so later appends show there too; null
    // or the shared empty list is swapped for a new one.
    SentSessionDataCollection collection(std::move(list));
    OwnList(collection);
    map_.emplace_back(type, std::move(collection));
}

void SentSessionDataContainer::ClearEmptySessions() {
    // A null list counts as empty. Whoever still holds a dropped list keeps it, but it no longer
    // belongs to the queue.
    std::erase_if(map_, [](const auto& entry) {
        return !entry.second.impressionDataList || entry.second.impressionDataList->empty();
    });
}

void SentSessionDataContainer::ClearRemoteData() {
    for (auto& [type, collection] : map_) {
        if (!collection.impressionDataList) continue;
        // Records change inside the shared lists, so other holders see the deltas gone too.
        for (auto& record : *collection.impressionDataList) record.ClearRemoteData();
    }
}

std::string SentSessionDataContainer::ToLibraryJson() const {
    engine::Json byType = engine::Json::object();
    for (const auto& [type, collection] : map_) {
        byType[MediationName(type)] = detail::CollectionToJson(collection, detail::SessionForm::Library);
    }
    engine::Json root = engine::Json::object();
    root[kMapKey] = std::move(byType);
    return root.dump();
}

SentSessionDataContainer SentSessionDataContainer::FromLibraryJson(std::string_view text) {
    const auto root = JsonMembers::ParseObject(text, "session record queue");
    const auto it = root.find(kMapKey);
    if (it == root.end() || it->is_null()) return SentSessionDataContainer();
    JsonMembers::RequireObject(*it, std::string("member \"") + kMapKey + "\"");
    CollectionMap map;
    map.reserve(it->size());
    for (const auto& entry : it->items()) {
        // One unknown name or bad record throws out of the loop, so no partly read queue is
        // returned.
        map.emplace_back(MediationFromName(entry.key()),
                         detail::CollectionFromJson(entry.value(), detail::SessionForm::Library));
    }
    return SentSessionDataContainer(std::move(map));
}

}  // namespace ZantraGM
