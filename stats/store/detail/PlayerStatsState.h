#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/log/ZanLog.h"
#include "stats/store/JsonSerializerSettings.h"
#include "stats/store/StatDictionary.h"

namespace ZantraGM::YolStats::detail {

// The process-wide state of PlayerStats, shared by the files that implement it.
struct PlayerStatsState {
    // The caller's table; absent until Initialize.
    std::shared_ptr<StatDictionary> stats;
    // Keys the import of the server's copy loaded during the current initialisation; the local load
    // skips those that are synced.
    std::vector<std::string> populatedStats;
    JsonSerializerSettings serializerSettings;
    // Set when the server's copy takes over; ends the save loop. Cleared by Initialize.
    bool playerDataWillBeOverridenByRemote = false;
    engine::Event<> dirtyStatsSaved;
    ZantraLog::ZanLog log{"PlayerStats", ZantraLog::DebugLevels::Debug};
};

// Made on first use; a process-state reset starts it afresh.
PlayerStatsState& State();

}  // namespace ZantraGM::YolStats::detail
