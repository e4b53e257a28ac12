/*
 * Gives access to the signal that the player data is dirty and reads the queued session records
 * from the preference store, parsing them afresh on each call.
 */
#include "backend/core/ZanGmSessionReporting.h"

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"

namespace ZantraGM {
namespace {

constexpr const char* kSentSessionDataKey = "gmSentSessionData";

struct SessionReportingState {
    engine::Event<> playerDataIsDirty;
};

// The reset hook is registered once, on first use. It assigns a fresh record in place, so
// references to the event stay valid across a reset.
SessionReportingState& State() {
    static SessionReportingState state;
    static const bool registered =
        engine::ProcessState::RegisterReset([] { State() = SessionReportingState(); });
    (void)registered;
    return state;
}

}  // namespace

engine::Event<>& ZanGmSessionReporting::PlayerDataIsDirty() {
    return State().playerDataIsDirty;
}

SentSessionDataContainer ZanGmSessionReporting::GetSentSessionDataContainer() {
    const std::string text = engine::Prefs::GetString(kSentSessionDataKey, "{}");
    return SentSessionDataContainer::FromLibraryJson(text);
}

}  // namespace ZantraGM
