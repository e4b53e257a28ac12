/*
 * Reads, replaces and re-seeds a plain text stat; the text-backed kinds override these methods and
 * write through SetCurrent.
 */
#include "stats/text/StringStat.h"

namespace ZantraGM::YolStats {

void StringStat::Reconstruct(const std::string& /*value*/, bool syncRemote) {
    SetSyncRemote(syncRemote);
}

std::any StringStat::GetValue(const StatType& requested) {
    ValidateType(requested);
    return current_;
}

bool StringStat::SetValue(const StatType& requested, std::any value) {
    ValidateType(requested);
    auto next = std::any_cast<std::string>(std::move(value));
    // Setting an equal text ends here and never reaches CommitChange.
    if (next == current_) return false;
    current_ = std::move(next);
    return CommitChange();
}

}  // namespace ZantraGM::YolStats
