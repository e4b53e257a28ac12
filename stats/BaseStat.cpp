/*
 * Keeps a stat's dirty flag and change event in step: the flag is written before handlers run.
 */
#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

void BaseStat::SetIsDirty(bool value) {
    isDirty_ = value;
    if (value) changed_.Raise();
}

void BaseStat::ValidateType(const StatType& type) const {
    if (!(type == GetStatType())) throw InvalidCastException();
}

bool BaseStat::CommitChange() {
    SetIsDirty(true);
    return true;
}

}  // namespace ZantraGM::YolStats
