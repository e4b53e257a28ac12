#pragma once

#include <cstdint>

#include "stats/kinds/RangedIntegerStat.h"

namespace ZantraGM::YolStats {

// An unsigned 8-bit integer in an inclusive range.
class ByteStat final : public RangedIntegerStat<std::uint8_t> {
  public:
    using RangedIntegerStat::RangedIntegerStat;
};

}  // namespace ZantraGM::YolStats
