#pragma once

#include "backend/core/SentSessionDataContainer.h"
#include "engine/core/Event.h"

namespace ZantraGM {

// Session reporting of the backend client: the process-wide part that the statistics store reads, the
// player-data-dirty signal and the reader of the queued session records.
class ZanGmSessionReporting {
  public:
    // Raised on the main thread when the answer to a session upload says that the server's copy of the
    // player data takes over.
    static engine::Event<>& PlayerDataIsDirty();

    // The queued session records, read from the preference entry "gmSentSessionData" ("{}" when none
    // is stored). engine::JsonFormError, to the caller, when the stored text cannot be read.
    static SentSessionDataContainer GetSentSessionDataContainer();
};

}  // namespace ZantraGM
