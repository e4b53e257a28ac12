#pragma once

#include <concepts>

#include "stats/BaseStat.h"
#include "stats/StatText.h"

namespace ZantraGM::YolStats {

// The integer kinds: a value of V clamped into the inclusive range Min to Max, compared in V's own
// signedness. A range with Min above Max is refused by the constructor that takes a current value; the
// one without accepts it (Current = Min), and then every Set throws the range error, so such a stat can
// be read but never changed.
template <std::integral V>
class RangedIntegerStat : public BaseStat {
  public:
    using ValueType = V;

    RangedIntegerStat(V min, V max) : RangedIntegerStat(min, max, true) {}
    template <std::same_as<bool> B>
    RangedIntegerStat(V min, V max, B syncRemote)
        : BaseStat(syncRemote), min_(min), max_(max), current_(min) {}
    // Throws ArgumentException when min > max.
    RangedIntegerStat(V min, V max, V current, bool syncRemote = true)
        : BaseStat(syncRemote), min_(min), max_(max), current_(min) {
        ThrowIfInverted();
        current_ = Clamp(current);
    }

    V Min() const { return min_; }
    V Max() const { return max_; }
    V Current() const { return current_; }

    std::string StringValue() const override { return detail::IntegerText(current_); }
    const StatType& GetStatType() const override { return StatType::Of<V>(); }

  protected:
    std::any GetValue(const StatType& requested) override {
        ValidateType(requested);
        return current_;
    }

    bool SetValue(const StatType& requested, std::any value) override {
        ValidateType(requested);
        const V next = std::any_cast<V>(value);
        ThrowIfInverted();
        const V clamped = Clamp(next);
        if (clamped == current_) return false;
        current_ = clamped;
        return CommitChange();
    }

  private:
    void ThrowIfInverted() const {
        if (min_ > max_)
            throw ArgumentException(
                detail::RangeErrorText(detail::IntegerText(min_), detail::IntegerText(max_)));
    }

    V Clamp(V value) const {
        if (value < min_) return min_;
        if (value > max_) return max_;
        return value;
    }

    V min_;
    V max_;
    V current_;
};

}  // namespace ZantraGM::YolStats
