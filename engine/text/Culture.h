#pragma once

#include <string>

namespace engine {

// The separators that number texts are written and read with. The process has one current culture
// (the device's); some callers write with the invariant one on purpose so that stored texts stay stable.
class Culture {
  public:
    Culture(std::string decimalSeparator, std::string groupSeparator, std::string negativeSign = "-");

    const std::string& DecimalSeparator() const { return decimal_; }
    const std::string& GroupSeparator() const { return group_; }
    const std::string& NegativeSign() const { return negative_; }
    // Always "+"; accepted in front of a number when reading.
    const std::string& PositiveSign() const { return positive_; }

    // "." for decimals, "," between digit groups, "-" in front of negatives.
    static const Culture& Invariant();
    // The device's culture; the invariant one until something sets it.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);

    bool operator==(const Culture& other) const = default;

  private:
    std::string decimal_;
    std::string group_;
    std::string negative_;
    std::string positive_ = "+";
};

}  // namespace engine
