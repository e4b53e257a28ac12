/*
 * Holds the table behind TempStats in one static state, empty until Initialize puts a table there.
 * The header's typed reads and writes go through Stats(), whose null check turns early use into
 * std::logic_error.
 */
#include "stats/store/TempStats.h"

#include "engine/core/ProcessState.h"

namespace ZantraGM::YolStats {

namespace {
struct TempStatsState {
    std::shared_ptr<StatDictionary> stats;
    // The component's logger; nothing writes to it.
    ZantraLog::ZanLog log{"PlayerStats", ZantraLog::DebugLevels::Info};
};

TempStatsState& State() {
    static engine::ProcessLocal<TempStatsState> state;
    return *state;
}
}  // namespace

void TempStats::Initialize(std::shared_ptr<StatDictionary> stats) {
    if (!stats) throw ArgumentException("Value cannot be null. (Parameter 'stats')");
    // A repeated call replaces the table, dropping this store's share of the earlier one.
    State().stats = std::move(stats);
}

StatDictionary& TempStats::Stats() {
    auto& stats = State().stats;
    if (!stats) throw std::logic_error("Temp Stats is NOT initialized yet!");
    return *stats;
}

const ZantraLog::ZanLog& TempStats::Log() {
    return State().log;
}

}  // namespace ZantraGM::YolStats
