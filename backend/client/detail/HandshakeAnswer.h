#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/core/ZanGmGameSettings.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmPlayerProperties.h"
#include "engine/core/DateTime.h"
#include "engine/json/JsonUtility.h"

namespace ZantraGM::detail {

// A handshake answer that the client cannot apply as a whole. The message names the member and never
// carries a key, a token or decoded content.
class MalformedAnswer : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The server's copy of the player data, opened and read.
struct RemotePlayerDataAnswer {
    std::string Data;
    std::uint64_t DiffCount = 0;
    bool IsDirty = false;
};

// Everything a handshake answer asks the client to change, read and checked before any of it is
// applied. A member the answer leaves out (or sends as null) is none.
struct HandshakeAnswer {
    std::int64_t PlayerId = 0;
    std::optional<bool> IsMaintenance;
    std::optional<int> ExperimentId;
    int ExperimentVariant = 0;
    std::optional<std::string> Token;
    std::optional<bool> IsTestDevice;
    // Present only when the answer carries both lists.
    std::optional<ZanGmPlayerProperties::PropertyLists> PlayerProperties;
    // The server's record, to be overlaid onto the current settings.
    ZanGmGameSettings GameSettings;
    std::optional<engine::DateTime> ServerTime;
    // Present only when remote player data stays on after the overlay and the answer carries a copy.
    std::optional<RemotePlayerDataAnswer> RemotePlayerData;
};

// Reads the whole answer. `currentKey` is the payload key held now; a usable token in the answer
// replaces it for the answer's own envelopes, as applying the token would. `properties` reads the
// property lists (none: the lists are not read). `currentSettings` are the settings the answer's record
// is overlaid onto, which decide whether the player data is read. MalformedAnswer for:
//   "playerId" missing, not a whole number or 0;
//   "isMaintenance" or "gmPlayerDataIsDirty" not a boolean; "isTestDevice" not convertible to one;
//   "experimentId" or "experimentVariant" not convertible to a 32-bit integer;
//   "token" not a text that can make a payload key;
//   "playerProperties" not a text, or one that cannot be opened or is not a JSON object;
//   "gameSettings" missing or not a settings object (as text or as an object);
//   "serverTime" not a 64-bit whole number of milliseconds within the calendar;
//   "remotePlayerData" (when read) not a text, sent without any payload key, not an envelope of an
//   object, or without a "data" text.
HandshakeAnswer ReadHandshakeAnswer(const engine::Json& parameters,
                                    const std::optional<ZanGmConfig::PayloadKey>& currentKey,
                                    const ZanGmPlayerProperties* properties,
                                    const ZanGmGameSettings& currentSettings);

}  // namespace ZantraGM::detail
