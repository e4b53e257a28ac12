#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/core/SentSessionData.h"
#include "backend/core/SentSessionDataCollection.h"
#include "foundation/device/MediationType.h"

namespace ZantraGM {

using ZantraUtils::Models::MediationType;

// The queue of session records not yet accepted by the backend, grouped by advert-mediation type in
// insertion order. Stored in the general JSON library's form, mediation types by name:
// {"SentSessionDataCollectionByMediationType":{"Max":{"SentImpressionDataList":[{"k":"42_1000","d":30,
// "i":"{}","r":null,"c":0}]}}}; the text "{}" reads as an empty queue.
class SentSessionDataContainer {
  public:
    using List = SentSessionDataCollection::List;
    // Insertion-ordered; each mediation type at most once.
    using CollectionMap = std::vector<std::pair<MediationType, SentSessionDataCollection>>;

    // An empty queue.
    SentSessionDataContainer() = default;
    // Takes the map; none gives an empty one. std::invalid_argument when a type occurs twice.
    explicit SentSessionDataContainer(std::optional<CollectionMap> map);

    const CollectionMap& SentSessionDataCollectionByMediationType() const { return map_; }

    // The first type, in map order, with at least one record; else the client's own type, Max.
    MediationType GetFirstOrDefaultMediationType() const;
    // The type's list itself (removing from it changes the queue), or the shared empty list of
    // SentSessionDataCollection::Empty() when the type has no entry.
    std::shared_ptr<List> GetSentSessionDataCollectionByMediationType(MediationType type) const;
    // Appends to the type's list; a type without entry gets one with a new list.
    void AddSessionData(MediationType type, SentSessionData record);
    // Appends all records to the type's list; a type without entry gets one whose list is `list` itself.
    void AddSessionDataList(MediationType type, std::shared_ptr<List> list);
    // Drops every type whose list is empty.
    void ClearEmptySessions();
    // Clears the delta of every queued record in place (SentSessionData::ClearRemoteData).
    void ClearRemoteData();

    // The general JSON library's form, compact.
    std::string ToLibraryJson() const;
    // Reads the library's form; engine::JsonFormError for a text that is not one (not JSON, too large,
    // an unknown mediation type name, a member of the wrong kind or range).
    static SentSessionDataContainer FromLibraryJson(std::string_view text);

  private:
    SentSessionDataCollection* Find(MediationType type);
    const SentSessionDataCollection* Find(MediationType type) const;

    CollectionMap map_;
};

}  // namespace ZantraGM
