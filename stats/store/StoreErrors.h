#pragma once

#include <stdexcept>
#include <string>

#include "stats/StatType.h"

namespace ZantraGM::YolStats {

// The store's own error: a bound asked for with a type that no numeric stat kind holds.
class CustomStatException : public std::runtime_error {
  public:
    explicit CustomStatException(const StatType& type)
        : std::runtime_error("Given Type: " + type.Name() + " is NOT numerical") {}
};

// A stat key that the table does not hold.
class KeyNotFoundException : public std::out_of_range {
  public:
    explicit KeyNotFoundException(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

// A whole number that does not fit the type it is narrowed to.
class OverflowException : public std::overflow_error {
  public:
    explicit OverflowException(const std::string& typeName)
        : std::overflow_error("Value was either too large or too small for " + Article(typeName) + " " +
                              typeName + ".") {}

  private:
    static std::string Article(const std::string& name) {
        return !name.empty() && name[0] == 'I' ? "an" : "a";
    }
};

}  // namespace ZantraGM::YolStats
