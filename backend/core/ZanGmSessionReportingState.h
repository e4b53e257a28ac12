#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend/core/SentSessionDataContainer.h"
#include "engine/core/Event.h"

namespace ZantraGM {

// Session reporting of the backend client: how long the player really plays, the paid advert impressions
// of the session and, with remote player data on, every change of the synced player statistics as a
// JSON delta of the server's copy. Records wait in the preference store ("gmSentSessionData") until the
// backend accepts them; accepted records are then confirmed by their keys.
//
// This is its static part (the preference entries, the two signals, the queue reader and writer, the
// delta count), which the handshake and the statistics store use. The reporting itself, made once per
// process by the reporting facade, is ZanGmSessionReporting (backend/reporting), since it reaches the
// statistics store and the client.
class ZanGmSessionReportingState {
  public:
    // Preference entries.
    static constexpr std::string_view SessionDurationKey = "gmSessionDuration";
    static constexpr std::string_view RawImpressionDataKey = "gmRawImpressionData";
    static constexpr std::string_view SentSessionDataKey = "gmSentSessionData";
    static constexpr std::string_view UpdatedSessionDataKeysKey = "gmUpdatedSessionDataKeys";
    static constexpr std::string_view RemotePlayerDataDiffCountKey = "gmRemotePlayerDataDiffCount";
    static constexpr std::string_view SentImpressionDataKey = "gmSentImpressionData";
    static constexpr std::string_view SessionMigrationCompletedKey = "_sessionMigrationCompleted";
    // Where an unreadable queue text is kept when reporting starts a fresh queue, so that it is not lost.
    static constexpr std::string_view UnreadableSentSessionDataKey = "gmSentSessionDataUnreadable";

    // Raised on the main thread when the answer to a session upload says that the server's copy of the
    // player data takes over (its member "gmPlayerDataIsDirty" is true).
    static engine::Event<>& PlayerDataIsDirty();
    // Raised on the main thread when the answer to a session upload reports maintenance ("isMaintenance"
    // is true).
    static engine::Event<>& MaintenanceActivated();

    // The queued session records, read from the preference entry "gmSentSessionData" ("{}" when none
    // is stored). engine::JsonFormError, to the caller, when the stored text cannot be read.
    static SentSessionDataContainer GetSentSessionDataContainer();
    // Stores the queue text (the general JSON library's form of the container).
    static void SetSentSessionData(const std::string& text);
    // The number of player-data deltas made on this device; 0 when none is stored.
    static std::uint64_t RemotePlayerDataDiffCount();
    static void SetRemotePlayerDataDiffCount(std::uint64_t value);

  protected:
    ZanGmSessionReportingState() = default;
};

}  // namespace ZantraGM
