#pragma once

#include <cstdint>

#include "stats/kinds/RangedIntegerStat.h"

namespace ZantraGM::YolStats {

// An unsigned 16-bit integer in an inclusive range.
class UShortStat final : public RangedIntegerStat<std::uint16_t> {
  public:
    using RangedIntegerStat::RangedIntegerStat;
};

}  // namespace ZantraGM::YolStats
