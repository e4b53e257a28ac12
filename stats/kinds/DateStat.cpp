/*
 * Translates between the date-time that callers exchange and the tick count the stat holds, once
 * the requested type is validated.
 */
#include "stats/kinds/DateStat.h"

#include "stats/StatText.h"

namespace ZantraGM::YolStats {

std::string DateStat::StringValue() const {
    return detail::SignedText(current_);
}

std::any DateStat::GetValue(const StatType& requested) {
    ValidateType(requested);
    return engine::DateTime(current_, engine::DateTimeKind::Unspecified);
}

bool DateStat::SetValue(const StatType& requested, std::any value) {
    ValidateType(requested);
    const std::int64_t ticks = Clamp(std::any_cast<engine::DateTime>(value).Ticks());
    // Only ticks are compared, so equal ticks of another kind are no change.
    if (ticks == current_) return false;
    current_ = ticks;
    return CommitChange();
}

}  // namespace ZantraGM::YolStats
