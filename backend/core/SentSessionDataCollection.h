#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/core/SentSessionData.h"

namespace ZantraGM {

// The session records of one advert-mediation type. A value: copying it shares its list.
//
// Two JSON forms: the engine's form, the upload body and the queue of the older client version,
// {"impressionDataList":[{"k":"42_1000","d":30,"i":"{}","r":"","c":0}]} (a record without delta writes
// "r":""), and the general JSON library's form inside the stored queue (SentSessionDataContainer), which
// names the list "SentImpressionDataList" and writes a record without delta with "r":null.
struct SentSessionDataCollection {
    using List = std::vector<SentSessionData>;

    std::shared_ptr<List> impressionDataList = std::make_shared<List>();

    SentSessionDataCollection() = default;
    // Shares the given list; none gives a new empty one.
    explicit SentSessionDataCollection(std::shared_ptr<List> list);

    const std::shared_ptr<List>& SentImpressionDataList() const { return impressionDataList; }

    // The one collection handed out for a mediation type without records; nothing may be added to it.
    static const SentSessionDataCollection& Empty();
    // Whether `list` is the list of Empty().
    static bool IsEmptyList(const std::shared_ptr<List>& list);

    // The engine's JSON form, compact.
    std::string ToEngineJson() const;
    // Reads the engine's JSON form; a missing or null list reads as empty. engine::JsonFormError for a
    // text that is not such a form, too large, or with a member of the wrong kind or range.
    static SentSessionDataCollection FromEngineJson(std::string_view text);
};

}  // namespace ZantraGM
