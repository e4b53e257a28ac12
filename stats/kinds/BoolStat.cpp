/*
 * Hands the flag out and takes it in as std::any, validating the requested type first; only a
 * changed flag reaches CommitChange.
 */
#include "stats/kinds/BoolStat.h"

namespace ZantraGM::YolStats {

std::any BoolStat::GetValue(const StatType& requested) {
    ValidateType(requested);
    return current_;
}

bool BoolStat::SetValue(const StatType& requested, std::any value) {
    ValidateType(requested);
    const bool next = std::any_cast<bool>(value);
    if (next == current_) return false;
    current_ = next;
    return CommitChange();
}

}  // namespace ZantraGM::YolStats
