/*
 * Stores a record's delta through the compactor and clears it together with its number, leaving an
 * empty text rather than none.
 */
#include "backend/core/SentSessionData.h"

#include "backend/core/JSONExtensions.h"

namespace ZantraGM {

void SentSessionData::SetRemotePlayerDataDiff(std::string_view value) {
    r = JSONExtensions::CompressString(value);
}

void SentSessionData::ClearRemoteData() {
    SetRemotePlayerDataDiff("");
    c = 0;
}

}  // namespace ZantraGM
