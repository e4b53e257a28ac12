#pragma once

#include <string>
#include <utility>

namespace ZantraGM::YolStats {

// A stat key with its value as text.
struct StatDTO {
    std::string Key;
    std::string Value;

    StatDTO(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}

    bool operator==(const StatDTO&) const = default;
};

}  // namespace ZantraGM::YolStats
