#pragma once

#include "backend/core/JsonMembers.h"
#include "backend/core/SentSessionData.h"
#include "backend/core/SentSessionDataCollection.h"

namespace ZantraGM::detail {

using engine::Json;

// The two JSON forms of session records. The engine's form writes a record without delta as "r":"",
// the general JSON library's form as "r":null; both read either.
enum class SessionForm { Engine, Library };

Json RecordToJson(const SentSessionData& record, SessionForm form);
SentSessionData RecordFromJson(const Json& value);

// The collection object: {"impressionDataList":[...]} in the engine's form, {"SentImpressionDataList":[...]}
// in the library's.
Json CollectionToJson(const SentSessionDataCollection& collection, SessionForm form);
SentSessionDataCollection CollectionFromJson(const Json& value, SessionForm form);

}  // namespace ZantraGM::detail
