/*
 * Keeps a double within its bounds and commits a set only when the clamped value differs enough
 * from the held one. Inverted bounds are checked on every set too, because the constructors
 * without a current value accept them.
 */
#include "stats/kinds/DoubleStat.h"

#include <cmath>

#include "engine/text/NumberFormat.h"
#include "stats/StatText.h"
#include "stats/kinds/FloatStat.h"

namespace ZantraGM::YolStats {

DoubleStat::DoubleStat(double min, double max, double current, bool syncRemote)
    : BaseStat(syncRemote), min_(min), max_(max), current_(min) {
    ThrowIfInverted();
    current_ = Clamp(current);
}

std::string DoubleStat::StringValue() const {
    return engine::NumberFormat::General(current_, 15, engine::Culture::Invariant());
}

void DoubleStat::ThrowIfInverted() const {
    if (min_ > max_) {
        // The bounds in the device's own number format, as the message is meant for a person.
        const auto& culture = engine::Culture::Current();
        throw ArgumentException(detail::RangeErrorText(engine::NumberFormat::General(min_, 15, culture),
                                                       engine::NumberFormat::General(max_, 15, culture)));
    }
}

std::any DoubleStat::GetValue(const StatType& requested) {
    ValidateType(requested);
    return current_;
}

bool DoubleStat::SetValue(const StatType& requested, std::any value) {
    ValidateType(requested);
    const double next = std::any_cast<double>(value);
    ThrowIfInverted();
    // Clamping comes before the comparison: in a range of 0 to 10 with 10 held, setting 25 gives
    // 10 and returns false.
    const double clamped = Clamp(next);
    // Two equal infinities differ by not-a-number, which fails this test, so setting a held
    // infinity again still commits.
    if (std::fabs(clamped - current_) < static_cast<double>(FloatEpsilon())) return false;
    current_ = clamped;
    return CommitChange();
}

}  // namespace ZantraGM::YolStats
