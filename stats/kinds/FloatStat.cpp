/*
 * Holds a single within its bounds and supplies the epsilon by which both floating-point kinds
 * tell a change from a repeat.
 */
#include "stats/kinds/FloatStat.h"

#include <cmath>
#include <limits>

#include "engine/text/NumberFormat.h"

namespace ZantraGM::YolStats {

float FloatEpsilon() {
    static const float epsilon = [] {
        // The volatile read keeps the compiler from folding the test below, so a processor that
        // treats subnormals as zero is seen doing so at run time.
        volatile float smallest = std::numeric_limits<float>::denorm_min();
        const float seen = smallest;
        return seen != 0.0f ? std::numeric_limits<float>::denorm_min() : std::numeric_limits<float>::min();
    }();
    return epsilon;
}

std::string FloatStat::StringValue() const {
    return engine::NumberFormat::General(static_cast<double>(current_), 7, engine::Culture::Invariant());
}

std::any FloatStat::GetValue(const StatType& requested) {
    ValidateType(requested);
    return current_;
}

bool FloatStat::SetValue(const StatType& requested, std::any value) {
    ValidateType(requested);
    const float clamped = Clamp(std::any_cast<float>(value));
    if (std::fabs(clamped - current_) < FloatEpsilon()) return false;
    current_ = clamped;
    return CommitChange();
}

}  // namespace ZantraGM::YolStats
