#pragma once

#include <cstdint>
#include <string>

namespace Game::Scripts::Helpers::Extensions {

// Compact whole-number counts: 999, 1.9K, 12.3M, 2.1B and, for 64-bit counts, 4.5T. From a thousand the
// count is cut (not rounded) to one decimal.
class KiloFormatter {
  public:
    KiloFormatter() = delete;

    static std::string KiloFormat(std::int32_t num);
    static std::string KiloFormat(std::int64_t num);
};

}  // namespace Game::Scripts::Helpers::Extensions
