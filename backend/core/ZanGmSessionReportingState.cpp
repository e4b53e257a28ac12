/*
 * Holds the two session signals in process state and passes the queued records and the delta count
 * straight to and from the preference store. Nothing read from the store is cached, so each getter
 * reflects the stored entry at the time of the call.
 */
#include "backend/core/ZanGmSessionReportingState.h"

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"

namespace ZantraGM {
namespace {

struct SessionReportingState {
    engine::Event<> playerDataIsDirty;
    engine::Event<> maintenanceActivated;
};

SessionReportingState& State() {
    static engine::ProcessLocal<SessionReportingState> state;
    return *state;
}

}  // namespace

engine::Event<>& ZanGmSessionReportingState::PlayerDataIsDirty() {
    return State().playerDataIsDirty;
}

engine::Event<>& ZanGmSessionReportingState::MaintenanceActivated() {
    return State().maintenanceActivated;
}

SentSessionDataContainer ZanGmSessionReportingState::GetSentSessionDataContainer() {
    const std::string text = engine::Prefs::GetString(SentSessionDataKey, "{}");
    return SentSessionDataContainer::FromLibraryJson(text);
}

// Replaces the whole queue and does not check the text. A text the container cannot parse is
// stored all the same and fails at the next GetSentSessionDataContainer.
void ZanGmSessionReportingState::SetSentSessionData(const std::string& text) {
    engine::Prefs::SetString(SentSessionDataKey, text);
}

// The count is kept as the store's own unsigned 64-bit entry, so every value survives exactly.
std::uint64_t ZanGmSessionReportingState::RemotePlayerDataDiffCount() {
    return engine::Prefs::GetUInt64(RemotePlayerDataDiffCountKey, 0);
}

void ZanGmSessionReportingState::SetRemotePlayerDataDiffCount(std::uint64_t value) {
    engine::Prefs::SetUInt64(RemotePlayerDataDiffCountKey, value);
}

}  // namespace ZantraGM
