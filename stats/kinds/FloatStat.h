#pragma once

#include <concepts>

#include "stats/BaseStat.h"

namespace ZantraGM::YolStats {

// The float epsilon of the floating-point kinds' equality test: the smallest positive subnormal single
// (2^-149) where the processor keeps subnormals, else the smallest normal single (2^-126). Found once at
// run time, since a flush-to-zero mode is a property of the machine, not of the compiler.
float FloatEpsilon();

// A single-precision value in a range. It never refuses a range: with Min above Max a value below Min
// becomes Min and every other value becomes Max. Two values count as equal when they differ by less
// than FloatEpsilon(); not-a-number never equals anything, so setting it always counts as a change.
class FloatStat final : public BaseStat {
  public:
    using ValueType = float;

    FloatStat(float min, float max) : FloatStat(min, max, true) {}
    template <std::same_as<bool> B>
    FloatStat(float min, float max, B syncRemote)
        : BaseStat(syncRemote), min_(min), max_(max), current_(min) {}
    FloatStat(float min, float max, float current, bool syncRemote = true)
        : BaseStat(syncRemote), min_(min), max_(max), current_(Clamp(current)) {}

    float Min() const { return min_; }
    float Max() const { return max_; }
    float Current() const { return current_; }

    // General format, at most 7 significant digits, invariant culture ("99.5", "1E-05", "NaN").
    std::string StringValue() const override;
    const StatType& GetStatType() const override { return StatType::Of<float>(); }

  protected:
    std::any GetValue(const StatType& requested) override;
    bool SetValue(const StatType& requested, std::any value) override;

  private:
    float Clamp(float value) const {
        if (value < min_) return min_;
        if (value > max_) return max_;
        return value;
    }

    float min_;
    float max_;
    float current_;
};

}  // namespace ZantraGM::YolStats
