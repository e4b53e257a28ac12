#pragma once

#include <concepts>

#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// A double-precision value in a range. Like the integer kinds it refuses a range with Min above Max
// (a not-a-number bound never counts as above). Two values count as equal when they differ by less
// than the float epsilon (so 0 and 1E-300 are equal); not-a-number never equals anything.
class DoubleStat final : public BaseStat {
  public:
    using ValueType = double;

    DoubleStat(double min, double max) : DoubleStat(min, max, true) {}
    template <std::same_as<bool> B>
    DoubleStat(double min, double max, B syncRemote)
        : BaseStat(syncRemote), min_(min), max_(max), current_(min) {}
    // Throws ArgumentException when min > max.
    DoubleStat(double min, double max, double current, bool syncRemote = true);

    double Min() const { return min_; }
    double Max() const { return max_; }
    double Current() const { return current_; }

    // General format, at most 15 significant digits, invariant culture.
    std::string StringValue() const override;
    const StatType& GetStatType() const override { return StatType::Of<double>(); }

  protected:
    std::any GetValue(const StatType& requested) override;
    bool SetValue(const StatType& requested, std::any value) override;

  private:
    void ThrowIfInverted() const;
    double Clamp(double value) const {
        if (value < min_) return min_;
        if (value > max_) return max_;
        return value;
    }

    double min_;
    double max_;
    double current_;
};

}  // namespace ZantraGM::YolStats
