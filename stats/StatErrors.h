#pragma once

#include <stdexcept>
#include <string>

namespace ZantraGM::YolStats {

// A value read or written as another type than the one a stat holds.
class InvalidCastException : public std::runtime_error {
  public:
    InvalidCastException() : std::runtime_error("Specified cast is not valid.") {}
    explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

// A bad argument, such as a range whose lower bound lies above its upper bound.
class ArgumentException : public std::invalid_argument {
  public:
    explicit ArgumentException(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace ZantraGM::YolStats
